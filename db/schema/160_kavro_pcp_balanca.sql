-- Schema kavro_pcp: the device parameters of the plant-floor workstations (stations).

-- Scale models.
CREATE TABLE kavro_pcp.balanca (
  id_balanca                  integer PRIMARY KEY,
  descricao_balanca           varchar(100),
  nome_modelo_balanca         varchar(60),
  rotina                      varchar(1),
  forma_envio_peso            numeric(2),
  posicao_inicio_seq_pesagem  numeric(4),
  tamanho_seq_pesagem         numeric(4)
);
COMMENT ON COLUMN kavro_pcp.balanca.rotina IS 'Reading routine: G = the generic scale reader; null = G';
COMMENT ON COLUMN kavro_pcp.balanca.forma_envio_peso IS '1 = the scale numbers its weighings';

-- One row per company and station: the station's scale defaults and its reader, pH meter,
-- classification device and printer settings. Parity and flow control are words
-- (NENHUM, PAR, ÍMPAR, MARCA, ESPAÇO; NENHUM, HARDWARE, SOFTWARE).
CREATE TABLE kavro_pcp.parametro_balanca (
  id_parametro_balanca            integer PRIMARY KEY,
  codigo_empresa                  integer NOT NULL REFERENCES kavro_fis.empresa,
  estacao                         varchar(60) NOT NULL,
  nome_alias                      varchar(60),
  balanca                         varchar(60),
  -- scale defaults (a scale item's own value wins)
  armazena_buffer                 numeric(1),
  porta                           varchar(100),
  sleep                           numeric(6),
  caracter_estab                  varchar(5),
  caracter_zerada                 varchar(5),
  mascara_string_peso             varchar(60),
  utiliza_estabilizacao_balanca   numeric(1),
  utiliza_estabilizacao_balancao  numeric(1),
  tamanho_string                  numeric(4),
  numero_decimais                 numeric(2),
  inicio_string                   numeric(3),
  fim_string                      numeric(3),
  posicoes_peso                   numeric(4),
  posicoes_estab                  numeric(4),
  quantidade_verificacao_peso     numeric(4),
  variacao_verificacao_peso       numeric(10,3),
  bits_segundos                   numeric(7),
  bits_dados                      numeric(1),
  bits_parada                     numeric(2,1),
  paridade                        varchar(20),
  controle_fluxo                  varchar(20),
  intervalo_peso                  numeric(6),
  -- barcode reader 1
  porta_leitor                    varchar(100),
  tipo_leitor                     varchar(1),
  string_inicio_leitor            varchar(20),
  string_fim_leitor               varchar(20),
  bits_segundos_leitor            numeric(7),
  bits_dados_leitor               numeric(1),
  bits_parada_leitor              numeric(2,1),
  paridade_leitor                 varchar(20),
  controle_fluxo_leitor           varchar(20),
  enviar_feedback_leitor_serial   numeric(1),
  -- barcode reader 2
  ativa_leitor_2                  numeric(1),
  porta_leitor_2                  varchar(100),
  tipo_leitor_2                   varchar(1),
  string_inicio_leitor_2          varchar(20),
  string_fim_leitor_2             varchar(20),
  bits_segundos_leitor_2          numeric(7),
  bits_dados_leitor_2             numeric(1),
  bits_parada_leitor_2            numeric(2,1),
  paridade_leitor_2               varchar(20),
  controle_fluxo_leitor_2         varchar(20),
  env_feedback_leitor_serial_2    numeric(1),
  -- pH meter
  porta_leitor_ph                 varchar(100),
  tipo_leitor_ph                  varchar(1),
  bits_segundos_leitor_ph         numeric(7),
  bits_dados_leitor_ph            numeric(1),
  bits_parada_leitor_ph           numeric(2,1),
  paridade_leitor_ph              varchar(20),
  controle_fluxo_leitor_ph        varchar(20),
  utiliza_leitor_ph               numeric(1),
  string_inicio_leitor_ph         varchar(20),
  string_fim_leitor_ph            varchar(20),
  tamanho_medicao_ph              numeric(4),
  posicao_inicio_medicao_ph       numeric(4),
  numero_decimais_medicao_ph      numeric(2),
  -- printing and station kind
  usa_spool_impressao_etiqueta    numeric(1),
  terminal_sem_porta_serial       numeric(1),
  utiliza_rfid                    numeric(1),
  utiliza_terminal_desossa        numeric(1),
  resolucao_impressora_zebra      varchar(5),
  porta_impressora_1              varchar(255),
  porta_impressora_2              varchar(255),
  terminal_dif                    numeric(1),
  trocar_prod_balanca_zerada      numeric(1),
  -- carcass classification device
  equip_clas_confirmacao_auto     numeric(1),
  equip_clas_carc_ini_str         varchar(20),
  equip_clas_carc_fim_str         varchar(20),
  equip_clas_porta                varchar(100),
  equip_clas_bits_segundos        numeric(7),
  equip_clas_bits_dados           numeric(1),
  equip_clas_bits_parada          numeric(2,1),
  equip_clas_paridade             varchar(20),
  equip_clas_controle_fluxo       varchar(20),
  equip_clas_inicio_toucinho      numeric(4),
  equip_clas_tamanho_toucinho     numeric(4),
  equip_clas_inicio_lombo         numeric(4),
  equip_clas_tamanho_lombo        numeric(4),
  equip_clas_inicio_pcm           numeric(4),
  equip_clas_tamanho_pcm          numeric(4)
);
CREATE INDEX parametro_balanca_estacao ON kavro_pcp.parametro_balanca (codigo_empresa, estacao);
COMMENT ON COLUMN kavro_pcp.parametro_balanca.inicio_string IS 'Character code that starts a scale message; 0 = none';
COMMENT ON COLUMN kavro_pcp.parametro_balanca.fim_string IS 'Character code that ends a scale message; 0 = none';

-- The scales of a station. PADRAO = 1 (or null) marks the default scale; its scale settings
-- override the station's.
CREATE TABLE kavro_pcp.parametro_balanca_item (
  id_parametro_balanca_item       integer PRIMARY KEY,
  id_parametro_balanca            integer NOT NULL REFERENCES kavro_pcp.parametro_balanca ON DELETE CASCADE,
  id_balanca                      integer REFERENCES kavro_pcp.balanca,
  padrao                          numeric(1),
  comunicacao                     varchar(1),
  ip                              varchar(100),
  ip_porta                        numeric(5),
  detectar_porta_serial           numeric(1),
  tamanho_buffer                  numeric(4),
  forma_envio_peso                numeric(2),
  posicao_inicio_seq_pesagem      numeric(4),
  tamanho_seq_pesagem             numeric(4),
  comando_leitura_balanca         numeric(3),
  protocolo_captura_peso          numeric(2),
  armazena_buffer                 numeric(1),
  porta                           varchar(100),
  sleep                           numeric(6),
  caracter_estab                  varchar(5),
  caracter_zerada                 varchar(5),
  mascara_string_peso             varchar(60),
  utiliza_estabilizacao_balanca   numeric(1),
  tamanho_string                  numeric(4),
  numero_decimais                 numeric(2),
  inicio_string                   numeric(3),
  fim_string                      numeric(3),
  posicoes_peso                   numeric(4),
  posicoes_estab                  numeric(4),
  quantidade_verificacao_peso     numeric(4),
  variacao_verificacao_peso       numeric(10,3),
  bits_segundos                   numeric(7),
  bits_dados                      numeric(1),
  bits_parada                     numeric(2,1),
  paridade                        varchar(20),
  controle_fluxo                  varchar(20),
  intervalo_peso                  numeric(6)
);
CREATE INDEX parametro_balanca_item_pai ON kavro_pcp.parametro_balanca_item (id_parametro_balanca);
COMMENT ON COLUMN kavro_pcp.parametro_balanca_item.comunicacao IS 'S = serial scale, I = network scale (ip, ip_porta)';
COMMENT ON COLUMN kavro_pcp.parametro_balanca_item.protocolo_captura_peso IS '1 = the scale answers a read command; 2 = bracketed messages';
COMMENT ON COLUMN kavro_pcp.parametro_balanca_item.tamanho_buffer IS 'Expected message length; 0 = no length rule';
