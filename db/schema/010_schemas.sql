-- The suite's schemas, one per schema of the original database, in lower case.
CREATE SCHEMA kavro;
CREATE SCHEMA kavro_pcp;
CREATE SCHEMA kavro_mat;
CREATE SCHEMA kavro_ven;
CREATE SCHEMA kavro_fis;
CREATE SCHEMA kavro_rh;
CREATE SCHEMA kavro_pec;
CREATE SCHEMA kavro_cst;
CREATE SCHEMA kavro_nfe;

GRANT USAGE ON SCHEMA kavro, kavro_pcp, kavro_mat, kavro_ven, kavro_fis, kavro_rh, kavro_pec, kavro_cst, kavro_nfe
  TO kavro_user;

-- Everything the building role creates from here on is usable by the operators' group.
ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kavro_user;
ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kavro_user;
ALTER DEFAULT PRIVILEGES GRANT EXECUTE ON FUNCTIONS TO kavro_user;
