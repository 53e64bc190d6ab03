-- Stand-ins for the suite's kavro packages and functions that the module calls.
-- Package variables are session settings; the stand-ins never commit.

-- PKG_KAVRO: the session's current company and its form rights.
CREATE FUNCTION kavro.pkg_kavro__set_empresa(p_empresa numeric) RETURNS void
  LANGUAGE sql AS $$ SELECT set_config('kavro.empresa', p_empresa::integer::text, false) $$;

CREATE FUNCTION kavro.pkg_kavro__get_empresa() RETURNS integer
  LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('kavro.empresa', true), '')::integer $$;

-- Rights of the current form: 1 = the right is missing; unset = granted.
CREATE FUNCTION kavro.pkg_kavro__set_direitos(p_no_insert integer, p_no_update integer, p_no_delete integer)
  RETURNS void LANGUAGE sql AS $$
    SELECT set_config('kavro.no_insert', coalesce(p_no_insert, 0)::text, false),
           set_config('kavro.no_update', coalesce(p_no_update, 0)::text, false),
           set_config('kavro.no_delete', coalesce(p_no_delete, 0)::text, false)
  $$;

CREATE FUNCTION kavro.pkg_kavro__get_no_insert() RETURNS integer
  LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('kavro.no_insert', true), '')::integer, 0) $$;
CREATE FUNCTION kavro.pkg_kavro__get_no_update() RETURNS integer
  LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('kavro.no_update', true), '')::integer, 0) $$;
CREATE FUNCTION kavro.pkg_kavro__get_no_delete() RETURNS integer
  LANGUAGE sql STABLE AS $$ SELECT coalesce(nullif(current_setting('kavro.no_delete', true), '')::integer, 0) $$;

-- The session's date and number settings: dates typed and read day first, ISO on output.
CREATE FUNCTION kavro.set_nls_parameters() RETURNS void
  LANGUAGE sql AS $$ SELECT set_config('DateStyle', 'ISO, DMY', false) $$;

-- 1 when the session's user may work with the company.
CREATE FUNCTION kavro.permissao_empresa(p_codigo_empresa numeric) RETURNS integer
  LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM kavro_fis.empresa WHERE codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END
  $$;

CREATE VIEW kavro.empresas_permitidas AS
  SELECT codigo_empresa FROM kavro_fis.empresa WHERE kavro.permissao_empresa(codigo_empresa) = 1;
