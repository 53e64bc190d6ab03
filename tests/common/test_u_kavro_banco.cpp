/*
 * Runs the database-backed kavro helpers on the BancoTeste database, where db() is the operator's
 * session, admin() a privileged session that arranges and inspects data, and conecta() opens
 * further sessions. Changes made through admin(), such as grants or configuration rows, are not
 * undone by the operator's transactions, so tests that make them put them back at their end.
 */
#include "common/erro.h"
#include "common/u_kavro.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::db::Query;

namespace {

class UKavroBanco : public test::BancoTeste {
protected:
    // Counted through admin(), so the operator's rights and open transaction do not affect the
    // count.
    static int contaLog()
    {
        return Query(admin(), QStringLiteral("SELECT count(*) FROM kavro.log_kavro")).exec().scalar().toInt();
    }
    // The UPDATE has no WHERE, so every configuration row gets the value, a null variant included.
    static void configuraAuditoria(const QVariant &valor)
    {
        Query q(admin(), QStringLiteral("UPDATE kavro.config_kavro SET ativa_log_auditoria = :v"));
        q.bind(QStringLiteral("v"), valor).exec();
    }
};

TEST_F(UKavroBanco, SessionUserCompanyAndClock)
{
    // The user comes back uppercased, and the company stays null until pkg_kavro__set_empresa runs
    // in this same session.
    EXPECT_EQ(UsuarioAtual(db()), QStringLiteral("OPERADOR"));
    EXPECT_GT(CodigoUsuarioAtual(db()), 0);
    EXPECT_TRUE(EmpresaAtual(db()).isNull()) << "no company before one is set";
    Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(1)")).exec();
    EXPECT_EQ(EmpresaAtual(db()).toInt(), 1);
    EXPECT_TRUE(EmpresaAtual(*conecta()).isNull()) << "another session has its own company";
    EXPECT_LE(qAbs(DataServidor(db()).secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(UKavroBanco, CompanyNameAndLogo)
{
    EXPECT_EQ(NomeEmpresa(db(), 1), QStringLiteral("FRIGORÍFICO DEMONSTRAÇÃO LTDA"));
    EXPECT_EQ(NomeEmpresa(db(), 99), QString());
    // Zero and below never reach the database, not even a broken connection.
    auto morta = conecta();
    // Ends morta's backend from admin() by the pid that session reports, so every later query
    // through it fails.
    Query(admin(), QStringLiteral("SELECT pg_terminate_backend(:pid)"))
        .bind(QStringLiteral("pid"), Query(*morta, QStringLiteral("SELECT pg_backend_pid()")).exec().scalar())
        .exec();
    // Codes of zero or below answer <Todas> without a query, so the dead session does not matter;
    // code 1 does query and throws.
    EXPECT_EQ(NomeEmpresa(*morta, 0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(*morta, -1), QStringLiteral("<Todas>"));
    EXPECT_THROW(NomeEmpresa(*morta, 1), db::DbError);

    Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(1)")).exec();
    EXPECT_TRUE(LogotipoEmpresa(db()).isEmpty());
    Query(admin(), QStringLiteral("UPDATE kavro_fis.empresa SET logotipo = :l WHERE codigo_empresa = 1"))
        .bind(QStringLiteral("l"), QByteArray("\x89PNG-bytes"))
        .exec();
    EXPECT_EQ(LogotipoEmpresa(db()), QByteArray("\x89PNG-bytes"));
    // A failure inside the caller's transaction gives no logo and leaves the transaction usable.
    db::Transaction t(db());
    // REVOKE and GRANT run in admin()'s session, so the rollback of t does not undo them; the
    // GRANT gives the operator its read right back.
    Query(admin(), QStringLiteral("REVOKE SELECT ON kavro_fis.empresa FROM kavro_user")).exec();
    EXPECT_TRUE(LogotipoEmpresa(db()).isEmpty());
    EXPECT_FALSE(db().transacaoAbortada());
    Query(admin(), QStringLiteral("GRANT SELECT ON kavro_fis.empresa TO kavro_user")).exec();
}

TEST_F(UKavroBanco, ConfigurationColumnsAndExpressions)
{
    // The name is accepted in either case and as an expression, a null column reads as null, and
    // text carrying a second statement is refused with Erro.
    EXPECT_EQ(LeConfiguracao(db(), QStringLiteral("utiliza_rendimento")).toInt(), 1);
    EXPECT_EQ(LeConfiguracao(db(), QStringLiteral("UTILIZA_RENDIMENTO")).toInt(), 1);
    EXPECT_EQ(LeConfiguracao(db(), QStringLiteral("nvl(utiliza_rendimento,0)")).toInt(), 1);
    EXPECT_TRUE(LeConfiguracao(db(), QStringLiteral("arquivo_balanca")).isNull());
    EXPECT_THROW(LeConfiguracao(db(), QStringLiteral("1; DELETE FROM kavro.log_kavro")), Erro);
}

TEST_F(UKavroBanco, KeyLookupsBindTheValue)
{
    // Arguments are table, returned column, key column, key value and an optional extra condition;
    // table and column names are accepted in either case.
    EXPECT_EQ(BuscaValor(db(), QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("UF"), QStringLiteral("CODIGO_EMPRESA"), 1)
                  .toString(),
              QStringLiteral("MT"));
    // The extra condition excludes the row, so the lookup gives null.
    EXPECT_TRUE(BuscaValor(db(), QStringLiteral("kavro_fis.empresa"), QStringLiteral("uf"), QStringLiteral("codigo_empresa"),
                           1, QStringLiteral("sif = '0000'"))
                    .isNull());
    // The key value is bound, so its quotes are compared literally and match nothing; a table name
    // carrying a second statement is refused instead.
    EXPECT_TRUE(BuscaValor(db(), QStringLiteral("kavro_ven.layout_exp"), QStringLiteral("descricao"),
                           QStringLiteral("descricao"), QStringLiteral("x' OR '1'='1"))
                    .isNull());
    EXPECT_THROW(BuscaValor(db(), QStringLiteral("kavro_fis.empresa; DROP TABLE x"), QStringLiteral("uf"),
                            QStringLiteral("codigo_empresa"), 1),
                 Erro);

    // Fields come back in table column order as uppercase names with text values, so index 5 is
    // the logo column; a key with no row gives an empty optional.
    const auto registro = BuscaRegistro(db(), QStringLiteral("kavro_fis.empresa"), QStringLiteral("*"),
                                        QStringLiteral("codigo_empresa"), 1);
    ASSERT_TRUE(registro.has_value());
    ASSERT_GE(registro->size(), 5);
    EXPECT_EQ(registro->at(0).nome, QStringLiteral("CODIGO_EMPRESA"));
    EXPECT_EQ(registro->at(0).valor, QStringLiteral("1"));
    EXPECT_EQ(registro->at(5).nome, QStringLiteral("LOGOTIPO"));
    EXPECT_FALSE(BuscaRegistro(db(), QStringLiteral("kavro_fis.empresa"), QStringLiteral("*"),
                               QStringLiteral("codigo_empresa"), 2)
                     .has_value());
}

TEST_F(UKavroBanco, SequencesByTrimmedNameAndUnknownOnes)
{
    // Both spellings reach one sequence after trimming and case folding, so the second value is
    // the first plus one.
    const double primeiro = ProximoSequencial(db(), QStringLiteral("  KAVRO_PCP.SQ_NUMERO_CAIXA  "));
    EXPECT_EQ(ProximoSequencial(db(), QStringLiteral("kavro_pcp.sq_numero_caixa")), primeiro + 1);
    for (const char *nome : {"kavro_pcp.sq_nao_existe", "x'); DROP TABLE kavro.log_kavro; --"}) {
        try {
            ProximoSequencial(db(), QString::fromUtf8(nome));
            FAIL() << nome;
        } catch (const Erro &e) {
            // The message repeats the name exactly as given, for an unknown name and a
            // statement-carrying one alike.
            EXPECT_EQ(e.mensagem(), QStringLiteral("Sequence %1 não existe!").arg(QString::fromUtf8(nome)));
        }
    }
    // Inside a transaction the refusal leaves the transaction usable.
    db::Transaction t(db());
    EXPECT_THROW(ProximoSequencial(db(), QStringLiteral("nada")), Erro);
    EXPECT_FALSE(db().transacaoAbortada());
}

TEST_F(UKavroBanco, AuditWritesOnlyWhenItsThreeConditionsHold)
{
    DefineEntryGridCriado(true);
    // Only a configuration value of 0 with the list-screen flag set writes a row; 1, null or an
    // unset flag write nothing.
    const struct {
        const char *caso;
        QVariant configuracao;
        bool entryGrid;
        int esperado;
    } casos[] = {
        {"configuration 0 writes", 0, true, 1},
        {"configuration 1", 1, true, 0},
        {"configuration null", QVariant(), true, 0},
        {"no list screen yet", 0, false, 0},
    };
    for (const auto &c : casos) {
        configuraAuditoria(c.configuracao);
        DefineEntryGridCriado(c.entryGrid);
        const int antes = contaLog();
        GravaLogAuditoria(db(), QStringLiteral("(Encerramento) - Ordem de Produção: 12"), QStringLiteral("UPDATE"),
                          QStringLiteral("F_ProgramacaoOrdemProducao"));
        EXPECT_EQ(contaLog() - antes, c.esperado) << c.caso;
    }
    // The row from the first case is read back, with the login uppercased as its user.
    const auto linha = Query(admin(), QStringLiteral("SELECT usuario, form, action, observacao FROM kavro.log_kavro")).exec();
    EXPECT_EQ(linha.value(0, 0).toString(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(linha.value(0, 1).toString(), QStringLiteral("F_ProgramacaoOrdemProducao"));
    EXPECT_EQ(linha.value(0, 3).toString(), QStringLiteral("(Encerramento) - Ordem de Produção: 12"));

    // The schema owner is never audited.
    configuraAuditoria(0);
    DefineEntryGridCriado(true);
    // The role is created only if absent so reruns do not fail; membership in kavro_user lets it
    // reach the tables.
    Query(admin(), QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro') THEN "
                                  "CREATE ROLE kavro LOGIN PASSWORD 'kavro-teste'; END IF; END $$"))
        .exec();
    Query(admin(), QStringLiteral("GRANT kavro_user TO kavro")).exec();
    // A session logged in as kavro writes nothing even with both switches on.
    auto dono = conecta(QStringLiteral("kavro"), QStringLiteral("kavro-teste"));
    const int antes = contaLog();
    GravaLogAuditoria(*dono, QStringLiteral("x"), QStringLiteral("UPDATE"), QStringLiteral("F"));
    EXPECT_EQ(contaLog(), antes);

    // An empty configuration table writes nothing.
    Query(admin(), QStringLiteral("DELETE FROM kavro.config_kavro")).exec();
    EXPECT_TRUE(LeConfiguracao(db(), QStringLiteral("ativa_log_auditoria")).isNull());
    GravaLogAuditoria(db(), QStringLiteral("x"), QStringLiteral("UPDATE"), QStringLiteral("F"));
    EXPECT_EQ(contaLog(), antes);
    // Puts back a configuration row with auditing at 0, since the DELETE removed every row.
    Query(admin(), QStringLiteral("INSERT INTO kavro.config_kavro (ativa_log_auditoria) VALUES (0)")).exec();
}

TEST_F(UKavroBanco, AuditCommitsTheCallersWorkAndSwallowsItsOwnFailure)
{
    configuraAuditoria(0);
    DefineEntryGridCriado(true);
    // The transaction is opened by a plain BEGIN; the audit commits it and then fails on its own
    // insert without throwing, and the row being visible from admin() proves the commit.
    db().comando("BEGIN");
    Query(db(), QStringLiteral("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao) VALUES (50, 'antes')")).exec();
    // An observation too long for its column makes the insert fail.
    GravaLogAuditoria(db(), QString(5000, QLatin1Char('x')), QStringLiteral("UPDATE"), QStringLiteral("F"));
    EXPECT_FALSE(db().emTransacao()) << "the audit commits the session's transaction";
    EXPECT_EQ(Query(admin(), QStringLiteral("SELECT count(*) FROM kavro_ven.layout_exp WHERE id_layout_exp = 50"))
                  .exec()
                  .scalar()
                  .toInt(),
              1)
        << "the caller's work survives the failed audit insert";
}

TEST_F(UKavroBanco, InClauseRowsArePrivateToTheSession)
{
    // Each value goes to the column chosen by its type: numero, caracter or data.
    LimpaClausulaIn(db(), 9);
    InsereClausulaIn(db(), 9, 12.5);
    InsereClausulaIn(db(), 9, QStringLiteral("D"));
    InsereClausulaIn(db(), 9, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // bool and qlonglong are refused with Erro and add no row.
    EXPECT_THROW(InsereClausulaIn(db(), 9, true), Erro);
    try {
        InsereClausulaIn(db(), 9, qlonglong(5));
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Tipo de dado inválido!"));
    }
    // Worked order: numero first with nulls last puts 12.5 on top; the other two have a null
    // numero, so caracter decides, and 'D' comes before the date row whose caracter is null.
    const auto r = Query(db(), QStringLiteral("SELECT numero, caracter, data FROM kavro.clausula_in WHERE chave = 9 "
                                              "ORDER BY numero NULLS LAST, caracter NULLS LAST"))
                       .exec();
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_DOUBLE_EQ(r.value(0, 0).toDouble(), 12.5);
    EXPECT_EQ(r.value(1, 1).toString(), QStringLiteral("D"));
    EXPECT_EQ(r.value(2, 2).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));

    // A fresh session sees none of these rows, and its insert and clear of key 9 leave db()'s
    // three rows in place.
    auto outra = conecta();
    EXPECT_EQ(Query(*outra, QStringLiteral("SELECT count(*) FROM kavro.clausula_in")).exec().scalar().toInt(), 0);
    InsereClausulaIn(*outra, 9, 1);
    LimpaClausulaIn(*outra, 9);
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT count(*) FROM kavro.clausula_in WHERE chave = 9")).exec().scalar().toInt(), 3)
        << "clearing a key in one session leaves another's rows";
}

TEST_F(UKavroBanco, ExportLayoutStateAndUse)
{
    EXPECT_EQ(LayoutExportacaoAtivo(db(), 1), 1);
    // An unknown layout id gives 0, not an error.
    EXPECT_EQ(LayoutExportacaoAtivo(db(), 999), 0);
    // Using layout 1 stamps its usage date.
    RegistraUsoLayout(db(), 1);
    EXPECT_FALSE(Query(db(), QStringLiteral("SELECT data_utilizacao FROM kavro_ven.layout_exp WHERE id_layout_exp = 1"))
                     .exec()
                     .scalar()
                     .isNull());
}

TEST_F(UKavroBanco, ProtheusResourcesRunTheRegisteredProcedureWithBoundArguments)
{
    // Records each dialog as kind and text, in the order shown.
    test::DialogosRoteirizados dialogs;
    EXPECT_FALSE(IntegracaoProtheusAtiva(db()));
    // With no integration row, the call answers false and names the resource in an information
    // dialog.
    EXPECT_FALSE(ExecutaRecursoProtheus(db(), dialogs, TRecursoIntegracaoProtheus::riPRODUTO, QStringLiteral("1"), 0));
    EXPECT_EQ(dialogs.mostrados(), QStringList{QStringLiteral("information: Recurso (PRODUTO) não lozalizado no "
                                                              "Console de Integração. Por favor verifique.")});

    // Arranges a call-recording table, procedures of two and three arguments, one that raises, an
    // integration with a URL and one without, and resources including one named in uppercase and
    // one whose procedure text carries extra statements.
    for (const char *sql : {
             "CREATE TABLE public.chamadas (chave text, operacao text, extra text)",
             "GRANT ALL ON public.chamadas TO kavro_user",
             "CREATE PROCEDURE public.prc_integra(p_chave text, p_operacao text) LANGUAGE sql AS "
             "$$ INSERT INTO public.chamadas VALUES (p_chave, p_operacao, NULL) $$",
             "CREATE PROCEDURE public.prc_reclassifica(p_chave text, p_operacao text, p_extra text) LANGUAGE sql AS "
             "$$ INSERT INTO public.chamadas VALUES (p_chave, p_operacao, p_extra) $$",
             "CREATE PROCEDURE public.prc_falha(p_chave text, p_operacao text) LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'Produto % não integrado', p_chave; END $$",
             "INSERT INTO kavro_mat.integracao_api VALUES (1, 'Protheus ERP', 'http://erp.local/api'), "
             "(2, 'Protheus sem url', NULL)",
             "INSERT INTO kavro_mat.integracao_recurso (id_integracao_api, nome_recurso, stored_procedure) VALUES "
             "(1, 'PRODUTO', 'PUBLIC.PRC_INTEGRA'), (1, 'RECLASSIFICACAO', 'public.prc_reclassifica'), "
             "(1, 'GRUPO', 'public.prc_falha'), (2, 'FAMILIA', 'public.prc_integra'), "
             "(1, 'ABATE', 'public.prc_integra(''x''); DROP TABLE public.chamadas; --')"})
        Query(admin(), QString::fromUtf8(sql)).exec();

    // Names match in any case; FAMILIA, registered only under the integration without a URL, is
    // not found.
    EXPECT_TRUE(IntegracaoProtheusAtiva(db()));
    EXPECT_TRUE(RecursoIntegracaoExiste(db(), QStringLiteral("protheus"), QStringLiteral("produto")));
    EXPECT_FALSE(RecursoIntegracaoExiste(db(), QStringLiteral("protheus"), QStringLiteral("FAMILIA")));

    dialogs.limpa();
    // Operation 1 arrives as U with the quoted key intact; RECLASSIFICACAO passes its extra text
    // as a third argument, and operation 2 arrives as D.
    EXPECT_TRUE(ExecutaRecursoProtheus(db(), dialogs, TRecursoIntegracaoProtheus::riPRODUTO, QStringLiteral("O'Brien"), 1));
    EXPECT_TRUE(ExecutaRecursoProtheus(db(), dialogs, TRecursoIntegracaoProtheus::riRECLASSIFICACAO,
                                       QStringLiteral("77"), 2, QStringLiteral("extra")));
    EXPECT_TRUE(dialogs.mostrados().isEmpty());
    const auto chamadas = Query(admin(), QStringLiteral("SELECT chave, operacao, extra FROM public.chamadas ORDER BY 1"))
                              .exec();
    ASSERT_EQ(chamadas.rowCount(), 2);
    // Ordered by key, 77 sorts before the key starting with O, so row 0 is the reclassification
    // call.
    EXPECT_EQ(chamadas.value(0, 0).toString(), QStringLiteral("77"));
    EXPECT_EQ(chamadas.value(0, 1).toString(), QStringLiteral("D"));
    EXPECT_EQ(chamadas.value(0, 2).toString(), QStringLiteral("extra"));
    EXPECT_EQ(chamadas.value(1, 0).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(chamadas.value(1, 1).toString(), QStringLiteral("U"));

    // Failures are shown and answered with false; the caller's transaction goes on.
    db::Transaction t(db());
    // The procedure's exception text becomes the dialog's text.
    EXPECT_FALSE(ExecutaRecursoProtheus(db(), dialogs, TRecursoIntegracaoProtheus::riGRUPO, QStringLiteral("9"), 0));
    EXPECT_EQ(dialogs.mostrados().last(), QStringLiteral("information: Produto 9 não integrado"));
    // The resource with extra statements also answers false; two rows remain, so neither its
    // insert nor its DROP ran.
    EXPECT_FALSE(ExecutaRecursoProtheus(db(), dialogs, TRecursoIntegracaoProtheus::riABATE, QStringLiteral("9"), 0));
    EXPECT_FALSE(db().transacaoAbortada());
    EXPECT_EQ(Query(admin(), QStringLiteral("SELECT count(*) FROM public.chamadas")).exec().scalar().toInt(), 2);
}

} // namespace
