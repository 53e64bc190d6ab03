-- PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of a failed on-line accounting.
-- The on-line accounting writes its inconsistencies straight into the session-private table,
-- so recording them needs no further work here; clearing removes the session's rows.
CREATE FUNCTION kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
  LANGUAGE sql AS $$ SELECT $$;

CREATE FUNCTION kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
  LANGUAGE sql AS $$ DELETE FROM kavro_fis.inconsistencia_contabilizacao $$;
