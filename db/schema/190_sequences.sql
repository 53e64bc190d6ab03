-- Sequences that the module draws numbers from by name.
CREATE SEQUENCE kavro_pcp.sq_numero_caixa;
CREATE SEQUENCE kavro_pcp.sq_pallet;
CREATE SEQUENCE kavro_pcp.sq_lote_entrada;
CREATE SEQUENCE kavro_pcp.sq_lote_entrada_lote_abate;
CREATE SEQUENCE kavro_pcp.sq_controle_parada_producao;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp_mae;
CREATE SEQUENCE kavro_pcp.sq_item_tabela_pcp;
CREATE SEQUENCE kavro_pcp.sq_item_tabela_pcp_insumo;
CREATE SEQUENCE kavro_pcp.sq_item_tabela_pcp_mix;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp_encerramento;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp_liberacao;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp_rem_benef;
CREATE SEQUENCE kavro_pcp.sq_tabela_pcp_ret_benef;
CREATE SEQUENCE kavro_pcp.sq_ordem_producao;
CREATE SEQUENCE kavro_pec.sq_pesagem_desossa;
