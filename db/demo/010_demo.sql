-- Demo data: one company, the configuration row and two operators.
-- The demo credentials (also in README.md): planejador / planejador and operador / operador.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES ('planejador'), ('operador')) AS v(nome) LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r.nome) THEN
      EXECUTE format('CREATE ROLE %I LOGIN INHERIT', r.nome);
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', r.nome, r.nome);
    EXECUTE format('GRANT kavro_user TO %I', r.nome);
  END LOOP;
END
$$;

INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, nome_fantasia, uf, sif)
VALUES (1, 'Frigorífico Demonstração Ltda', 'Frigorífico Demo', 'MT', '1234');

INSERT INTO kavro.config_kavro (ativa_log_auditoria, arquivo_balanca, utiliza_rendimento,
  permite_data_abate_impres_etq, utiliza_wf_producao, versao_controle_estoque,
  ativa_cad_produto_suprimento, estoque_on_line, gerar_consumo_teorico, pcp_centralizado)
VALUES (0, NULL, 1, 0, 0, 2, 0, 1, 0, 0);

INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (1, 'Ordens de produção', 1);
