-- Schema kavro: the suite's configuration, audit log and session-private work tables.

-- The suite's configuration: one row, read column by column.
CREATE TABLE kavro.config_kavro (
  ativa_log_auditoria            numeric(1),
  arquivo_balanca                varchar(255),
  utiliza_rendimento             numeric(1),
  permite_data_abate_impres_etq  numeric(1),
  utiliza_wf_producao            numeric(1),
  versao_controle_estoque        numeric(2),
  ativa_cad_produto_suprimento   numeric(1),
  estoque_on_line                numeric(1),
  gerar_consumo_teorico          numeric(1),
  pcp_centralizado               numeric(1)
);

CREATE TABLE kavro.log_kavro (
  id_log_kavro    bigserial PRIMARY KEY,
  usuario         varchar(30) NOT NULL,
  data            timestamp(0) NOT NULL,
  form            varchar(100),
  action          varchar(30),
  observacao      varchar(4000),
  campo           varchar(100),
  valor_anterior  varchar(4000),
  valor_atual     varchar(4000)
);
CREATE INDEX log_kavro_data ON kavro.log_kavro (data);

-- Session-private tables. Each one is a view over an unlogged table keyed by the database
-- session (kavro.sessao_inicio); a session sees, inserts and deletes only its own rows, and
-- operators have no right on the table underneath.

-- Hand-over rows that the host writes before it binds the module.
CREATE UNLOGGED TABLE kavro.kavro_session_sessao_dados (
  sessao_pid     integer NOT NULL DEFAULT pg_backend_pid(),
  sessao_inicio  timestamptz NOT NULL DEFAULT kavro.sessao_inicio(),
  name           varchar(100) NOT NULL,
  c_value        varchar(4000),
  n_value        numeric
);
CREATE INDEX kavro_session_sessao ON kavro.kavro_session_sessao_dados (sessao_pid);
CREATE VIEW kavro.kavro_session AS
  SELECT name, c_value, n_value FROM kavro.kavro_session_sessao_dados
   WHERE sessao_pid = pg_backend_pid() AND sessao_inicio = kavro.sessao_inicio();

-- IN-list work table: sets of values stored under a small integer key.
CREATE UNLOGGED TABLE kavro.clausula_in_sessao_dados (
  sessao_pid     integer NOT NULL DEFAULT pg_backend_pid(),
  sessao_inicio  timestamptz NOT NULL DEFAULT kavro.sessao_inicio(),
  chave          integer NOT NULL,
  numero         numeric,
  data           timestamp,
  caracter       varchar(4000)
);
CREATE INDEX clausula_in_sessao ON kavro.clausula_in_sessao_dados (sessao_pid, chave);
CREATE VIEW kavro.clausula_in AS
  SELECT chave, numero, data, caracter FROM kavro.clausula_in_sessao_dados
   WHERE sessao_pid = pg_backend_pid() AND sessao_inicio = kavro.sessao_inicio();

REVOKE ALL ON kavro.kavro_session_sessao_dados, kavro.clausula_in_sessao_dados FROM kavro_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON kavro.kavro_session, kavro.clausula_in TO kavro_user;
