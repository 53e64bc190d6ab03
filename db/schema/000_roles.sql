-- Cluster roles. Roles belong to the cluster, not to a database, so this file is idempotent:
-- every database built from db/ runs it.
--
-- kavro_user: the group role of every operator and planner. Operators are login roles with a
-- password that are granted kavro_user (INHERIT), so a session carries the group's rights
-- without SET ROLE and without a role password.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_user') THEN
    CREATE ROLE kavro_user NOLOGIN;
  END IF;
END
$$;
