/*
 * Runs the kavro-print command-line tool against the suite's database and checks its output and
 * exit codes. Each case runs first with --dry-run and then against a fresh printer sink, and the
 * bytes of the two runs are compared.
 */
#include "impressora_teste.h"
#include "support/banco_teste.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

class KavroPrint : public test::BancoTeste {
protected:
    // A conninfo of the suite's database, as a technician types one.
    static QString conninfo()
    {
        // Each key/value pair becomes key='value', and the pairs are joined with spaces: the pair
        // (dbname, t1) gives dbname='t1'.
        QStringList partes;
        for (const auto &[chave, valor] : test::palavras(nomeBanco()))
            partes << QStringLiteral("%1='%2'").arg(QString::fromUtf8(chave), QString::fromUtf8(valor));
        return partes.join(QLatin1Char(' '));
    }

    struct Saida {
        int codigo = -1;
        QByteArray out, err;
    };

    static Saida executa(const QStringList &argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(KAVRO_PRINT), QStringList{QStringLiteral("--db"), conninfo()} + argumentos);
        // Waits at most 20 seconds. The exit code and both output streams are collected whether or
        // not the tool finished.
        p.waitForFinished(20000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
};

// The dry run writes exactly the bytes the printer gets.
TEST_F(KavroPrint, DryRunWritesWhatThePrinterGets)
{
    const struct {
        const char *caso;
        QStringList argumentos;
        // The number of jobs the printer should receive: 3 for the piece labels run with
        // QUANTIDADE=3, and 1 for the others.
        int documentos;
    } casos[] = {
        {"box_label_300_dpi",
         {"--layout", "100", "--resolution", "300", "--param", "CODIGO_PRODUTO=1020", "--param", "NUMERO_CAIXA=000123456",
          "--param", "NUMERO_LOTE=1000000", "--param", "PESO_LIQUIDO=18.35", "--param", "DATA_PRODUCAO=15/12/2026 08:30:00",
          "--param", "DATA_VALIDADE=15/06/2027", "--param", "EMPRESA=1"},
         1},
        {"piece_labels",
         {"--layout", "101", "--param", "CODIGO_PRODUTO=1020", "--param", "NUMERO_CAIXA=77", "--param", "QUANTIDADE=3"},
         3},
        {"export_label_with_unicode",
         {"--layout", "102", "--param", "CODIGO_PRODUTO=1020", "--param", "NUMERO_CAIXA=78", "--param", "PESO_LIQUIDO=9.5"},
         1},
    };
    for (const auto &c : casos) {
        const Saida ensaio = executa(c.argumentos + QStringList{QStringLiteral("--dry-run")});
        ASSERT_EQ(ensaio.codigo, 0) << c.caso << ": " << ensaio.err.constData();
        // A new sink for each case, so the jobs read back belong to this case only.
        test::ImpressoraTeste impressora;
        const Saida impressao = executa(c.argumentos + QStringList{QStringLiteral("--port"), impressora.porta()});
        ASSERT_EQ(impressao.codigo, 0) << c.caso << ": " << impressao.err.constData();
        const QByteArrayList jobs = impressora.jobs(c.documentos);
        EXPECT_EQ(jobs.size(), c.documentos) << c.caso;
        // The dry run's stdout must equal every job the printer received, joined in order with no
        // separator.
        EXPECT_EQ(ensaio.out, jobs.join()) << c.caso;
        // No "<<" may remain, which shows that every placeholder was filled.
        EXPECT_FALSE(ensaio.out.contains("<<")) << c.caso << ": " << ensaio.out.constData();
    }
}

TEST_F(KavroPrint, ReportsWhatWentWrong)
{
    const QString ausente = test::ImpressoraTeste::portaSemImpressora();
    const Saida semImpressora = executa({QStringLiteral("--layout"), QStringLiteral("101"), QStringLiteral("--param"),
                                         QStringLiteral("QUANTIDADE=1"), QStringLiteral("--param"),
                                         QStringLiteral("CODIGO_PRODUTO=1"), QStringLiteral("--param"),
                                         QStringLiteral("NUMERO_CAIXA=1"), QStringLiteral("--port"), ausente});
    // Exit code 1 marks a failure while printing; 607 checks that a usage error gives 2.
    EXPECT_EQ(semImpressora.codigo, 1);
    EXPECT_EQ(QString::fromUtf8(semImpressora.err).trimmed(),
              QStringLiteral("kavro-print: Problemas ao abrir conexão com a porta %1 da impressora !").arg(ausente));
    // Layout 101 run without its parameters must be refused before anything is printed.
    const Saida semParametro = executa({QStringLiteral("--layout"), QStringLiteral("101"), QStringLiteral("--dry-run")});
    EXPECT_EQ(semParametro.codigo, 1);
    EXPECT_TRUE(semParametro.err.contains("não previsto")) << semParametro.err.constData();
    EXPECT_EQ(executa({QStringLiteral("--layout"), QStringLiteral("100")}).codigo, 2) << "neither --port nor --dry-run";
}

} // namespace
