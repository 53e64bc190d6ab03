/*
 * Tests the upload of stored graphics files to label printers. They cover the station's port file,
 * the check that only a verified operator may change it, and how the package dialog selects
 * packages for the layouts in use. They also cover sending each GRF file on its own and logging
 * each success in arquivos_grf_impressao. The ImpressaoGrf fixture supplies packages 901–903 and a
 * scripted dialog recorder. The printer sink plays a printer that takes files, drops a connection,
 * or is absent.
 */
#include "common/erro.h"
#include "db/query.h"
#include "banco_grf.h"
#include "impressora_teste.h"
#include "labels/impressao_etiqueta_interna_grf.h"
#include "labels/porta_impressao.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::labels;
using kavro::db::Query;
using kavro::test::ImpressaoGrf;

namespace {

TEST(ArquivoPortaImpressao, KeepsThePortBetweenSessions)
{
    QTemporaryDir pasta;
    // The subfolder does not exist yet; the later successful open shows that grava creates it.
    const ArquivoPortaImpressao arquivo(pasta.filePath(QStringLiteral("kavro-pcp/porta_impressao.ini")));
    EXPECT_FALSE(arquivo.existe());
    EXPECT_EQ(arquivo.le(), QString());
    arquivo.grava(QStringLiteral("LPT2"));
    QFile bruto(arquivo.caminho());
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    // The file holds "[PORTA] ", the port name and a newline.
    EXPECT_EQ(bruto.readAll(), QByteArray("[PORTA] LPT2\n"));
    bruto.close();
    // A new object over the same path reads the port back from disk.
    EXPECT_EQ(ArquivoPortaImpressao(arquivo.caminho()).le(), QStringLiteral("LPT2"));
    arquivo.grava(QStringLiteral("127.0.0.1:9100"));
    EXPECT_EQ(arquivo.le(), QStringLiteral("127.0.0.1:9100"));

    // A file written by hand: the name from the eighth character, trimmed.
    ASSERT_TRUE(bruto.open(QIODevice::WriteOnly));
    // Spaces, CRLF and extra lines are tolerated: only the first line is read, from after
    // "[PORTA]", and it is trimmed.
    bruto.write("[PORTA]    TSPRN  \r\nlixo\n");
    bruto.close();
    EXPECT_EQ(arquivo.le(), QStringLiteral("TSPRN"));
}

TEST(ArquivoPortaImpressao, WritesOnlyPortsThatNameAPrinter)
{
    QTemporaryDir pasta;
    const ArquivoPortaImpressao arquivo(pasta.filePath(QStringLiteral("porta.ini")));
    // A valid port is stored first, so each refused write can be checked against it.
    arquivo.grava(QStringLiteral("GENERIC"));
    const struct {
        const char *porta;
        const char *mensagem;
    } casos[] = {
        {"", "A porta de impressão não foi selecionada!"},
        {"   ", "A porta de impressão não foi selecionada!"},
        {"/home/operador/.bashrc", "Porta inválida! (/home/operador/.bashrc)"},
        {"/dev/../etc/passwd", "Porta inválida! (/dev/../etc/passwd)"},
        {"..\\PORT.INI", "Porta inválida! (..\\PORT.INI)"},
    };
    for (const auto &c : casos) {
        try {
            arquivo.grava(QString::fromUtf8(c.porta));
            ADD_FAILURE() << "accepted " << c.porta;
        } catch (const Erro &e) {
            EXPECT_EQ(e.mensagem().toStdString(), c.mensagem);
        }
        // A refused port never replaces the stored one.
        EXPECT_EQ(arquivo.le(), QStringLiteral("GENERIC")) << "the stored port stays";
    }
    // The list of ports offered to choose from holds 11 entries.
    EXPECT_EQ(ArquivoPortaImpressao::portasOferecidas().size(), 11);
}

TEST(ArquivoPortaImpressao, OnlyAVerifiedOperatorChangesThePort)
{
    QTemporaryDir pasta;
    const ArquivoPortaImpressao arquivo(pasta.filePath(QStringLiteral("porta.ini")));
    arquivo.grava(QStringLiteral("LPT1"));
    try {
        // false marks the operator as not verified, so the port stays LPT1.
        GravaPortaEscolhida(arquivo, QStringLiteral("LPT2"), false);
        ADD_FAILURE() << "an unverified operator changed the port";
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Somente um operador verificado pode alterar a porta de impressão!"));
    }
    EXPECT_EQ(arquivo.le(), QStringLiteral("LPT1"));
    GravaPortaEscolhida(arquivo, QStringLiteral("LPT2"), true);
    EXPECT_EQ(arquivo.le(), QStringLiteral("LPT2"));
    // A verified operator is still subject to grava's rules, so an empty port throws.
    EXPECT_THROW(GravaPortaEscolhida(arquivo, QString(), true), Erro) << "the port rules still hold";
}

TEST_F(ImpressaoGrf, PackagesOfTheLayoutsInUseArePreselectedOnce)
{
    // Layouts 920 and 921 both use package 901, so Logotipos is the only package marked, and it is
    // marked once.
    DefineLayoutsUtilizados(db(), {920, 921});
    PacotesGrf pacotes(db());
    pacotes.abre();
    QStringList marcados;
    for (const PacoteGrf &p : pacotes.pacotes())
        if (p.selecionado == 1)
            marcados << p.descricao;
    EXPECT_EQ(marcados, QStringList(QStringLiteral("Logotipos")));
    ASSERT_EQ(pacotes.layouts().size(), 2);
    EXPECT_EQ(pacotes.layouts()[0].descricao, QStringLiteral("Caixa"));
    EXPECT_TRUE(pacotes.arquivosHabilitado());
    // Counted over a second connection, which must see no rows written through db().
    EXPECT_EQ(Query(*conecta(), QStringLiteral("SELECT count(*) FROM kavro.clausula_in")).exec().scalar().toInt(), 0)
        << "the layouts in use belong to this session only";

    // With one of three packages marked, inverting leaves the other two marked.
    pacotes.inverterSelecao();
    EXPECT_EQ(std::count_if(pacotes.pacotes().cbegin(), pacotes.pacotes().cend(),
                            [](const PacoteGrf &p) { return p.selecionado == 1; }),
              pacotes.pacotes().size() - 1);
    pacotes.desmarcarTodos();
    pacotes.selecionarTodos();
    for (const PacoteGrf &p : pacotes.pacotes())
        EXPECT_EQ(p.selecionado, 1);
    pacotes.sair();
    // sair must leave no rows under chave 99.
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT count(*) FROM kavro.clausula_in WHERE chave = 99")).exec().scalar().toInt(), 0);
}

TEST_F(ImpressaoGrf, FilesNeedAPortAndAPackageWithFiles)
{
    // Layout 922 uses only package 903, which has no files.
    DefineLayoutsUtilizados(db(), {922});
    PacotesGrf pacotes(db());
    pacotes.abre();
    QString porta;
    try {
        // No port has been saved yet, so arquivos throws Erro before any dialog is shown.
        pacotes.arquivos(dialogos_, *arquivoPorta_, porta);
        FAIL() << "no error";
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("A porta de impressão não foi selecionada!"));
    }
    arquivoPorta_->grava(QStringLiteral("LPT1"));
    // Even with a port, the only marked package has no files. A warning is shown and Abort is
    // thrown, yet porta already holds the port that was read.
    EXPECT_THROW(pacotes.arquivos(dialogos_, *arquivoPorta_, porta), Abort) << "only the package without files";
    EXPECT_EQ(dialogos_.mostrados(), QStringList(QStringLiteral("warning: É Necessário selecionar ao menos um pacote com arquivo!")));
    EXPECT_EQ(porta, QStringLiteral("LPT1"));
}

