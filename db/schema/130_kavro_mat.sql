-- Schema kavro_mat: the integration console's registry of external APIs and their resources.

CREATE TABLE kavro_mat.integracao_api (
  id_integracao_api  integer PRIMARY KEY,
  nome               varchar(100) NOT NULL,
  url                varchar(500)
);

CREATE TABLE kavro_mat.integracao_recurso (
  id_integracao_recurso  serial PRIMARY KEY,
  id_integracao_api      integer NOT NULL REFERENCES kavro_mat.integracao_api,
  nome_recurso           varchar(100) NOT NULL,
  stored_procedure       varchar(200)
);
