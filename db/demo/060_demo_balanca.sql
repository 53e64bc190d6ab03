-- Demo station "DEMO" with one network scale: the scale simulator that scripts/run starts on
-- 127.0.0.1:24011 (scripts/devices). Its frames, as the station reads them over TCP (after
-- the start character STX): the weight in 7 characters with a decimal point (positions 1-7),
-- a blank, the stability character E (stable) or O (moving) at position 9, and ETX.
-- scripts/devices also registers this workstation's own name with the same settings.
INSERT INTO kavro_pcp.balanca (id_balanca, descricao_balanca, nome_modelo_balanca, rotina,
  forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (1, 'Balança da linha (simulador)', 'GENERICA', 'G', 0, 0, 0);

INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, nome_alias,
  balanca, utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, tipo_leitor,
  usa_spool_impressao_etiqueta, terminal_sem_porta_serial, resolucao_impressora_zebra, paridade,
  controle_fluxo)
VALUES (1, 1, 'DEMO', 'Estação de demonstração', 'GENERICA', 1, 1, 'N', 0, 0, '1', 'NENHUM', 'NENHUM');

INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca,
  id_balanca, padrao, comunicacao, ip, ip_porta, detectar_porta_serial, tamanho_buffer,
  forma_envio_peso, protocolo_captura_peso, sleep, caracter_estab, caracter_zerada,
  utiliza_estabilizacao_balanca, tamanho_string, numero_decimais, inicio_string, fim_string,
  posicoes_peso, posicoes_estab, quantidade_verificacao_peso, bits_segundos, bits_dados,
  bits_parada, paridade, controle_fluxo)
VALUES (1, 1, 1, 1, 'I', '127.0.0.1', 24011, 0, 10, 0, 0, 0, 'E', 'O', 1, 7, 3, 2, 3, 1, 9, 0,
  9600, 8, 1, 'NENHUM', 'NENHUM');
