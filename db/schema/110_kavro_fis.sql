-- Schema kavro_fis: companies and the accounting inconsistencies of the error dialog.

CREATE TABLE kavro_fis.empresa (
  codigo_empresa  integer PRIMARY KEY,
  razao_social    varchar(100) NOT NULL,
  nome_fantasia   varchar(100),
  uf              varchar(2),
  sif             varchar(10),
  logotipo        bytea
);

-- Session-private: filled and emptied by kavro_fis.pkg_inconsistencia_contabil in the session
-- whose accounting failed.
CREATE UNLOGGED TABLE kavro_fis.inconsistencia_contabilizacao_sessao_dados (
  sessao_pid      integer NOT NULL DEFAULT pg_backend_pid(),
  sessao_inicio   timestamptz NOT NULL DEFAULT kavro.sessao_inicio(),
  codigo_empresa  integer,
  data            timestamp(0),
  chave           varchar(100),
  especie         varchar(30),
  documento       varchar(60),
  descricao_erro  varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_sessao
  ON kavro_fis.inconsistencia_contabilizacao_sessao_dados (sessao_pid);
CREATE VIEW kavro_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM kavro_fis.inconsistencia_contabilizacao_sessao_dados
   WHERE sessao_pid = pg_backend_pid() AND sessao_inicio = kavro.sessao_inicio();
REVOKE ALL ON kavro_fis.inconsistencia_contabilizacao_sessao_dados FROM kavro_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON kavro_fis.inconsistencia_contabilizacao TO kavro_user;
