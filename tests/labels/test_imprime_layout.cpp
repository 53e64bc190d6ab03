/*
 * Tests how TParametrosEtiquetaList::ImprimeLayoutZPL turns a kavro_ven.layout_exp row into
 * printed labels. Each test first upserts a layout with its SQL and ZPL templates and fills a
 * parameter list. It then runs the layout either into the test printer's port or into a lambda
 * that collects the documents. The checks cover the documents, DocumentosEnviados, the Erro
 * messages, and how many uses the suite's trigger recorded. The trigger table, the station name
 * and the company are set once for the whole suite. The station's resolution row is rewritten per
 * case by resolucaoEstacao and must be cleared afterwards so later tests do not inherit it.
 */
#include "common/erro.h"
#include "db/query.h"
#include "impressora_teste.h"
#include "labels/etiqueta_zpl.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::labels;
using kavro::db::Query;

namespace {

class ImprimeLayout : public test::BancoTeste {
protected:
    // Runs once before any test of the suite, so the trigger and its table are created a single
    // time and are shared by every test.
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        // The station name must equal the estacao value that resolucaoEstacao writes in
        // parametro_balanca; otherwise the station-resolution cases would fall back to 203 dpi.
        qputenv("ClientName", "ESTACAO_ETIQUETAS");
        // Company 1 matches the codigo_empresa of the station row inserted by resolucaoEstacao.
        Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(1)")).exec();
        // Counts every stamp of a layout's use.
        for (const char *sql : {
            "CREATE TABLE public.uso_layout_teste (id_layout_exp integer)",
            "GRANT INSERT, SELECT ON public.uso_layout_teste TO kavro_user",
            "CREATE FUNCTION public.conta_uso_layout() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN INSERT INTO public.uso_layout_teste VALUES (NEW.id_layout_exp); RETURN NEW; END $$",
            "CREATE TRIGGER conta_uso_layout AFTER UPDATE OF data_utilizacao ON kavro_ven.layout_exp"
            " FOR EACH ROW EXECUTE FUNCTION public.conta_uso_layout()"})
            admin().executa(QString::fromUtf8(sql));
    }

    // Upserts layout `id`, so rerunning the suite against the same database rewrites the row
    // instead of failing on the key. Only novo_layout, sql and the three templates are refreshed
    // on conflict. The templates for 300 and 600 dpi default to an empty QVariant. novoLayout
    // defaults to 1; layout 907 is stored with 0, and the refusal test expects it to be reported
    // as not found, like the missing id 999.
    static void layout(int id, const QString &sql, const QVariant &zpl203, const QVariant &zpl300 = {},
                       const QVariant &zpl600 = {}, int novoLayout = 1)
    {
        Query q(admin());
        q.add(QStringLiteral("INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql,"));
        q.add(QStringLiteral("  layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)"));
        q.add(QStringLiteral("VALUES (:id, 'teste', 1, :novo, :sql, :z203, :z300, :z600)"));
        q.add(QStringLiteral("ON CONFLICT (id_layout_exp) DO UPDATE SET novo_layout = :novo, sql = :sql,"));
        q.add(QStringLiteral("  layout_etiqueta = :z203, layout_etiqueta_300dpi = :z300, layout_etiqueta_600dpi = :z600"));
        q.bind(QStringLiteral("id"), id).bind(QStringLiteral("novo"), novoLayout).bind(QStringLiteral("sql"), sql);
        q.bind(QStringLiteral("z203"), zpl203).bind(QStringLiteral("z300"), zpl300).bind(QStringLiteral("z600"), zpl600);
        q.exec();
    }

    // Deleting first leaves at most one row for the station. An invalid codigo leaves the station
    // with no row at all. A valid but null QVariant, as in the station_row_without_resolution
    // case, stores a row whose resolution is null.
    static void resolucaoEstacao(const QVariant &codigo)
    {
        admin().executa(QStringLiteral("DELETE FROM kavro_pcp.parametro_balanca WHERE estacao = 'ESTACAO_ETIQUETAS'"));
        if (!codigo.isValid())
            return;
        // The fixed id 9001 is safe to reuse because the DELETE above has just removed the
        // station's previous row.
        Query q(admin(), QStringLiteral("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa,"
                                        " estacao, resolucao_impressora_zebra) VALUES (9001, 1, 'ESTACAO_ETIQUETAS', :r)"));
        q.bind(QStringLiteral("r"), codigo).exec();
    }

