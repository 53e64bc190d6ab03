// Rules of the base forms, without widgets: the criteria filter, the search statement, the
// handler guard, the error translation and the record editing sequences.

#include "common/edicao_registro.h"
#include "common/erro.h"
#include "common/filtro_sql.h"
#include "common/guarda.h"
#include "common/pesquisa_sql.h"
#include "common/traducao_erro.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::db::Campo;
using kavro::db::TipoCampo;

namespace {

// Field list given to the filter builder. The last name holds a double quote, so the cases can
// check that identifiers are quoted with the quote doubled ("A""B").
const QVector<Campo> Campos{{QStringLiteral("CODIGO"), TipoCampo::Inteiro},
                            {QStringLiteral("DESCRICAO"), TipoCampo::Texto},
                            {QStringLiteral("VALIDADE"), TipoCampo::DataHora},
                            {QStringLiteral("A\"B"), TipoCampo::Texto}};
// Statement in the marker layout the builders work on: a WHERE marker, then an ORDER BY marker
// followed by the order clause.
const QStringList Sql{QStringLiteral("SELECT * FROM kavro.teste_produto"), QStringLiteral("/* Clausula WHERE */"),
                      QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY codigo")};

// Criterio is filled as connector, field, operator, first value, second value; the connector
// defaults to "E".
Criterio criterio(const QString &campo, const QString &operador, const QString &v1, const QString &v2 = {},
                  const QString &conector = QStringLiteral("E"))
{
    return Criterio{conector, campo, operador, v1, v2};
}

TEST(FiltroSql, NoCriteriaTestsWithWhereOneEqualsZeroAndKeepsTheOrder)
{
    // With no criteria the test statement stops after the SELECT with WHERE 1 = 0, so it can be
    // run without fetching rows. The full statement drops the WHERE marker but keeps the ORDER BY
    // marker and clause.
    const FiltroMontado f = montaFiltroSql(Sql, {}, Campos);
    EXPECT_EQ(f.sqlTeste(), (QStringList{Sql[0], QStringLiteral("WHERE 1 = 0")}));
    EXPECT_EQ(f.sqlCompleto(), (QStringList{Sql[0], Sql[2], Sql[3]}));
}

// Each case runs one criterion through the builder and checks the condition line and the bound
// values. Values are never spliced into the text: " 'a%'; drop " is trimmed and bound as "%'a%';
// drop%". A decimal comma becomes a point, so "1,5" binds "1.5". DENTRO splits "1, 2,3" into three
// trimmed parameters. Dates typed as DD/MM/AAAA bind as midnight QDateTime values. NULO binds
// nothing.
TEST(FiltroSql, CriteriaLinesOperatorsAndBoundValues)
{
    struct Caso {
        Criterio c;
        QString linha;
        QVariantList valores;
    };
    const Caso casos[] = {
        {criterio("DESCRICAO", "CONTENDO", " 'a%'; drop "), "  \"DESCRICAO\" LIKE :KFILTRO_1", {"%'a%'; drop%"}},
        {criterio("DESCRICAO", "INICIADO", "PI"), "  \"DESCRICAO\" LIKE :KFILTRO_1", {"PI%"}},
        {criterio("CODIGO", "FINALIZADO", "2"), "  CAST(\"CODIGO\" AS text) LIKE :KFILTRO_1", {"%2"}},
        {criterio("CODIGO", "MAIOR IGUAL", "1,5"), "  \"CODIGO\" >= :KFILTRO_1", {"1.5"}},
        {criterio("DESCRICAO", "NULO", ""), "  \"DESCRICAO\" IS NULL", {}},
        {criterio("CODIGO", "DENTRO", "1, 2,3"), "  \"CODIGO\" IN (:KFILTRO_1, :KFILTRO_2, :KFILTRO_3)", {"1", "2", "3"}},
        {criterio("VALIDADE", "ENTRE", "01/02/2024", "29/02/2024"), "  \"VALIDADE\" BETWEEN :KFILTRO_1 AND :KFILTRO_2",
         {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 29), QTime(0, 0))}},
        {criterio("A\"B", "DIFERENTE", "x"), "  \"A\"\"B\" <> :KFILTRO_1", {"x"}},
    };
    for (const Caso &caso : casos) {
        const FiltroMontado f = montaFiltroSql(Sql, {caso.c}, Campos);
        // With one criterion, linhas holds four entries: the SELECT, the WHERE marker, "WHERE "
        // and the condition line indented by two spaces.
        ASSERT_EQ(f.linhas.size(), 4) << caso.linha.toStdString();
        EXPECT_EQ(f.linhas[1], QStringLiteral("/* Clausula WHERE */"));
        EXPECT_EQ(f.linhas[2], QStringLiteral("WHERE "));
        EXPECT_EQ(f.linhas[3], caso.linha);
        QVariantList valores;
        // Only the bound values are compared, in placeholder order; the names are already checked
        // inside the condition line.
        for (const auto &p : f.parametros)
            valores << p.second;
        EXPECT_EQ(valores, caso.valores) << caso.linha.toStdString();
        // The test statement ends with "AND 1 = 0" after the condition, so it checks the built
        // filter without returning rows.
        EXPECT_EQ(f.sqlTeste().last(), QStringLiteral("AND 1 = 0"));
    }
}

