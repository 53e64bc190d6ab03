// kavro-scale-probe: the technician's check of a scale and of a station's scale settings.
#include "common/dialogs.h"
#include "common/u_kavro.h"
#include "db/database.h"
#include "devices/pacote_dados.h"
#include "devices/parametrizacao_periferico.h"
#include "devices/rotina_balanca.h"
#include "devices/rotinas.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

using namespace kavro;

namespace {

const char *const descricao = R"(Reads scale messages the way a station does and prints, for each message,
  peso=<weight, three decimals> estavel=<0|1> processada=<0|1>

Online, with a station's settings from the database:
  kavro-scale-probe --db CONNINFO --estacao NAME [--empresa N] [--item ID]
opens the station's scale (serial port or network) and reads from it.

Offline, with the reader's settings given as --param NAME=VALUE (repeatable):
  PosicaoInicioPeso, TamanhoPeso, CasasDecimaisPeso, PosicaoCaracterEstabilizacao,
  CaracterPesoEstavel, UtilizaEstabilizacaoBalanca, QuantidadeVerificacoesPeso,
  UtilizaProtocoloPrt1, ProtocoloCapturaPeso, CaracterInicioString (a character code),
  TamanhoBuffer, FormaEnvioPeso, PosicaoInicioIndicadorPesagem
it reads one message per line of standard input; or the raw bytes of a network scale with
--tcp HOST:PORT (reassembled by start character and buffer size); or a serial port with
--serial PORT, cut into messages by --start and --end (character codes).
--param also overrides a station's settings online.)";

// Dialogs of a console program: everything goes to standard error; nothing is confirmed.
class DialogosConsole : public Dialogs {
public:
    void information(const QString &t) override { escreve("info", t); }
    void warning(const QString &t) override { escreve("aviso", t); }
    void error(const QString &t) override { escreve("erro", t); }
    // Prints the question without reading any answer and returns false, so a caller that asks
    // takes its "no" path.
    bool confirm(const QString &t) override { escreve("pergunta", t); return false; }
    // Like confirm, it never waits for input and always answers Cancelar.
    Resposta confirmYesNoCancel(const QString &t) override { escreve("pergunta", t); return Resposta::Cancelar; }
    void mensagemPadrao(const QString &t, int, bool) override { escreve("mensagem", t); }

private:
    static void escreve(const char *tipo, const QString &t)
    {
        // The tipo label prefixes each line, so the routines' messages stay apart from the probe's
        // output on stdout.
        std::fprintf(stderr, "%s: %s\n", tipo, qPrintable(t));
    }
};

using Definidor = std::function<bool(TBalanca &, const QString &)>;

// Builds a setter for one qint16 field of TBalanca, named by a pointer to member, from decimal
// text. Text that parses but lies outside -32768..32767, such as "40000", leaves the field as it
// was.
Definidor curto(qint16 TBalanca::*campo)
{
    return [campo](TBalanca &b, const QString &v) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n >= -32768 && n <= 32767)
            b.*campo = qint16(n);
        // main rejects the --param only when this result is false, that is, when the text is not
        // an integer.
        return ok;
    };
}

// Maps each --param name to its setter; the table is built on the first call, and lookups are
// exact and case-sensitive.
const std::map<QString, Definidor> &parametros()
{
    static const std::map<QString, Definidor> tabela{
        {QStringLiteral("PosicaoCaracterEstabilizacao"), curto(&TBalanca::PosicaoCaracterEstabilizacao)},
        {QStringLiteral("PosicaoInicioPeso"), curto(&TBalanca::PosicaoInicioPeso)},
        {QStringLiteral("TamanhoPeso"), curto(&TBalanca::TamanhoPeso)},
        {QStringLiteral("CasasDecimaisPeso"), curto(&TBalanca::CasasDecimaisPeso)},
        {QStringLiteral("UtilizaEstabilizacaoBalanca"), curto(&TBalanca::UtilizaEstabilizacaoBalanca)},
        {QStringLiteral("QuantidadeVerificacoesPeso"), curto(&TBalanca::QuantidadeVerificacoesPeso)},
        {QStringLiteral("ProtocoloCapturaPeso"), curto(&TBalanca::ProtocoloCapturaPeso)},
        {QStringLiteral("TamanhoBuffer"), curto(&TBalanca::TamanhoBuffer)},
        {QStringLiteral("FormaEnvioPeso"), curto(&TBalanca::FormaEnvioPeso)},
        {QStringLiteral("PosicaoInicioIndicadorPesagem"), curto(&TBalanca::PosicaoInicioIndicadorPesagem)},
        {QStringLiteral("CaracterPesoEstavel"),
         [](TBalanca &b, const QString &v) { b.CaracterPesoEstavel = v; return true; }},
        {QStringLiteral("UtilizaProtocoloPrt1"),
         [](TBalanca &b, const QString &v) {
             // "1", or "true" in any case, gives true; any other text, such as "yes" or "0", gives
             // false and is still accepted.
             b.UtilizaProtocoloPrt1 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
             return true;
         }},
        {QStringLiteral("CaracterInicioString"),
         [](TBalanca &b, const QString &v) {
             bool ok = false;
             // The value is a plain integer character code, and nothing checks its range.
             b.CaracterInicioString = v.toInt(&ok);
             return ok;
         }},
    };
    return tabela;
}

