<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>Listagem </source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Inválida!
Formato válido : DD/MM/AAAA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Código</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_Pesquisa5</name>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Pesquisa </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_PesquisaMultiplaSelecao5</name>
    <message>
        <source>Selecionar &amp;Tudo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Porta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFilter5</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senha</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TelaIndisponivel</name>
    <message>
        <source>Esta tela ainda não está disponível nesta versão do módulo.</source>
        <translation>This screen is not available in this version of the module yet.</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
</context>
</TS>