TEST(FiltroSql, ASecondFilterReplacesTheFirstAndKeepsOrderBy)
{
    // The first result's full statement is fed back in, so this checks that the old WHERE block is
    // replaced rather than stacked. Numbering restarts at KFILTRO_1, and the connector "OU" is
    // written as an "OR" prefix. The first criterion gets no connector.
    const FiltroMontado primeiro = montaFiltroSql(Sql, {criterio("CODIGO", "IGUAL", "1")}, Campos);
    const FiltroMontado segundo = montaFiltroSql(
        primeiro.sqlCompleto(), {criterio("CODIGO", "IGUAL", "2"), criterio("DESCRICAO", "IGUAL", "X", {}, "OU")}, Campos);
    EXPECT_EQ(segundo.sqlCompleto(),
              (QStringList{Sql[0], QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE "),
                           QStringLiteral("  \"CODIGO\" = :KFILTRO_1"), QStringLiteral("OR  \"DESCRICAO\" = :KFILTRO_2"),
                           Sql[2], Sql[3]}));
}

TEST(FiltroSql, InvalidDatesAndUnknownFieldsAreRefused)
{
    try {
        // 31/02 is not a date; the builder throws Erro with the format hint instead of binding it.
        montaFiltroSql(Sql, {criterio("VALIDADE", "ENTRE", "01/02/2024", "31/02/2024")}, Campos);
        FAIL();
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
    }
    // A field name not in the Campos list is refused, so a typed name never reaches the statement
    // text.
    EXPECT_THROW(montaFiltroSql(Sql, {criterio("codigo; drop", "IGUAL", "1")}, Campos), Erro);
}