// Feeds the reader and prints one line per message; quits after the wanted count.
class Sonda : public QObject {
public:
    // Holds the station's settings from configura, if any, with the --param values written over
    // them.
    TBalanca balanca;
    // Counts the messages left before exit; -1 means no limit, and 0 means the wanted count has
    // been reached.
    int restantes = -1;

    void mensagem(const QString &m)
    {
        balanca.processarString(m);
        // The three values are read after processarString, so they show how the reader took this
        // message.
        std::printf("peso=%s estavel=%d processada=%d\n", qPrintable(balanca.peso().texto()), int(balanca.PesoEstavel()),
                    int(balanca.StringProcessada()));
        std::fflush(stdout);
        // With restantes 3, the third message brings it to 0 and ends the event loop; at -1 the
        // first test fails and nothing is counted.
        if (restantes > 0 && --restantes == 0)
            QCoreApplication::exit(0);
    }
    void pedacoTcp(const QByteArray &bytes)
    {
        // Stamps the time of this read on the reader before it gets the bytes.
        balanca.UltimaLeituraBalanca = QDateTime::currentDateTime();
        const QString m = balanca.geraStringLeitura(QString::fromLatin1(bytes));
        // An empty result produces no output line, so only the strings returned by
        // geraStringLeitura are printed.
        if (!m.isEmpty())
            mensagem(m);
    }
    void lePacotes(PacoteDados &pacote)
    {
        // Each packet emitted by PacoteDados is decoded as Latin-1 and printed as one message.
        connect(&pacote, &PacoteDados::pacote, this, [this](const QByteArray &m) { mensagem(QString::fromLatin1(m)); });
    }
};

// Prints the message to stderr and returns the status for main to return: 1 by default, and 2 for
// a usage error.
int falha(const QString &texto, int codigo = 1)
{
    std::fprintf(stderr, "kavro-scale-probe: %s\n", qPrintable(texto));
    return codigo;
}

QByteArray caracter(int codigo)
{
    // Turns a character code from 1 to 255 into one byte; 0, which the help calls "none", or any
    // value out of range gives an empty array. For example, 2 gives "\x02".
    return codigo > 0 && codigo < 256 ? QByteArray(1, char(codigo)) : QByteArray();
}

