-- Label layouts: template layouts (a data statement and one ZPL template per printer
-- resolution) on the export-layout row, and the stored graphics (GRF packages) label printers
-- must hold before printing them.

ALTER TABLE kavro_ven.layout_exp
  ADD COLUMN sql                     text,          -- data statement, with :NAME parameters
  ADD COLUMN layout_etiqueta         text,          -- ZPL template for 203 dpi
  ADD COLUMN layout_etiqueta_300dpi  text,
  ADD COLUMN layout_etiqueta_600dpi  text,
  ADD COLUMN novo_layout             numeric(1);    -- 1 = template layout

CREATE TABLE kavro_pcp.pacote_grf (
  id_pacote_grf  integer PRIMARY KEY,
  descricao      varchar(100) NOT NULL
);

-- One graphic file of a package, as the printer's graphic-download text.
CREATE TABLE kavro_pcp.arquivos_grf (
  id_arquivos_grf  integer PRIMARY KEY,
  id_pacote_grf    integer NOT NULL REFERENCES kavro_pcp.pacote_grf,
  nome_arquivo     varchar(255) NOT NULL,
  arquivo          text
);
CREATE INDEX arquivos_grf_pacote ON kavro_pcp.arquivos_grf (id_pacote_grf);

-- The packages a label layout needs.
CREATE TABLE kavro_ven.layout_exp_grf (
  id_layout_exp  integer NOT NULL REFERENCES kavro_ven.layout_exp,
  id_pacote_grf  integer NOT NULL REFERENCES kavro_pcp.pacote_grf,
  PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

-- Log of graphic files sent to a printer.
CREATE SEQUENCE kavro_pcp.sq_arquivos_grf_impressao;
CREATE TABLE kavro_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao  bigint PRIMARY KEY,
  id_arquivos_grf            integer NOT NULL,
  descricao_pacote           varchar(100),
  nome_arquivo               varchar(255),
  data_impressao             timestamp(0) NOT NULL,
  usuario_impressao          varchar(30) NOT NULL,
  estacao_trabalho           varchar(100),
  porta_impressao            varchar(255)
);
