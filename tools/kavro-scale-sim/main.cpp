// kavro-scale-sim: a scale for the demo, the tests and the plant technician's bench.
#include "balanca_simulada.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace kavro::sim;

namespace {

// --help shows this text; the parser lists the options added below after it.
const char *const descricao = R"(A scale that sends its display as real frames, over TCP (listening on a loopback port)
or over a pseudo-terminal that a station opens as its serial port.

Frames (each followed by CR LF):
  fixed      STX, weight field of 7 (" 12.345"), blank, stability character, ETX
  numbered   STX, weighing number of 4 digits, blank, weight field, blank, stability, ETX
  bracketed  "[012.345]" stable, "[U012.345]" moving

Station parameters that read them (positions over TCP, where the start character is not part
of the message; add 1 over a serial port):
  fixed      start 2, end 3, buffer size 10, weight at 1 size 7, 3 decimals, stability at 9
  numbered   start 2, end 3, buffer size 15, weighing number at 1, weight size 7, 3 decimals
  bracketed  start 91 ("["), end 93 ("]"), buffer size 8, capture protocol 2

Readings: WEIGHT (stable), WEIGHTu (moving), with xN to repeat: "0x5,12.345ux3,12.345x10".
Each item is one weighing (numbered frames count them). After the script the last reading is
sent on (or the script starts over with --loop). With --interactive, type readings (and q to
quit) on standard input.

On start it prints "tcp ADDRESS:PORT" and/or "pty PATH", one per line.)";