    // Counts the rows the trigger wrote for `id`, that is, how many times data_utilizacao was
    // updated on that layout. Layout 909's own SQL inserts -909 into the same table, so usos(-909)
    // shows whether that statement ever ran.
    static int usos(int id)
    {
        Query q(admin(), QStringLiteral("SELECT count(*) FROM public.uso_layout_teste WHERE id_layout_exp = :id"));
        return q.bind(QStringLiteral("id"), id).exec().scalar().toInt();
    }

    // Runs the layout collecting the documents instead of printing them.
    static QStringList documentos(TParametrosEtiquetaList &lista, int id, const QString &resolucao = {},
                                  const QString &sqlFixa = {})
    {
        // The lambda appends to `enviados` by reference, so the list holds every document handed
        // to the sink during the call. Note that ImprimeLayoutZPL takes the fixed SQL before the
        // resolution, which is the reverse of this helper's parameter order.
        QStringList enviados;
        lista.ImprimeLayoutZPL(db(), [&](const QString &d) { enviados << d; }, sqlFixa, resolucao, id);
        return enviados;
    }

    // Turns an Erro into its message so tests can compare strings. "(no error)" makes a missing
    // throw visible in the assertion output. Exceptions of other types are not caught here.
    static std::string erro(TParametrosEtiquetaList &lista, int id, const QString &resolucao = {})
    {
        try {
            documentos(lista, id, resolucao);
        } catch (const Erro &e) {
            return e.mensagem().toStdString();
        }
        return "(no error)";
    }
};

// The SQL names the parameter :Codigo_Produto while the list holds CODIGO_PRODUTO, so the match is
// case-insensitive. The weight is worked out per row: 2.5 times n gives 2.5, 5 and 7.5. Each job
// reaches the printer with "\r\n" appended, and each of the three rows is stamped once.
TEST_F(ImprimeLayout, ThreeRowsSendThreeDocumentsAndStampThreeTimes)
{
    layout(901, QStringLiteral("SELECT n AS numero, :Codigo_Produto AS produto, :PESO::numeric * n AS peso"
                               " FROM generate_series(1, 3) n ORDER BY n"),
           QStringLiteral("^XA^FD<<NUMERO>> <<PRODUTO>> <<PESO>>^FS^XZ"));
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("P-10"), tdTexto);
    lista.Add(QStringLiteral("PESO"), 2.5, tdNumero);
    test::ImpressoraTeste impressora;
    EXPECT_TRUE(lista.ImprimeLayoutZPL(db(), impressora.porta(), {}, {}, 901));
    EXPECT_EQ(lista.DocumentosEnviados(), 3);
    EXPECT_EQ(impressora.jobs(3), QByteArrayList({"^XA^FD1 P-10 2.5^FS^XZ\r\n", "^XA^FD2 P-10 5^FS^XZ\r\n",
                                                  "^XA^FD3 P-10 7.5^FS^XZ\r\n"}));
    EXPECT_EQ(usos(901), 3);
}

TEST_F(ImprimeLayout, NoRowsPrintsNothingAndBlankDocumentsAreNotSent)
{
    // The WHERE 1 = 0 yields no rows, so nothing is rendered or sent, yet the call still returns
    // true.
    layout(902, QStringLiteral("SELECT 'x' AS a FROM dual WHERE 1 = 0"), QStringLiteral("^XA<<A>>^XZ"));
    // Each row renders the null column as nothing, leaving only whitespace. That blank document is
    // skipped, yet both rows still count as uses.
    layout(903, QStringLiteral("SELECT NULL::text AS vazio, n FROM generate_series(1, 2) n"), QStringLiteral("<<VAZIO>>  \r\n"));
    test::ImpressoraTeste impressora;
    TParametrosEtiquetaList lista;
    EXPECT_TRUE(lista.ImprimeLayoutZPL(db(), impressora.porta(), {}, {}, 902));
    EXPECT_TRUE(lista.ImprimeLayoutZPL(db(), impressora.porta(), {}, {}, 903));
    EXPECT_EQ(lista.DocumentosEnviados(), 0);
    EXPECT_TRUE(impressora.jobs().isEmpty());
    EXPECT_EQ(usos(903), 2) << "every row counts as a use of the layout";
}

