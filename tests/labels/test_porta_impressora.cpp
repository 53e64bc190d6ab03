/*
 * Tests the printer-port layer in four parts. PortaImpressora::resolve classifies a port string as
 * CUPS spool, text spool, TCP, device or CUPS queue, or rejects it. escolheImpressora picks a
 * queue from a name fragment. EnviaImpressora, enviaParaPorta and EnviaSpoolRaw deliver bytes to
 * the loopback test sink, to a pseudo-terminal and to a test CUPS server. Failures surface either
 * as Erro carrying the port's opening message, whatever stage failed, or as FalhaPorta with the
 * stage and the bytes sent. The CUPS tests change the global server with cupsSetServer and must
 * restore it.
 */
#include "common/erro.h"
#include "impressora_teste.h"
#include "labels/etiqueta_zpl.h"
#include "labels/porta_impressora.h"
#include "servidor_cups_teste.h"

#include <QFileInfo>
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::labels;
using Tipo = PortaImpressora::Tipo;

namespace {

// Each case gives the port text, the expected type (nullopt means rejected), the target and the
// TCP port. The TCP port is 0 for anything that is not TCP.
TEST(PortaImpressora, ResolvesEveryFormOfPort)
{
    const struct {
        const char *texto;
        std::optional<Tipo> tipo;
        const char *alvo;
        quint16 porta;
    } casos[] = {
        {"GENERIC", Tipo::SpoolRaw, "Generic", 0},
        {"generic", Tipo::SpoolRaw, "Generic", 0},
        {"GENERIC:Zebra", Tipo::SpoolRaw, "Zebra", 0},
        {"PRN", Tipo::SpoolTexto, "", 0},
        {"TSPRN", Tipo::SpoolTexto, "", 0},
        {"192.168.0.50:9100", Tipo::Tcp, "192.168.0.50", 9100},
        {"zebra-linha1.planta:9100", Tipo::Tcp, "zebra-linha1.planta", 9100},
        {"tcp://127.0.0.1:6101", Tipo::Tcp, "127.0.0.1", 6101},
        {"[::1]:9100", Tipo::Tcp, "::1", 9100},
        {"/dev/usb/lp0", Tipo::Dispositivo, "/dev/usb/lp0", 0},
        {"/dev/ttyUSB0", Tipo::Dispositivo, "/dev/ttyUSB0", 0},
        {"/dev/ttyS1", Tipo::Dispositivo, "/dev/ttyS1", 0},
        {"/dev/pts/3", Tipo::Dispositivo, "/dev/pts/3", 0},
        {"/dev/serial/by-id/usb-Zebra_ZT230-if00", Tipo::Dispositivo, "/dev/serial/by-id/usb-Zebra_ZT230-if00", 0},
        {"/dev/sda", std::nullopt, "", 0},
        {"/dev/mem", std::nullopt, "", 0},
        {"/dev/shm/etiqueta", std::nullopt, "", 0},
        {"Zebra_GK420", Tipo::FilaCups, "Zebra_GK420", 0},
        {"LPT2", Tipo::FilaCups, "LPT2", 0},
        {"", std::nullopt, "", 0},
        {"   ", std::nullopt, "", 0},
        {"/tmp/etiqueta.zpl", std::nullopt, "", 0},
        {"/dev/../etc/passwd", std::nullopt, "", 0},
        {"/dev/", std::nullopt, "", 0},
        {"..\\etc\\passwd", std::nullopt, "", 0},
        {"\\\\servidor\\zebra", std::nullopt, "", 0},
        {"C:\\temp\\x.txt", std::nullopt, "", 0},
        {"fila com espaco", std::nullopt, "", 0},
        {"host:99999", std::nullopt, "", 0},
        {"tcp://semporta", std::nullopt, "", 0},
    };
    // The ASSERT on has_value stops at the first case whose acceptance differs, so the field
    // checks below never dereference an empty optional.
    for (const auto &c : casos) {
        const auto p = PortaImpressora::resolve(QString::fromUtf8(c.texto));
        ASSERT_EQ(p.has_value(), c.tipo.has_value()) << c.texto;
        if (!p)
            continue;
        EXPECT_EQ(p->tipo, *c.tipo) << c.texto;
        EXPECT_EQ(p->alvo.toStdString(), c.alvo) << c.texto;
        EXPECT_EQ(p->portaTcp, c.porta) << c.texto;
    }
}

// The fragment is matched case-insensitively anywhere in a name, and the first installed printer
// that matches wins. With no match the default is returned; with no printers and no default the
// result is empty.
TEST(EscolheImpressora, FirstPrinterWhoseNameHoldsTheFragment)
{
    const QStringList instaladas = {QStringLiteral("Laser_Escritorio"), QStringLiteral("Zebra_Generic_Text"),
                                    QStringLiteral("generic-2")};
    const QString padrao = QStringLiteral("Laser_Escritorio");
    EXPECT_EQ(escolheImpressora(instaladas, padrao, QStringLiteral("Generic")), QStringLiteral("Zebra_Generic_Text"));
    EXPECT_EQ(escolheImpressora(instaladas, padrao, QStringLiteral("GENERIC-")), QStringLiteral("generic-2"));
    EXPECT_EQ(escolheImpressora(instaladas, padrao, QStringLiteral("Datamax")), padrao) << "none matches: the default";
    EXPECT_EQ(escolheImpressora({}, QString(), QStringLiteral("Generic")), QString()) << "no printer at all";
}

// Returns the Erro message, or "(no error)" when the action completes, so a missing failure shows
// up in the comparison.
std::string mensagemDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const Erro &e) {
        return e.mensagem().toStdString();
    }
    return "(no error)";
}