QString descreve(const TParametrizacaoPeriferico &r)
{
    // balancaComunicacao "I" means a network scale; any other value is described as serial.
    const QString conexao = r.balancaComunicacao == QLatin1String("I")
        ? QStringLiteral("rede %1:%2").arg(r.balancaIP).arg(r.balancaIpPorta)
        : QStringLiteral("serial %1 %2 bps").arg(r.PortaComunicacao).arg(r.BitsSegundos);
    // The first arg call fills %1 to %3, and each later arg fills the lowest marker still open, in
    // order up to %11.
    return QStringLiteral("balança %1 (rotina %2), %3, início %4 fim %5, buffer %6, peso %7+%8 com %9 decimais, "
                          "estabilidade em %10 (\"%11\")")
        .arg(r.Balanca, r.TipoRotinaBalanca, conexao)
        .arg(r.CaracterInicio)
        .arg(r.CaracterFim)
        .arg(r.TamanhoBuffer)
        .arg(r.PosicoesInicioPeso)
        .arg(r.TamanhoString)
        .arg(r.NumeroDecimais)
        .arg(r.PosicoesInicioEstab)
        .arg(r.CaracterEstab);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-scale-probe"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QString::fromUtf8(descricao));
    cl.addHelpOption();
    cl.addOptions({
        {QStringLiteral("db"), QStringLiteral("Connection to the suite's database (a libpq conninfo or URI)."),
         QStringLiteral("CONNINFO")},
        {QStringLiteral("estacao"), QStringLiteral("The station's name."), QStringLiteral("NAME")},
        {QStringLiteral("empresa"), QStringLiteral("The company (default 1)."), QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("item"), QStringLiteral("The station's scale item (default: its default scale)."),
         QStringLiteral("ID"), QStringLiteral("0")},
        {QStringLiteral("param"), QStringLiteral("A reader setting, NAME=VALUE."), QStringLiteral("NAME=VALUE")},
        {QStringLiteral("tcp"), QStringLiteral("Read raw bytes from a network scale."), QStringLiteral("HOST:PORT")},
        {QStringLiteral("serial"), QStringLiteral("Read a serial port (e.g. /dev/ttyUSB0)."), QStringLiteral("PORT")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate of --serial (default 9600)."), QStringLiteral("N"),
         QStringLiteral("9600")},
        {QStringLiteral("start"), QStringLiteral("Start character code of --serial messages (0 = none)."),
         QStringLiteral("CODE"), QStringLiteral("0")},
        {QStringLiteral("end"), QStringLiteral("End character code of --serial messages (0 = none)."), QStringLiteral("CODE"),
         QStringLiteral("0")},
        {QStringLiteral("count"), QStringLiteral("Stop after N messages."), QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("timeout"), QStringLiteral("Give up after SECONDS (exit status 1)."), QStringLiteral("SECONDS"),
         QStringLiteral("0")},
        {QStringLiteral("nome-estacao"), QStringLiteral("Print this workstation's station name and exit.")},
    });
    // Exits on its own for --help or an unknown option.
    cl.process(app);

    // Answered before any other option is looked at.
    if (cl.isSet(QStringLiteral("nome-estacao"))) {
        std::printf("%s\n", qPrintable(NomeEstacao()));
        return 0;
    }

    Sonda sonda;
    // A missing, non-numeric or non-positive count becomes -1, which means no limit.
    sonda.restantes = cl.value(QStringLiteral("count")).toInt() > 0 ? cl.value(QStringLiteral("count")).toInt() : -1;
    DialogosConsole dialogos;
    std::unique_ptr<db::Database> banco;
    TParametrizacaoPeriferico parametrosEstacao;
    // Giving --db alone selects the station mode, and --estacao is then required.
    const bool online = cl.isSet(QStringLiteral("db"));
    if (online) {
        if (!cl.isSet(QStringLiteral("estacao")))
            return falha(QStringLiteral("--db needs --estacao NAME"), 2);
        // A failure to connect or to read the settings ends with status 1 and the exception's
        // text.
        try {
            banco = db::Database::conectar(cl.value(QStringLiteral("db")));
            // Text that is not a number for --empresa or --item becomes 0, which is also the
            // default of --item.
            parametrosEstacao = LeParametrizacaoPeriferico(*banco, cl.value(QStringLiteral("empresa")).toInt(),
                                                           cl.value(QStringLiteral("estacao")),
                                                           cl.value(QStringLiteral("item")).toInt());
        } catch (const std::exception &e) {
            return falha(QString::fromUtf8(e.what()));
        }
        if (!parametrosEstacao.Parametrizado)
            return falha(QStringLiteral("the station \"%1\" has no scale settings for company %2")
                             .arg(cl.value(QStringLiteral("estacao")), cl.value(QStringLiteral("empresa"))));
        std::fprintf(stderr, "%s\n", qPrintable(descreve(parametrosEstacao)));
        if (parametrosEstacao.TipoRotinaBalanca != QLatin1String("G"))
            std::fprintf(stderr, "aviso: the station reads this model with its own routine; shown here as the generic "
                                 "reader reads it\n");
        // Applying the station's settings before the --param loop lets --param override them.
        sonda.balanca.configura(parametrosEstacao);
    }
    for (const QString &p : cl.values(QStringLiteral("param"))) {
        // The name is the text before the first "=", trimmed. The value is everything after it, so
        // "CaracterPesoEstavel=a=b" sets "a=b".
        const QString nome = p.section(QLatin1Char('='), 0, 0).trimmed();
        const auto definidor = parametros().find(nome);
        // An unknown name, a missing "=" or a value the setter refuses each end the program with
        // status 2.
        if (definidor == parametros().end() || !p.contains(QLatin1Char('='))
            || !definidor->second(sonda.balanca, p.section(QLatin1Char('='), 1)))
            return falha(QStringLiteral("not a reader setting: \"%1\" (see --help)").arg(p), 2);
    }

    const int segundos = cl.value(QStringLiteral("timeout")).toInt();
    // The timer fires only inside app.exec, so it covers the event-loop modes and not the
    // standard-input loop, which returns first.
    if (segundos > 0)
        QTimer::singleShot(segundos * 1000, &app, [] {
            std::fprintf(stderr, "kavro-scale-probe: timed out\n");
            QCoreApplication::exit(1);
        });

    QTcpSocket cliente;
    QSerialPort porta;
    PacoteDados pacote;
    // Each readyRead hands all the bytes received so far to pedacoTcp as one chunk.
    QObject::connect(&cliente, &QTcpSocket::readyRead, &sonda, [&] { sonda.pedacoTcp(cliente.readAll()); });
    // A connection closed by the scale ends the event loop with status 1.
    QObject::connect(&cliente, &QTcpSocket::disconnected, &app, [] {
        std::fprintf(stderr, "kavro-scale-probe: the scale closed the connection\n");
        QCoreApplication::exit(1);
    });
    sonda.lePacotes(pacote);

    if (online) {
        if (parametrosEstacao.balancaComunicacao == QLatin1String("I")) {
            // The result of AbreBalanca is not checked here; VerificaConexaoBalanca decides
            // whether to go on.
            AbreBalanca(cliente, parametrosEstacao, dialogos);
            if (!VerificaConexaoBalanca(cliente, parametrosEstacao, dialogos))
                return 1;
        } else {
            if (!AbreBalanca(porta, parametrosEstacao, dialogos))
                return falha(QStringLiteral("the scale's serial port did not open"));
            // The station's start and end codes delimit the messages, and 0 means no delimiter.
            pacote.defineDelimitadores(caracter(parametrosEstacao.CaracterInicio), caracter(parametrosEstacao.CaracterFim));
            pacote.conecta(&porta);
        }
    } else if (cl.isSet(QStringLiteral("tcp"))) {
        const QString alvo = cl.value(QStringLiteral("tcp"));
        const int doisPontos = alvo.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const quint16 p = quint16(alvo.mid(doisPontos + 1).toUInt(&ok));
        if (doisPontos <= 0 || !ok)
            return falha(QStringLiteral("--tcp takes HOST:PORT"), 2);
        cliente.connectToHost(alvo.left(doisPontos), p);
        // Waits at most 5 seconds for the connection.
        if (!cliente.waitForConnected(5000))
            return falha(QStringLiteral("cannot connect to %1: %2").arg(alvo, cliente.errorString()));
    } else if (cl.isSet(QStringLiteral("serial"))) {
        // The given name goes through localPortaSerial before it is used.
        porta.setPortName(localPortaSerial(cl.value(QStringLiteral("serial"))));
        porta.setBaudRate(cl.value(QStringLiteral("baud")).toInt());
        if (!porta.open(QIODevice::ReadWrite))
            return falha(QStringLiteral("cannot open %1: %2").arg(porta.portName(), porta.errorString()));
        // Drops any bytes already buffered, so the first message is cut from fresh data.
        porta.clear();
        pacote.defineDelimitadores(caracter(cl.value(QStringLiteral("start")).toInt()),
                                   caracter(cl.value(QStringLiteral("end")).toInt()));
        pacote.conecta(&porta);
    } else {
        QTextStream entrada(stdin);
        QString linha;
        // Treats each line as one message, until end of input or until the count is used up. It
        // returns 0 without ever entering the event loop.
        while (sonda.restantes != 0 && entrada.readLineInto(&linha)) {
            sonda.mensagem(linha);
            if (sonda.restantes == 0)
                break;
        }
        return 0;
    }
    const int resultado = app.exec();
    // Cuts the socket's signal connections, so destroying it on return cannot run the disconnected
    // handler.
    cliente.disconnect();
    return resultado;
}