TEST_F(ImprimeLayout, TemplateFollowsTheStationsResolution)
{
    // Each resolution has its own template prefix, so the printed document shows which template
    // was chosen.
    layout(904, QStringLiteral("SELECT 1 AS x"), QStringLiteral("203:<<X>>"), QStringLiteral("300:<<X>>"),
           QStringLiteral("600:<<X>>"));
    const struct {
        const char *caso;
        QVariant estacao; // invalid: the station has no parameters row
        const char *argumento;
        const char *esperado;
    } casos[] = {
        {"no_station_row", QVariant(), "", "203:1"},
        {"station_300", QStringLiteral("2"), "", "300:1"},
        {"station_600", QStringLiteral("3"), "", "600:1"},
        {"station_203", QStringLiteral("1"), "", "203:1"},
        {"station_row_without_resolution", QVariant(QMetaType(QMetaType::QString)), "", "203:1"},
        {"argument_wins", QStringLiteral("3"), "2", "300:1"},
    };
    // One list serves every case. Only the station row changes between iterations, and the
    // resolution argument changes in the last case.
    TParametrosEtiquetaList lista;
    for (const auto &c : casos) {
        resolucaoEstacao(c.estacao);
        // Codes 1, 2 and 3 select the 203, 300 and 600 dpi templates. A missing row or a null
        // resolution falls back to 203. A non-empty argument overrides the station, as in
        // argument_wins, where "2" beats the station's "3".
        EXPECT_EQ(documentos(lista, 904, QString::fromLatin1(c.argumento)), QStringList(QString::fromLatin1(c.esperado)))
            << c.caso;
    }
    // Removes the station row so the remaining tests run with no station resolution.
    resolucaoEstacao(QVariant());
}

TEST_F(ImprimeLayout, RefusesWithTheLayoutsMessages)
{
    // Layout 905 has a usable 203 template, a whitespace-only 300 template and a null 600
    // template. Each missing template is therefore reported only when its resolution is requested.
    layout(905, QStringLiteral("SELECT 1 AS x"), QStringLiteral("203"), QStringLiteral("  \n"), QVariant());
    // SQL made only of spaces counts as empty.
    layout(906, QStringLiteral("   "), QStringLiteral("203"));
    layout(907, QStringLiteral("SELECT 1 AS x"), QStringLiteral("203"), {}, {}, 0);
    // A 203 template of a single space is rejected as empty.
    layout(908, QStringLiteral("SELECT 1 AS x"), QStringLiteral(" "));
    TParametrosEtiquetaList lista;
    const struct {
        int id;
        const char *resolucao;
        const char *mensagem;
    } casos[] = {
        {999, "", "Layout Etiqueta (999) não localizado. Por favor verifique."},
        {907, "", "Layout Etiqueta (907) não localizado. Por favor verifique."},
        {906, "", "O campo Comando SQL do Layout Etiqueta (906) está vazio. Por favor verifique."},
        {908, "", "O campo Código ZPL 203 dpi do Layout Etiqueta (908) está vazio. Por favor verifique."},
        {905, "2", "O campo Código ZPL 300 dpi do Layout Etiqueta (905) está vazio. Por favor verifique."},
        {905, "3", "O campo Código ZPL 600 dpi do Layout Etiqueta (905) está vazio. Por favor verifique."},
        {905, "7", "A resolução da impressora (7) não é 1 (203 dpi), 2 (300 dpi) nem 3 (600 dpi). "
                   "Por favor verifique o parâmetro da estação."},
    };
    // Resolution "7" on layout 905 yields the resolution message, not a template one, so an
    // unknown code is refused before any template is examined.
    for (const auto &c : casos)
        EXPECT_EQ(erro(lista, c.id, QString::fromLatin1(c.resolucao)), c.mensagem) << c.id << " " << c.resolucao;
}