// The same opening message is expected for a refused connection, a dropped job, an absent printer
// and a rejected port string.
std::string falhaPorta(const QString &porta)
{
    return "Problemas ao abrir conexão com a porta " + porta.toStdString() + " da impressora !";
}

TEST(EnviaImpressora, SendsTheDocumentWithALineBreakOverTcp)
{
    test::ImpressoraTeste impressora;
    // The en dash and accented letters must arrive UTF-8 encoded, followed by "\r\n".
    EnviaImpressora(QStringLiteral("^XA^FDPeso: 12.5 kg – açúcar^FS^XZ"), impressora.porta());
    const auto jobs = impressora.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], QStringLiteral("^XA^FDPeso: 12.5 kg – açúcar^FS^XZ\r\n").toUtf8());
}

TEST(EnviaImpressora, BlankDocumentIsNotSent)
{
    test::ImpressoraTeste impressora;
    EnviaImpressora(QStringLiteral(" \r\n\t "), impressora.porta());
    // Does not throw even though nothing listens on the port, which shows that a blank document
    // never opens the port.
    EnviaImpressora(QStringLiteral("  "), test::ImpressoraTeste::portaSemImpressora()); // not even opened
    EXPECT_TRUE(impressora.jobs().isEmpty());
}

TEST(EnviaImpressora, SlowPrinterStillGetsTheWholeJob)
{
    // The sink is slowed by its --delay option, yet the whole job must still arrive.
    test::ImpressoraTeste impressora({QStringLiteral("--delay"), QStringLiteral("5")});
    const QString documento = QStringLiteral("^XA") + QString(3000, QLatin1Char('x')) + QStringLiteral("^XZ");
    EnviaImpressora(documento, impressora.porta());
    const auto jobs = impressora.jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    // The received bytes are compared with BytesParaPorta's encoding of the document, which is the
    // exact payload a port gets.
    EXPECT_EQ(jobs[0], BytesParaPorta(documento));
}