TEST_F(ImpressaoGrf, GenericPortFailsEveryFileAndLogsNothing)
{
    const int antes = registros();
    EnvioArquivosGrf envio(db(), dialogos_, QStringLiteral("GENERIC"), arquivosDoPacote901(QStringLiteral("GENERIC")));
    // Each outcome is reported as soon as it is known, before the final message.
    QList<int> linhasAoAvisar;
    // Called once per file as it finishes. The memo sizes 1, 2 and 3 with no dialog shown yet
    // prove each result is reported before the final message.
    envio.aoProcessarArquivo([&] {
        linhasAoAvisar << int(envio.memo().size());
        EXPECT_TRUE(dialogos_.mostrados().isEmpty());
    });
    // enviar returns the number of files that failed: 3 here, 1 and 0 in the retry test.
    EXPECT_EQ(envio.enviar(), 3);
    EXPECT_EQ(linhasAoAvisar, QList<int>({1, 2, 3}));
    EXPECT_EQ(envio.memo(), QStringList({QStringLiteral("FALHA: Porta inválida! (GENERIC). Arquivo A.GRF"),
                                         QStringLiteral("FALHA: Porta inválida! (GENERIC). Arquivo B.GRF"),
                                         QStringLiteral("FALHA: Porta inválida! (GENERIC). Arquivo C.GRF")}));
    for (const ArquivoGrf &a : envio.arquivos())
        EXPECT_EQ(a.status, QStringLiteral("Falhou"));
    EXPECT_EQ(dialogos_.mostrados().last(),
              QStringLiteral("warning: Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    // Failures add no log rows.
    EXPECT_EQ(registros(), antes);
}

TEST_F(ImpressaoGrf, FailedFileDoesNotStopTheOthersAndARetrySendsOnlyIt)
{
    const int antes = registros();
    quint16 numero = 0;
    QString porta;
    QList<ArquivoGrf> arquivos;
    {
        // B.GRF is longer than the printer takes before it fails.
        test::ImpressoraTeste interrompe({QStringLiteral("--drop-after"), QStringLiteral("1000")});
        // The port number is kept so a well-behaved sink can take the same port once this one is
        // destroyed at the end of the block.
        numero = interrompe.numeroPorta();
        porta = interrompe.porta();
        arquivos = arquivosDoPacote901(porta);
        EnvioArquivosGrf envio(db(), dialogos_, porta, arquivos);
        // B.GRF carries 2000 repetitions of "F0", over 4000 bytes, which is past the 1000 after
        // which the sink drops the connection. A.GRF and C.GRF are a few dozen bytes, so they
        // still get through.
        EXPECT_EQ(envio.enviar(), 1);
        ASSERT_EQ(envio.memo().size(), 3);
        EXPECT_EQ(envio.memo()[0], QStringLiteral("SUCESSO: Arquivo A.GRF OK!"));
        EXPECT_TRUE(envio.memo()[1].startsWith(QStringLiteral("FALHA: "))) << envio.memo()[1].toStdString();
        EXPECT_TRUE(envio.memo()[1].endsWith(QStringLiteral(". Arquivo B.GRF")));
        EXPECT_EQ(envio.memo()[2], QStringLiteral("SUCESSO: Arquivo C.GRF OK!"));
        EXPECT_EQ(envio.arquivos()[0].status, QStringLiteral("Enviado com sucesso!"));
        EXPECT_EQ(envio.arquivos()[1].status, QStringLiteral("Falhou"));
        // Only the two successes are logged.
        EXPECT_EQ(registros(), antes + 2);
        // Keeps the statuses, so the retry knows which files were already sent.
        arquivos = envio.arquivos();
    }
    test::ImpressoraTeste impressora({}, numero);
    // Only B.GRF, the file that failed, is still marked, so the retry sends a single job.
    EnvioArquivosGrf novamente(db(), dialogos_, porta, arquivos);
    EXPECT_EQ(novamente.enviar(), 0);
    EXPECT_EQ(novamente.memo(), QStringList(QStringLiteral("SUCESSO: Arquivo B.GRF OK!")));
    const auto jobs = impressora.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    // The printer receives the stored text exactly as it was kept.
    EXPECT_TRUE(jobs[0].startsWith("~DGR:B.GRF,02000,010,F0F0")) << "the file as stored, unchanged";
    EXPECT_TRUE(jobs[0].endsWith("F0"));
    EXPECT_EQ(dialogos_.mostrados().last(), QStringLiteral("information: Procedimento de Envio concluído!"));

    // The station name comes from the ClientName variable set in SetUpTestSuite, and the port is
    // the one used for sending.
    Query log(admin(), QStringLiteral("SELECT descricao_pacote, nome_arquivo, usuario_impressao, estacao_trabalho,"
                                      " porta_impressao FROM kavro_pcp.arquivos_grf_impressao"
                                      " WHERE nome_arquivo = 'B.GRF'"));
    const db::Result r = log.exec();
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("Logotipos"));
    EXPECT_EQ(r.value(0, 2).toString(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("ESTACAO_GRF"));
    EXPECT_EQ(r.value(0, 4).toString(), porta);

    // After a full success nothing is left marked, so sending again aborts with a warning.
    EXPECT_THROW(novamente.enviar(), Abort) << "nothing left ticked";
    EXPECT_EQ(dialogos_.mostrados().last(), QStringLiteral("warning: É Necessário selecionar ao menos um arquivo!"));
}

TEST_F(ImpressaoGrf, UnreachablePortIsAccessDenied)
{
    // A loopback port with no listener makes every file fail with "Acesso Negado". This differs
    // from the "Porta inválida" message given for a port name the rules refuse.
    const QString ausente = test::ImpressoraTeste::portaSemImpressora();
    EnvioArquivosGrf envio(db(), dialogos_, ausente, arquivosDoPacote901(ausente));
    EXPECT_EQ(envio.enviar(), 3);
    EXPECT_EQ(envio.memo()[0], QStringLiteral("FALHA: Acesso Negado. Arquivo A.GRF"));
}

} // namespace