TEST(PesquisaSql, LayoutConditionAndOrder)
{
    // The query is wrapped as a subselect aliased pesq, with both markers added. The order column
    // is trimmed and quoted: " Código " becomes "Código".
    QStringList linhas = montaSqlPesquisa(QStringLiteral("select 1 \"Código\""), QStringLiteral(" Código "));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select 1 \"Código\""),
                                   QStringLiteral(") pesq"), QStringLiteral("/* Clausula WHERE */"),
                                   QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"Código\"")}));
    struct Caso {
        Campo campo;
        QString operador;
        CaixaPesquisa caixa;
        QString texto;
        QString condicao;
        QString valor;
    };
    // Maiusculas and Minusculas wrap the column in Upper or Lower and convert the trimmed text to
    // match: " d'água " binds "%D'ÁGUA%". Identico leaves both as they are. An integer column
    // compared with LIKE is cast to text. A date column is compared through to_char DD/MM/YYYY,
    // with the typed text bound unchanged.
    const Caso casos[] = {
        {Campos[1], "Contendo", CaixaPesquisa::Maiusculas, " d'água ", "WHERE Upper(\"DESCRICAO\") LIKE :PESQUISA", "%D'ÁGUA%"},
        {Campos[1], "Iniciado", CaixaPesquisa::Minusculas, "AB", "WHERE Lower(\"DESCRICAO\") LIKE :PESQUISA", "ab%"},
        {Campos[0], "Finalizado", CaixaPesquisa::Identico, "7", "WHERE CAST(\"CODIGO\" AS text) LIKE :PESQUISA", "%7"},
        {Campos[0], ">=", CaixaPesquisa::Identico, "7", "WHERE \"CODIGO\" >= :PESQUISA", "7"},
        {Campos[2], "=", CaixaPesquisa::Maiusculas, "01/02/2024", "WHERE Upper(to_char(\"VALIDADE\", 'DD/MM/YYYY')) = :PESQUISA", "01/02/2024"},
    };
    for (const Caso &c : casos) {
        QVariant valor;
        const QStringList com = defineCondicaoPesquisa(linhas, c.campo, c.operador, c.caixa, c.texto, valor);
        // The condition always lands at index 4, just after the WHERE marker at index 3.
        EXPECT_EQ(com[4], c.condicao);
        EXPECT_EQ(valor.toString(), c.valor);
        // A second search replaces the first; the order stays.
        const QStringList outra = defineCondicaoPesquisa(com, c.campo, c.operador, c.caixa, c.texto, valor);
        EXPECT_EQ(outra, com);
    }
    QVariant valor;
    // Setting the order after a condition keeps the condition and replaces only the ORDER BY line.
    linhas = defineOrdemPesquisa(defineCondicaoPesquisa(linhas, Campos[0], "=", CaixaPesquisa::Identico, "1", valor),
                                 QStringLiteral("DESCRICAO"));
    EXPECT_EQ(linhas.mid(3), (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE \"CODIGO\" = :PESQUISA"),
                                          QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"DESCRICAO\"")}));
    EXPECT_TRUE(colunaOculta(QStringLiteral("RowId")));
}

TEST(Guarda, AbortIsQuietOtherErrorsReachTheHandler)
{
    QStringList recebidas;
    // The handler appends to a local list by reference. It is replaced at 146 and cleared at 148,
    // so later tests never call a handler that points at this frame.
    instalaTratadorExcecao([&](const QString &m) { recebidas << m; });
    EXPECT_TRUE(Guarda([] {}));
    // Abort makes Guarda return false without reaching the handler; the expected list at the end
    // has no entry for it.
    EXPECT_FALSE(Guarda([] { throw Abort(); }));
    EXPECT_FALSE(Guarda([] { throw Erro(QStringLiteral("Recusado!")); }));
    // A DbError reaches the handler as its first and third texts joined by a newline; the code
    // "23505" is not shown.
    EXPECT_FALSE(Guarda([] { throw db::DbError(QStringLiteral("falhou"), QStringLiteral("23505"), QStringLiteral("chave (1)")); }));
    // A thrown value that is not an exception class reaches the handler as "Erro desconhecido.".
    EXPECT_FALSE(Guarda([] { throw 42; }));
    instalaTratadorExcecao([](const QString &) { throw std::runtime_error("handler broke"); });
    EXPECT_FALSE(Guarda([] { throw Erro(QStringLiteral("x")); })) << "a failing handler does not escape";
    instalaTratadorExcecao({});
    EXPECT_EQ(recebidas, (QStringList{QStringLiteral("Recusado!"), QStringLiteral("falhou\nchave (1)"),
                                      QStringLiteral("Erro desconhecido.")}));
}

// Direitos is NO_Insert, NO_Update, NO_Delete, and EstadoBotoes is novo, altera, exclui, imprime.
// The cases show these rules: novo follows only NO_Insert; altera, exclui and imprime need a row;
// NO_Update keeps altera on; NO_Delete turns exclui off.
TEST(EdicaoRegistro, ButtonStatesByRightsAndRows)
{
    struct Caso {
        Direitos d;
        bool temLinha;
        EstadoBotoes esperado;
    };
    const Caso casos[] = {
        {{false, false, false}, true, {true, true, true, true}},
        {{false, false, false}, false, {true, false, false, false}},
        {{true, false, false}, true, {false, true, true, true}},
        {{false, true, false}, true, {true, true, true, true}}, // the editor opens read-only
        {{false, false, true}, true, {true, true, false, true}},
        {{true, true, true}, false, {false, false, false, false}},
    };
    for (const Caso &c : casos) {
        const EstadoBotoes e = estadoBotoes(c.d, c.temLinha);
        EXPECT_EQ(std::tuple(e.novo, e.altera, e.exclui, e.imprime),
                  std::tuple(c.esperado.novo, c.esperado.altera, c.esperado.exclui, c.esperado.imprime));
    }
}