// A printer that refuses, drops the job or is not there: the port's message, and the sender
// knows the job did not get through.
TEST(EnviaImpressora, PrinterThatFailsGivesThePortMessage)
{
    const QString grande = QStringLiteral("^XA") + QString(200000, QLatin1Char('y')) + QStringLiteral("^XZ");
    {
        test::ImpressoraTeste recusa({QStringLiteral("--refuse")});
        // A refused connection yields the same port message as a failure to open.
        EXPECT_EQ(mensagemDe([&] { EnviaImpressora(QStringLiteral("^XA^XZ"), recusa.porta()); }), falhaPorta(recusa.porta()));
    }
    // Both documents exceed the sink's 100-byte limit: one only slightly (about 160 bytes), the
    // other by far.
    for (const QString &documento : {QStringLiteral("^XA^FD") + QString(150, QLatin1Char('z')) + QStringLiteral("^XZ"), grande}) {
        test::ImpressoraTeste interrompe({QStringLiteral("--drop-after"), QStringLiteral("100")});
        EXPECT_EQ(mensagemDe([&] { EnviaImpressora(documento, interrompe.porta()); }), falhaPorta(interrompe.porta()))
            << documento.size() << " bytes";
        const auto jobs = interrompe.jobs(1);
        ASSERT_EQ(jobs.size(), 1);
        // The sink recorded exactly the 100 bytes it read before dropping, while the sender still
        // reported failure.
        EXPECT_EQ(jobs[0].size(), 100) << "the sink kept what it read before it dropped";
    }
    const QString ausente = test::ImpressoraTeste::portaSemImpressora();
    EXPECT_EQ(mensagemDe([&] { EnviaImpressora(QStringLiteral("^XA^XZ"), ausente); }), falhaPorta(ausente));
    // A plain file path is rejected by resolve, and /dev/usb/lp97 does not exist. Neither may be
    // created by a send attempt.
    for (const QString &porta : {QStringLiteral("/tmp/etiqueta.zpl"), QStringLiteral("/dev/usb/lp97")}) {
        EXPECT_EQ(mensagemDe([&] { EnviaImpressora(QStringLiteral("^XA^XZ"), porta); }), falhaPorta(porta));
        EXPECT_FALSE(QFileInfo::exists(porta)) << "a port never creates a file";
    }
}

TEST(EnviaParaPorta, FailureTellsHowFarTheJobGot)
{
    try {
        // The absent-printer port string must resolve, otherwise dereferencing the optional would
        // be invalid.
        enviaParaPorta(*PortaImpressora::resolve(test::ImpressoraTeste::portaSemImpressora()), "^XA^XZ");
        FAIL() << "no error";
    } catch (const FalhaPorta &e) {
        EXPECT_EQ(e.etapa(), FalhaPorta::Etapa::Abertura);
        // A failure while opening reports that nothing was sent.
        EXPECT_EQ(e.bytesEnviados(), 0);
    }
    test::ImpressoraTeste interrompe({QStringLiteral("--drop-after"), QStringLiteral("10")});
    try {
        // 100000 bytes against a 10-byte limit means the connection opens and then fails, so the
        // stage reported is a later one.
        enviaParaPorta(*PortaImpressora::resolve(interrompe.porta()), QByteArray(100000, 'x'));
        FAIL() << "no error";
    } catch (const FalhaPorta &e) {
        EXPECT_NE(e.etapa(), FalhaPorta::Etapa::Abertura);
    }
}

