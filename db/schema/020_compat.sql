-- Small pieces of the original database's dialect that the module's SQL still uses.

-- The one-row table of "SELECT ... FROM DUAL".
CREATE TABLE public.dual (dummy varchar(1) NOT NULL DEFAULT 'X');
INSERT INTO public.dual VALUES ('X');
CREATE RULE dual_sem_insert AS ON INSERT TO public.dual DO INSTEAD NOTHING;
CREATE RULE dual_sem_delete AS ON DELETE TO public.dual DO INSTEAD NOTHING;
GRANT SELECT ON public.dual TO kavro_user;

CREATE FUNCTION public.nvl(valor anycompatible, substituto anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(valor, substituto) $$;

-- Identifies the current database session for the session-private work tables: the backend's
-- process id together with its start time, so a later session that reuses the pid never sees
-- rows left behind by a dead one.
CREATE FUNCTION kavro.sessao_inicio() RETURNS timestamptz
  LANGUAGE sql STABLE AS $$
    SELECT backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()
  $$;

-- Removes rows of sessions that no longer exist from every session-private table. The host
-- calls it when it prepares a session; it never touches a live session's rows.
CREATE FUNCTION kavro.limpa_sessoes_encerradas() RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  t regclass;
BEGIN
  FOR t IN SELECT c.oid::regclass FROM pg_class c
             JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relname LIKE '%\_sessao\_dados' AND c.relkind = 'r'
              AND n.nspname LIKE 'kavro%'
  LOOP
    EXECUTE format('DELETE FROM %s d WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a'
                   ' WHERE a.pid = d.sessao_pid AND a.backend_start = d.sessao_inicio)', t);
  END LOOP;
END
$$;