TEST_F(ImprimeLayout, UndeclaredParameterStopsBeforeAnythingRuns)
{
    // The CTE records -909 in the use table whenever the statement actually executes, which lets
    // the test prove that refusals happen before execution.
    layout(909, QStringLiteral("WITH marca AS (INSERT INTO public.uso_layout_teste VALUES (-909) RETURNING 1)"
                               " SELECT :CODIGO_PRODUTO AS a, :Peso AS b FROM marca"),
           QStringLiteral("<<A>>"));
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("P"), tdTexto);
    // :Peso has no entry in the list, so the layout is refused and the message quotes the name as
    // written in the SQL.
    EXPECT_EQ(erro(lista, 909),
              "Parâmetro (Peso) informado no SQL do Layout de Etiqueta (909) não previsto na Rotina de Impressão");
    EXPECT_EQ(usos(-909), 0);
    // Now the name is declared, but its value cannot serve as a number. The "%1" inside the value
    // comes through literally in the message.
    lista.Add(QStringLiteral("PESO"), QStringLiteral("doze %1"), tdNumero);
    EXPECT_EQ(erro(lista, 909), "Atenção Problemas no parâmetro Peso com valor doze %1 e tipo de dados 6");
    EXPECT_EQ(usos(-909), 0);
}

TEST_F(ImprimeLayout, ParameterValuesArePrintedAsTextAndNeverChangeTheStatement)
{
    // :TEXTO appears twice, once cast. The output must still equal the value itself, showing that
    // values are passed as data rather than pasted into the SQL text.
    layout(910, QStringLiteral("SELECT :TEXTO AS texto, :CODIGO_PRODUTO AS codigo FROM dual WHERE :TEXTO::text IS NOT NULL"),
           QStringLiteral("[<<TEXTO>>|<<CODIGO>>]"));
    // The values contain quotes, comment markers, parameter-like tokens and SQL keywords. Any of
    // these would alter the statement if it were spliced into the text.
    const QStringList valores = {
        QStringLiteral("'; DROP TABLE kavro_ven.layout_exp; --"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral(":CODIGO_PRODUTO :1 ::text $1"),
        QStringLiteral("SELECT * FROM kavro.clausula_in /* */ UNION SELECT 1"),
        QStringLiteral("O'Brien \"aspas\" \\ barra"),
    };
    for (const QString &v : valores) {
        TParametrosEtiquetaList lista;
        lista.Add(QStringLiteral("TEXTO"), v, tdTexto);
        lista.Add(QStringLiteral("CODIGO_PRODUTO"), v, tdTexto);
        EXPECT_EQ(documentos(lista, 910), QStringList(QLatin1Char('[') + v + QLatin1Char('|') + v + QLatin1Char(']')))
            << v.toStdString();
    }
    // The layout row still exists after rendering a value that reads like a DROP TABLE.
    EXPECT_EQ(Query(admin(), QStringLiteral("SELECT count(*) FROM kavro_ven.layout_exp WHERE id_layout_exp = 910"))
                  .exec()
                  .scalar()
                  .toInt(),
              1);
}

TEST_F(ImprimeLayout, FixedStatementReplacesTheLayoutsOwn)
{
    layout(911, QStringLiteral("SELECT 'layout' AS origem"), QStringLiteral("<<ORIGEM>>"));
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("C1"), tdTexto);
    // The fixed statement replaces the layout's own SQL, and its lowercase :numero_caixa still
    // binds to NUMERO_CAIXA.
    EXPECT_EQ(documentos(lista, 911, {}, QStringLiteral("SELECT 'fixa ' || :numero_caixa AS origem")),
              QStringList(QStringLiteral("fixa C1")));
}

// Layouts written for the suite's original database format numbers with its TO_CHAR form.
TEST_F(ImprimeLayout, NumbersWithTheLayoutsOwnSeparators)
{
    // The third to_char argument swaps the group and decimal marks. For 1234.5 this gives
    // "1.234,500" in the first column and "1,234.500" in the second.
    layout(913, QStringLiteral("SELECT to_char(:PESO::numeric, 'FM999G990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS br,"
                               " to_char(:PESO::numeric, 'FM999,990.000', 'NLS_NUMERIC_CHARACTERS=''.,''') AS us"),
           QStringLiteral("<<BR>> <<US>>"));
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("PESO"), 1234.5, tdNumero);
    EXPECT_EQ(documentos(lista, 913), QStringList(QStringLiteral("1.234,500 1,234.500")));
}