TEST(EnviaImpressora, WritesToADevice)
{
    int mestre = -1, escravo = -1;
    char nome[128] = {};
    // openpty yields a master/slave pair; the slave's name serves as a device port that resolve
    // accepts under /dev/pts.
    ASSERT_EQ(openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    termios modo{};
    tcgetattr(escravo, &modo);
    // Raw mode on the slave stops the terminal line discipline from translating "\r" or "\n", so
    // the master reads the bytes exactly as written.
    cfmakeraw(&modo);
    tcsetattr(escravo, TCSANOW, &modo);
    EnviaImpressora(QStringLiteral("^XA^FDserial^FS^XZ"), QString::fromLatin1(nome));
    QByteArray lido;
    pollfd p{mestre, POLLIN, 0};
    // The expected reply is 20 bytes: 18 of ZPL plus "\r\n". Reading stops once 20 have arrived,
    // or after 2000 ms pass with no data.
    while (lido.size() < 20 && poll(&p, 1, 2000) > 0) {
        char buffer[256];
        const ssize_t n = read(mestre, buffer, sizeof buffer);
        if (n <= 0)
            break;
        lido.append(buffer, int(n));
    }
    close(escravo);
    close(mestre);
    EXPECT_EQ(lido, QByteArray("^XA^FDserial^FS^XZ\r\n"));
}

// Without a reachable print server a spool port fails loudly instead of losing the label.
TEST(EnviaImpressora, SpoolPortsWithoutAPrintServerFail)
{
    // Points CUPS at an address where no server answers, so every spool-type port fails at the
    // print server.
    cupsSetServer(test::ImpressoraTeste::portaSemImpressora().toLatin1().constData());
    for (const QString &porta : {QStringLiteral("GENERIC"), QStringLiteral("TSPRN"), QStringLiteral("Zebra_Linha1")})
        EXPECT_EQ(mensagemDe([&] { EnviaImpressora(QStringLiteral("^XA^XZ"), porta); }), falhaPorta(porta));
    // EnviaSpoolRaw reports failure by returning false rather than throwing.
    EXPECT_FALSE(EnviaSpoolRaw(QStringLiteral("Generic"), QStringLiteral("^XA^XZ")));
    // Restores the default server so later tests do not inherit the unreachable one.
    cupsSetServer(nullptr);
}

TEST(EnviaImpressora, SpoolPortsReachTheirPrintServerQueues)
{
    test::ServidorCupsTeste cups({QStringLiteral("Laser_Escritorio"), QStringLiteral("Zebra_Generic_Linha1"),
                                  QStringLiteral("Zebra_Linha2")});
    // The test is skipped when the local CUPS server cannot be started, and the reason is
    // reported.
    if (!cups.pronto())
        GTEST_SKIP() << cups.motivo().toStdString();
    const QByteArray raw = "application/vnd.cups-raw";
    // "generic" matches no queue by exact name, so it goes to the first printer whose name holds
    // the fragment: Zebra_Generic_Linha1, not Laser_Escritorio.
    EnviaImpressora(QStringLiteral("^XA^FDgeneric^FS^XZ"), QStringLiteral("generic"));
    // The text after the colon is the fragment, which matches Zebra_Linha2 regardless of case.
    EnviaImpressora(QStringLiteral("^XA^FDlinha 2^FS^XZ"), QStringLiteral("GENERIC:linha2"));
    EnviaImpressora(QStringLiteral("^XA^FDfila^FS^XZ"), QStringLiteral("Zebra_Linha2"));
    EnviaImpressora(QStringLiteral("Texto da etiqueta\nsegunda linha"), QStringLiteral("TSPRN"));
    // No queue name holds "Datamax", so the job must land on the default printer, expected here to
    // be Laser_Escritorio.
    EXPECT_TRUE(EnviaSpoolRaw(QStringLiteral("Datamax"), QStringLiteral("^XA^FDpadrao^FS^XZ")));
    EXPECT_EQ(mensagemDe([&] { EnviaImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("Fila_Inexistente")); }),
              falhaPorta(QStringLiteral("Fila_Inexistente")));

    const auto generica = cups.jobs(QStringLiteral("Zebra_Generic_Linha1"), 1);
    ASSERT_EQ(generica.size(), 1) << "the first printer whose name holds GENERIC";
    // Spool jobs carry the document without the "\r\n" that ports append.
    EXPECT_EQ(generica[0].dados, QByteArray("^XA^FDgeneric^FS^XZ")) << "a spool job is the document alone";
    EXPECT_EQ(generica[0].formato.toUtf8(), raw);
    const auto linha2 = cups.jobs(QStringLiteral("Zebra_Linha2"), 2);
    ASSERT_EQ(linha2.size(), 2);
    EXPECT_EQ(linha2[0].dados, QByteArray("^XA^FDlinha 2^FS^XZ"));
    // A queue addressed by its exact name receives the same bytes as a port, trailing "\r\n"
    // included, still in raw format.
    EXPECT_EQ(linha2[1].dados, QByteArray("^XA^FDfila^FS^XZ\r\n")) << "a named queue gets what a port gets";
    EXPECT_EQ(linha2[1].formato.toUtf8(), raw);
    const auto padrao = cups.jobs(QStringLiteral("Laser_Escritorio"), 2);
    ASSERT_EQ(padrao.size(), 2) << "the text job and the spool job no printer name matched";
    // The TSPRN text job goes to the default printer as text/plain, with "\r\n" appended.
    EXPECT_EQ(padrao[0].dados, QByteArray("Texto da etiqueta\nsegunda linha\r\n"));
    EXPECT_EQ(padrao[0].formato, QStringLiteral("text/plain"));
    EXPECT_EQ(padrao[1].dados, QByteArray("^XA^FDpadrao^FS^XZ"));
}

} // namespace