class RegrasBanco : public test::BancoTeste {};

// The rights are read from the database session. set_direitos(1, 0, 1) maps in order onto
// NO_Insert, NO_Update, NO_Delete. The rights are reset at the end so later tests see none denied.
TEST_F(RegrasBanco, RightsComeFromTheSession)
{
    EXPECT_FALSE(leDireitos(db()).NO_Insert);
    db::Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_direitos(1, 0, 1)")).exec();
    const Direitos d = leDireitos(db());
    EXPECT_TRUE(d.NO_Insert);
    EXPECT_FALSE(d.NO_Update);
    EXPECT_TRUE(d.NO_Delete);
    db::Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_direitos(0, 0, 0)")).exec();
}

TEST_F(RegrasBanco, FilterThatCannotBeBuiltOrTestedLeavesTheDatasetAlone)
{
    db::Dataset ds(db());
    ds.setSql(QStringLiteral("SELECT codigo_empresa, razao_social, localtimestamp(0) data FROM kavro_fis.empresa\n"
                             "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY 1"));
    ds.open();
    const QString antes = ds.sql();
    test::DialogosRoteirizados dialogos;
    // The invalid date fails while the filter is being built, and its message is shown as an
    // error.
    EXPECT_FALSE(aplicaFiltro(ds, {criterio("DATA", "ENTRE", "01/02/2024", "31/02/2024")}, dialogos));
    // "um" passes building but fails when the test statement runs against the integer column; the
    // generic criterion message is shown.
    EXPECT_FALSE(aplicaFiltro(ds, {criterio("CODIGO_EMPRESA", "IGUAL", "um")}, dialogos));
    EXPECT_EQ(dialogos.mostrados(), (QStringList{QStringLiteral("error: Data Inválida!\nFormato válido : DD/MM/AAAA"),
                                                QStringLiteral("error: Erro no Critério de Seleção!")}));
    // Both failures leave the dataset's SQL unchanged, the dataset open and no transaction
    // pending.
    EXPECT_EQ(ds.sql(), antes);
    EXPECT_TRUE(ds.isOpen());
    EXPECT_FALSE(db().emTransacao());
    // No criteria: the list reloads unfiltered, the order kept.
    EXPECT_TRUE(aplicaFiltro(ds, {criterio("RAZAO_SOCIAL", "CONTENDO", "%")}, dialogos));
    // An empty criteria list removes the earlier "%" filter; the test database's company table
    // yields one row.
    EXPECT_TRUE(aplicaFiltro(ds, {}, dialogos));
    EXPECT_FALSE(ds.sql().contains(QStringLiteral("KFILTRO")));
    EXPECT_TRUE(ds.sql().endsWith(QStringLiteral("ORDER BY 1")));
    EXPECT_EQ(ds.rowCount(), 1);
}