// What a station prints with the demo's box layout, through the printer sink.
TEST_F(ImprimeLayout, DemoBoxLabelAtEveryResolution)
{
    // Layout 100 is not created here; it must already exist in the test database. The same list is
    // reused for all three runs.
    TParametrosEtiquetaList lista;
    lista.Add(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("1020"), tdTexto);
    lista.Add(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("000123456"), tdTexto);
    lista.Add(QStringLiteral("NUMERO_LOTE"), 1000000.0, tdNumero);
    lista.Add(QStringLiteral("PESO_LIQUIDO"), 18.35, tdNumero);
    lista.Add(QStringLiteral("DATA_PRODUCAO"), QDateTime(QDate(2026, 12, 15), QTime(8, 30)), tdDataHora);
    lista.Add(QStringLiteral("DATA_VALIDADE"), QDateTime(QDate(2027, 6, 15), QTime()), tdDataHora);
    lista.Add(QStringLiteral("EMPRESA"), 1.0, tdNumero);
    test::ImpressoraTeste impressora;
    for (const char *resolucao : {"1", "2", "3"})
        lista.ImprimeLayoutZPL(db(), impressora.porta(), {}, QString::fromLatin1(resolucao), 100);
    const auto jobs = impressora.jobs(3);
    ASSERT_EQ(jobs.size(), 3);
    for (const QByteArray &job : jobs) {
        EXPECT_TRUE(job.startsWith("^XA")) << job.constData();
        EXPECT_TRUE(job.endsWith("^XZ\r\n"));
        EXPECT_FALSE(job.contains("<<")) << job.constData();
        EXPECT_TRUE(job.contains("Peso liquido: 18.350 kg"));
        EXPECT_TRUE(job.contains("Lote: 1000000"));
        EXPECT_TRUE(job.contains("Producao: 15/12/2026   Validade: 15/06/2027"));
        // The same barcode data must appear at every resolution.
        EXPECT_TRUE(job.contains(">;>80117891234000012310200183513261215"));
    }
    // ^PW sets the label width in dots. The widths scale with resolution: 812 at 203 dpi, 1218
    // (1.5 times) at 300 dpi and 2436 (3 times) at 600 dpi.
    EXPECT_TRUE(jobs[0].contains("^PW812")) << "203 dpi";
    EXPECT_TRUE(jobs[1].contains("^PW1218")) << "300 dpi";
    EXPECT_TRUE(jobs[2].contains("^PW2436")) << "600 dpi";
}

TEST_F(ImprimeLayout, FailingPrinterStopsTheRunAndTellsHowManyWereSent)
{
    // A short first label, then labels longer than the printer takes before it fails.
    layout(912, QStringLiteral("SELECT repeat('x', CASE WHEN n = 1 THEN 10 ELSE 5000 END) AS corpo"
                               " FROM generate_series(1, 3) n ORDER BY n"),
           QStringLiteral("^XA^FD<<CORPO>>^FS^XZ"));
    TParametrosEtiquetaList lista;
    {
        // The block scope destroys this sink before the next port is tried.
        test::ImpressoraTeste interrompe({QStringLiteral("--drop-after"), QStringLiteral("1000")});
        EXPECT_THROW(lista.ImprimeLayoutZPL(db(), interrompe.porta(), {}, {}, 912), Erro);
        // Only row 1 got through, and only row 1 was stamped as a use, so a row whose send fails
        // is not counted.
        EXPECT_EQ(lista.DocumentosEnviados(), 1) << "the first label only";
        EXPECT_EQ(usos(912), 1);
    }
    const QString ausente = test::ImpressoraTeste::portaSemImpressora();
    try {
        // Nothing listens on this port, so the run fails while opening the connection.
        // DocumentosEnviados then reads 0 for this run rather than keeping the previous run's 1.
        lista.ImprimeLayoutZPL(db(), ausente, {}, {}, 912);
        FAIL() << "no error";
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(ausente));
        EXPECT_EQ(lista.DocumentosEnviados(), 0);
    }
}

} // namespace
