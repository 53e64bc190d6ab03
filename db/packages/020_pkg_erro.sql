-- PKG_ERRO: turns the text of a database error into a message for the user.
-- Drops the "ERROR:" and "ORA-nnnnn:" prefixes and the lines of the call stack that follow the
-- first line of an error raised by a package, and keeps the rest with its line breaks.
CREATE FUNCTION kavro.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  texto text := coalesce(p_mensagem, '');
BEGIN
  texto := regexp_replace(texto, '^\s*(ERROR|ERRO|FATAL):\s*', '');
  texto := regexp_replace(texto, '^ORA-[0-9]{5}:\s*', '');
  -- Call-stack lines added by the server: CONTEXT lines and ORA-06512 lines.
  texto := regexp_replace(texto, E'\\n(CONTEXT|CONTEXTO|ORA-06512):.*$', '');
  RETURN btrim(texto, E' \t\r\n');
END
$$;