TEST_F(RegrasBanco, FailedDeleteCancelsTheCachedUpdates)
{
    admin().executa(QStringLiteral("CREATE TABLE kavro.teste_pai (id integer PRIMARY KEY)"));
    // teste_filho references parent 1, so deleting the first row (id 1) fails on the foreign key.
    admin().executa(QStringLiteral("CREATE TABLE kavro.teste_filho (pai integer REFERENCES kavro.teste_pai)"));
    admin().executa(QStringLiteral("GRANT ALL ON kavro.teste_pai, kavro.teste_filho TO kavro_user"));
    admin().executa(QStringLiteral("INSERT INTO kavro.teste_pai VALUES (1), (2)"));
    admin().executa(QStringLiteral("INSERT INTO kavro.teste_filho VALUES (1)"));
    db::Dataset ds(db());
    ds.setSql(QStringLiteral("SELECT id FROM kavro.teste_pai ORDER BY id"));
    ds.setSqlAtualizacao({{}, {}, QStringLiteral("DELETE FROM kavro.teste_pai WHERE id = :OLD_ID")});
    ds.open();
    test::DialogosRoteirizados dialogos;
    int commits = 0;
    // The failed delete throws DbError, does not call the commit callback and leaves no dialog
    // shown. The cached delete is cancelled, so both rows stay and no updates are pending.
    EXPECT_THROW(ExcluiRegistro(ds, false, {}, dialogos, [&](bool) { ++commits; }), db::DbError);
    EXPECT_EQ(ds.rowCount(), 2) << "the row is back";
    EXPECT_FALSE(ds.temAtualizacoesPendentes());
    // Without the delete right, ExcluiRegistro returns false and shows nothing; the dialog list at
    // 232 holds only the later confirmation.
    EXPECT_FALSE(ExcluiRegistro(ds, false, Direitos{false, false, true}, dialogos, {})) << "no delete right";
    ds.setLinhaAtual(1);
    dialogos.responde(Resposta::Sim);
    // With true as the second argument the confirmation is asked and answered Sim. The callback
    // receives true for a deletion, which is why commits ends at 1 rather than 100.
    EXPECT_TRUE(ExcluiRegistro(ds, true, {}, dialogos, [&](bool exclusao) { commits += exclusao ? 1 : 100; }));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(dialogos.mostrados(), QStringList{QStringLiteral("confirm: Deseja excluir registro?")});
    EXPECT_EQ(db::Query(admin(), QStringLiteral("SELECT count(*) FROM kavro.teste_pai")).exec().scalar().toInt(), 1);
}

TEST_F(RegrasBanco, TranslationFallsBackToTheOriginalText)
{
    // The "ERROR:  ORA-20001: " prefix and the CONTEXT tail are stripped, and the lines between
    // them are kept.
    EXPECT_EQ(traduzMensagemErro(db(), QStringLiteral("ERROR:  ORA-20001: Linha 1\nLinha 2\nCONTEXT: pl")),
              QStringLiteral("Linha 1\nLinha 2"));
    db::Transaction t(db());
    EXPECT_THROW(db().executa(QStringLiteral("SELECT 1/0")), db::DbError);
    // The transaction is aborted: the translation cannot be asked; the original text is shown.
    EXPECT_EQ(traduzMensagemErro(db(), QStringLiteral("texto original")), QStringLiteral("texto original"));
    EXPECT_EQ(textoInformacoesTecnicas(QStringLiteral("A\nB"), QStringLiteral("orig")),
              QStringLiteral("****** Mensagem Exibida ******\nA\nB\n\n****** Mensagem Técnica ******\norig"));
    // The CTB_ONLINE marker is matched case-sensitively; the lower-case text is not taken as an
    // accounting error.
    EXPECT_TRUE(ehErroContabil(QStringLiteral("falha CTB_ONLINE: conta")));
    EXPECT_FALSE(ehErroContabil(QStringLiteral("ctb_online")));
    EXPECT_EQ(periodoContabil(QDate(2024, 3, 5), QDate(2024, 3, 5)), QStringLiteral("05/03/2024 a 05/03/2024"));
}

TEST_F(RegrasBanco, AccountingPathAlwaysClearsTheInconsistencies)
{
    auto conta = [] {
        return db::Query(db(), QStringLiteral("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao")).exec().scalar().toInt();
    };
    db().executa(QStringLiteral("INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'X')"));
    int vistas = -1;
    // The callback runs while the inconsistency rows still exist, seeing 1, and the table is
    // emptied after it returns.
    processaInconsistenciaContabil(db(), [&] { vistas = conta(); });
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(conta(), 0);
    db().executa(QStringLiteral("INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'Y')"));
    // When the callback throws, the exception propagates, but the rows are still cleared.
    EXPECT_THROW(processaInconsistenciaContabil(db(), [] { throw Erro(QStringLiteral("tela")); }), Erro);
    EXPECT_EQ(conta(), 0) << "cleared also when the screen fails";
}

} // namespace
