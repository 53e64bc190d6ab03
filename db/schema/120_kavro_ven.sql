-- Schema kavro_ven: export layouts.

CREATE TABLE kavro_ven.layout_exp (
  id_layout_exp    integer PRIMARY KEY,
  descricao        varchar(100) NOT NULL,
  ativo            numeric(1) NOT NULL DEFAULT 1,
  data_utilizacao  timestamp(0)   -- stamped each time the module uses the layout
);