// Every error here exits with status 2.
int falha(const QString &texto)
{
    std::fprintf(stderr, "kavro-scale-sim: %s\n", qPrintable(texto));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-scale-sim"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QString::fromUtf8(descricao));
    cl.addHelpOption();
    cl.addOptions({
        {QStringLiteral("tcp"), QStringLiteral("Listen for stations on PORT (0 = a free one)."), QStringLiteral("PORT")},
        {QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("ADDRESS"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("pty"), QStringLiteral("Send over a new pseudo-terminal and print its path.")},
        {QStringLiteral("format"), QStringLiteral("fixed, numbered or bracketed (default fixed)."), QStringLiteral("FORMAT"),
         QStringLiteral("fixed")},
        {QStringLiteral("weights"), QStringLiteral("The script of readings."), QStringLiteral("LIST")},
        {QStringLiteral("script"), QStringLiteral("The script of readings from a file (# starts a comment)."),
         QStringLiteral("FILE")},
        {QStringLiteral("interactive"), QStringLiteral("Take the readings from standard input.")},
        {QStringLiteral("rate"), QStringLiteral("Frames per second (default 10)."), QStringLiteral("HZ"), QStringLiteral("10")},
        {QStringLiteral("loop"), QStringLiteral("Start the script over at its end.")},
        {QStringLiteral("once"), QStringLiteral("Exit at the end of the script.")},
        {QStringLiteral("decimals"), QStringLiteral("Decimals of the weight field, 0 to 3 (default 3)."), QStringLiteral("N"),
         QStringLiteral("3")},
        {QStringLiteral("stable-char"), QStringLiteral("Stability character of a stable reading (default E)."),
         QStringLiteral("C"), QStringLiteral("E")},
        {QStringLiteral("moving-char"), QStringLiteral("Stability character of a moving reading (default O)."),
         QStringLiteral("C"), QStringLiteral("O")},
        {QStringLiteral("split"), QStringLiteral("Noise: send each frame in chunks of at most N bytes."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("garbage"), QStringLiteral("Noise: chance (0 to 1) of garbage bytes before a frame."),
         QStringLiteral("P"), QStringLiteral("0")},
        {QStringLiteral("unstable"), QStringLiteral("Noise: N moving readings around each new non-zero weight before it settles."),
         QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the noise (default 1)."), QStringLiteral("N"), QStringLiteral("1")},
    });
    // Exits on its own for --help or an unknown option.
    cl.process(app);

    OpcoesQuadro quadro;
    // Only the exact lowercase names fixed, numbered and bracketed are accepted.
    const auto formato = formatoDoNome(cl.value(QStringLiteral("format")));
    if (!formato)
        return falha(QStringLiteral("unknown format \"%1\" (fixed, numbered or bracketed)").arg(cl.value(QStringLiteral("format"))));
    quadro.formato = *formato;
    bool ok = false;
    quadro.decimais = cl.value(QStringLiteral("decimals")).toInt(&ok);
    if (!ok || quadro.decimais < 0 || quadro.decimais > 3)
        return falha(QStringLiteral("--decimals takes 0 to 3"));
    const QString estavel = cl.value(QStringLiteral("stable-char")), oscilando = cl.value(QStringLiteral("moving-char"));
    // Each stability character must be one character with a code of at most 126, so it fits the
    // single byte a frame carries; "É", for example, is rejected.
    if (estavel.size() != 1 || oscilando.size() != 1 || estavel[0].unicode() > 126 || oscilando[0].unicode() > 126)
        return falha(QStringLiteral("stability characters are single ASCII characters"));
    quadro.estavel = char(estavel[0].unicode());
    quadro.oscilando = char(oscilando[0].unicode());

    Ruido ruido;
    // The noise values are not checked, and text that fails to parse becomes 0, which turns that
    // kind of noise off.
    ruido.pedaco = cl.value(QStringLiteral("split")).toInt();
    ruido.lixo = cl.value(QStringLiteral("garbage")).toDouble();
    ruido.instaveis = cl.value(QStringLiteral("unstable")).toInt();
    // ok is reused here for the rate check.
    const double taxa = cl.value(QStringLiteral("rate")).toDouble(&ok);
    if (!ok || taxa <= 0 || taxa > 1000)
        return falha(QStringLiteral("--rate takes 0 to 1000 frames per second"));

    // A seed that does not parse becomes 0; the same seed repeats the same noise.
    BalancaSimulada balanca(quadro, ruido, cl.value(QStringLiteral("seed")).toUInt());
    QObject::connect(&balanca, &BalancaSimulada::terminou, &app, &QCoreApplication::quit);

    // In interactive mode, --weights, --script, --loop and --once are not read.
    if (cl.isSet(QStringLiteral("interactive"))) {
        balanca.leEntradaPadrao();
    } else {
        QString roteiro = cl.value(QStringLiteral("weights"));
        // A script file takes the place of --weights when both are given.
        if (cl.isSet(QStringLiteral("script"))) {
            QFile arquivo(cl.value(QStringLiteral("script")));
            if (!arquivo.open(QIODevice::ReadOnly))
                return falha(QStringLiteral("cannot read %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
            roteiro = QString::fromUtf8(arquivo.readAll());
        }
        // A file holding only comments is not empty at this point, so leRoteiro is the one that
        // rejects it as an empty sequence.
        if (roteiro.isEmpty())
            return falha(QStringLiteral("give --weights, --script or --interactive (see --help)"));
        QString erro;
        const auto passos = leRoteiro(roteiro, &erro);
        if (!passos)
            return falha(erro);
        // --loop restarts the script at its end, and --once emits terminou, which quits the
        // application.
        balanca.defineRoteiro(*passos, cl.isSet(QStringLiteral("loop")), cl.isSet(QStringLiteral("once")));
    }

    // At least one output is required, and both may be given together.
    if (!cl.isSet(QStringLiteral("tcp")) && !cl.isSet(QStringLiteral("pty")))
        return falha(QStringLiteral("give --tcp PORT and/or --pty"));
    if (cl.isSet(QStringLiteral("tcp"))) {
        QString erro;
        // escutaTcp returns 0 on failure; on success it returns the real port, which differs from
        // the request when 0 was asked for.
        const quint16 porta = balanca.escutaTcp(cl.value(QStringLiteral("bind")), quint16(cl.value(QStringLiteral("tcp")).toUInt()), &erro);
        if (porta == 0)
            return falha(QStringLiteral("cannot listen on %1:%2: %3")
                             .arg(cl.value(QStringLiteral("bind")), cl.value(QStringLiteral("tcp")), erro));
        std::printf("tcp %s:%u\n", qPrintable(cl.value(QStringLiteral("bind"))), porta);
    }
    if (cl.isSet(QStringLiteral("pty"))) {
        QString erro;
        const QString caminho = balanca.abrePseudoTerminal(&erro);
        if (caminho.isEmpty())
            return falha(QStringLiteral("cannot create a pseudo-terminal: %1").arg(erro));
        std::printf("pty %s\n", qPrintable(caminho));
    }
    // Flushing lets a parent reading stdout through a pipe see these lines before the event loop
    // starts.
    std::fflush(stdout);

    // Over TCP alone the script waits for its first station, so no reading is lost.
    balanca.inicia(taxa, cl.isSet(QStringLiteral("tcp")) && !cl.isSet(QStringLiteral("pty")));
    // Runs until terminou, which comes from --once at the script's end or from a "q" typed
    // interactively.
    return app.exec();
}
