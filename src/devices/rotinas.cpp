/*
 * Opens, probes and closes the station's scale and barcode reader connections. Device parameters
 * become a ConfiguracaoSerial through configuracaoBalanca or configuracaoLeitor and are applied
 * with aplicaConfiguracao; without parameters the port's settings come from PORT.INI, which
 * FechaDispositivo rewrites each time it closes an open serial port. AbreBalanca and AbreLeitor
 * close the connection before configuring it again, and a TCP scale is only started there and
 * checked later with VerificaConexaoBalanca. DetectaPortaSerialBalanca probes ports with
 * TestaPortaSerial and records a newly found scale port in the database.
 */
#include "devices/rotinas.h"

#include "common/dialogs.h"
#include "db/query.h"
#include "devices/pacote_dados.h"
#include "devices/parametrizacao_periferico.h"

#include <QCollator>
#include <QDir>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>

namespace kavro {

namespace {

const QString textoDispositivoDesconhecido =
    QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!");

// Builds the warning shown when a configured port or network address cannot be used; shared by the
// serial and TCP paths.
QString portaIndisponivel(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"") + porta
        + QStringLiteral("\" não existe ou está indisponível.");
}

// Formats the network endpoint as host, a colon, then the port number, for warnings.
QString enderecoRede(const QString &host, quint16 porta)
{
    return host + QLatin1Char(':') + QString::number(porta);
}

// Gives the rate back only when it is in the accepted list; nullopt makes aplicaConfiguracao leave
// the port's current baud rate in place.
std::optional<qint32> velocidadeAceita(int bits, std::initializer_list<qint32> aceitas)
{
    if (std::find(aceitas.begin(), aceitas.end(), bits) != aceitas.end())
        return bits;
    return std::nullopt;
}

// QSerialPort::DataBits values equal their bit counts (Data5 is 5 up to Data8 is 8), so a count
// from 5 to 8 converts directly; anything else is nullopt and keeps the port's own setting.
std::optional<QSerialPort::DataBits> bitsDadosSerial(int bits)
{
    if (bits >= 5 && bits <= 8)
        return QSerialPort::DataBits(bits);
    return std::nullopt;
}

bool abrePorta(QSerialPort &porta)
{
    // A port that fails to open is reported only as false; callers that show warnings do so before
    // reaching here.
    if (!porta.open(QIODevice::ReadWrite))
        return false;
    // Discards whatever the driver buffered before this open, so the first read sees only new
    // data.
    porta.clear();
    return true;
}

bool abreBalancaSerial(QSerialPort &porta, const TParametrizacaoPeriferico &r, Dialogs &dialogs)
{
    // With parameters, the name and settings come from r; without them, from PORT.INI, which the
    // preceding FechaDispositivo rewrote if the port was open.
    if (r.Parametrizado) {
        porta.setPortName(localPortaSerial(r.PortaComunicacao));
        aplicaConfiguracao(porta, configuracaoBalanca(r));
    } else {
        CarregaConfiguracaoPorta(porta);
    }
    // A blank configured name gives false with no warning; only a named port that cannot be opened
    // is reported.
    if (r.PortaComunicacao.trimmed().isEmpty())
        return false;
    if (!PortaSerialExiste(r.PortaComunicacao)) {
        dialogs.warning(portaIndisponivel(r.PortaComunicacao));
        return false;
    }
    return abrePorta(porta);
}

bool abreBalancaRede(QTcpSocket &cliente, const TParametrizacaoPeriferico &r, Dialogs &dialogs)
{
    // A scale's network adapter often takes one client at a time: give it a moment to let the
    // previous connection go.
    QThread::msleep(250);
    cliente.connectToHost(r.balancaIP, r.balancaIpPorta);
    if (cliente.state() == QAbstractSocket::UnconnectedState)
        dialogs.warning(QStringLiteral("Não foi possível abrir a porta de comunicação \"")
                        + enderecoRede(r.balancaIP, r.balancaIpPorta) + QStringLiteral("\"\n") + cliente.errorString());
    return false;
}

} // namespace

QString SomenteNumeros(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

double TextoParaNumero(const QString &texto, double padrao, QChar separadorDecimal)
{
    if (separadorDecimal != QLatin1Char(','))
        return padrao;
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = t.toDouble(&ok);
    return ok ? valor : padrao;
}

QString PastaConfiguracao()
{
    // When the platform reports no writable configuration location, the temporary folder is used
    // instead.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString pasta = base + QStringLiteral("/kavro-pcp/");
    // mkpath does nothing when the folder already exists; its result is not checked, so a folder
    // that cannot be made still returns the path.
    QDir().mkpath(pasta);
    return pasta;
}

QString localPortaSerial(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.startsWith(QLatin1Char('/')))
        return n;
    // Example: "com3" matches case-insensitively and maps to "/dev/ttyS2"; "COM0" does not match
    // and becomes "/dev/COM0".
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto m = com.match(n); m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    // An empty name stays empty, which PortaSerialExiste treats as no port.
    if (n.isEmpty())
        return n;
    return QStringLiteral("/dev/") + n;
}

QSerialPort::StopBits bitsParadaSerial(double bitsParada)
{
    // Only exactly 1 and 1.5 are recognised; every other value, 0 included, selects two stop bits.
    if (bitsParada == 1)
        return QSerialPort::OneStop;
    if (bitsParada == 1.5)
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::TwoStop;
}

QSerialPort::Parity paridadeSerial(TParidadePeriferico paridade)
{
    switch (paridade) {
    case TParidadePeriferico::ppPar: return QSerialPort::EvenParity;
    case TParidadePeriferico::ppImpar: return QSerialPort::OddParity;
    case TParidadePeriferico::ppMarca: return QSerialPort::MarkParity;
    case TParidadePeriferico::ppEspaco: return QSerialPort::SpaceParity;
    // Any value outside the four named parities also falls through to no parity.
    case TParidadePeriferico::ppNenhum: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl controleFluxoSerial(TControleFluxo controle)
{
    switch (controle) {
    case TControleFluxo::cfHardware: return QSerialPort::HardwareControl;
    case TControleFluxo::cfSoftware: return QSerialPort::SoftwareControl;
    // Any value outside hardware and software control falls through to no flow control.
    case TControleFluxo::cfNenhum: break;
    }
    return QSerialPort::NoFlowControl;
}

ConfiguracaoSerial configuracaoBalanca(const TParametrizacaoPeriferico &r)
{
    ConfiguracaoSerial c;
    c.velocidade = velocidadeAceita(r.BitsSegundos, {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
                                                     57600, 115200, 128000, 256000});
    c.bitsDados = bitsDadosSerial(r.BitsDados);
    c.bitsParada = bitsParadaSerial(r.BitsParada);
    c.paridade = paridadeSerial(r.Paridade);
    c.controleFluxo = controleFluxoSerial(r.ControleFluxo);
    return c;
}

ConfiguracaoSerial configuracaoLeitor(const TParametrizacaoPeriferico &r)
{
    ConfiguracaoSerial c;
    c.velocidade = velocidadeAceita(r.BitsSegundosLeitor, {2400, 4800, 9600, 14400, 19200, 38400});
    c.bitsDados = bitsDadosSerial(r.BitsDadosLeitor);
    c.bitsParada = bitsParadaSerial(r.BitsParadaLeitor);
    c.paridade = paridadeSerial(r.ParidadeLeitor);
    c.controleFluxo = controleFluxoSerial(r.ControleFluxoLeitor);
    return c;
}

void aplicaConfiguracao(QSerialPort &porta, const ConfiguracaoSerial &c)
{
    if (c.velocidade)
        porta.setBaudRate(*c.velocidade);
    if (c.bitsDados)
        porta.setDataBits(*c.bitsDados);
    // Linux terminals know one or two stop bits; with two set, a UART sends one and a half
    // for 5 data bits, the only size where 1.5 exists.
    porta.setStopBits(c.bitsParada == QSerialPort::OneAndHalfStop ? QSerialPort::TwoStop : c.bitsParada);
    porta.setParity(c.paridade);
    porta.setFlowControl(c.controleFluxo);
}

bool GravaConfiguracaoPorta(const QSerialPort &porta, const QString &pasta, const QString &arquivo)
{
    // A given folder gets a "/" appended; PastaConfiguracao already ends with one.
    QSettings ini((pasta.isEmpty() ? PastaConfiguracao() : pasta + QLatin1Char('/')) + arquivo, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Porta"));
    // The name is stored resolved, so "COM1" is written as "/dev/ttyS0".
    ini.setValue(QStringLiteral("Nome"), localPortaSerial(porta.portName()));
    ini.setValue(QStringLiteral("BitsSegundos"), porta.baudRate());
    ini.setValue(QStringLiteral("BitsDados"), int(porta.dataBits()));
    ini.setValue(QStringLiteral("BitsParada"), int(porta.stopBits()));
    ini.setValue(QStringLiteral("Paridade"), int(porta.parity()));
    ini.setValue(QStringLiteral("ControleFluxo"), int(porta.flowControl()));
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void CarregaConfiguracaoPorta(QSerialPort &porta, const QString &pasta, const QString &arquivo)
{
    // Each key is applied only when present, so a missing entry leaves the port's current value.
    QSettings ini((pasta.isEmpty() ? PastaConfiguracao() : pasta + QLatin1Char('/')) + arquivo, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Porta"));
    if (ini.contains(QStringLiteral("Nome")))
        porta.setPortName(ini.value(QStringLiteral("Nome")).toString());
    if (ini.contains(QStringLiteral("BitsSegundos")))
        porta.setBaudRate(ini.value(QStringLiteral("BitsSegundos")).toInt());
    // A missing BitsDados reads as 0, which bitsDadosSerial rejects, keeping the port's data bits.
    if (const auto dados = bitsDadosSerial(ini.value(QStringLiteral("BitsDados"), 0).toInt()))
        porta.setDataBits(*dados);
    if (ini.contains(QStringLiteral("BitsParada")))
        porta.setStopBits(QSerialPort::StopBits(ini.value(QStringLiteral("BitsParada")).toInt()));
    if (ini.contains(QStringLiteral("Paridade")))
        porta.setParity(QSerialPort::Parity(ini.value(QStringLiteral("Paridade")).toInt()));
    if (ini.contains(QStringLiteral("ControleFluxo")))
        porta.setFlowControl(QSerialPort::FlowControl(ini.value(QStringLiteral("ControleFluxo")).toInt()));
}

bool AbreBalanca(QIODevice &conexao, const TParametrizacaoPeriferico &r, Dialogs &dialogs)
{
    // Called for its side effect of creating the settings folder before FechaDispositivo writes
    // PORT.INI into it.
    PastaConfiguracao();
    // Closing first means an already open serial port stores its settings and an existing TCP
    // connection is aborted before reconfiguration.
    FechaDispositivo(conexao);
    if (auto *serial = qobject_cast<QSerialPort *>(&conexao))
        return abreBalancaSerial(*serial, r, dialogs);
    if (auto *cliente = qobject_cast<QTcpSocket *>(&conexao))
        return abreBalancaRede(*cliente, r, dialogs);
    dialogs.warning(textoDispositivoDesconhecido);
    return false;
}

bool VerificaConexaoBalanca(QTcpSocket &cliente, const TParametrizacaoPeriferico &r, Dialogs &dialogs)
{
    // Returns at once when already connected; otherwise blocks the caller for up to 600 ms.
    if (cliente.state() == QAbstractSocket::ConnectedState || cliente.waitForConnected(600))
        return true;
    dialogs.warning(portaIndisponivel(enderecoRede(r.balancaIP, r.balancaIpPorta)));
    return false;
}

bool AbreLeitor(QIODevice &conexao, PacoteDados &pacote, const TParametrizacaoPeriferico &r, Dialogs &dialogs)
{
    // Only a serial port is accepted; the type is checked before the folder is made or anything is
    // closed.
    auto *porta = qobject_cast<QSerialPort *>(&conexao);
    if (!porta) {
        dialogs.warning(textoDispositivoDesconhecido);
        return false;
    }
    PastaConfiguracao();
    FechaDispositivo(*porta);
    QString nome;
    if (r.Parametrizado) {
        nome = r.PortaComunicacaoLeitor;
        porta->setPortName(localPortaSerial(nome));
        aplicaConfiguracao(*porta, configuracaoLeitor(r));
    } else {
        CarregaConfiguracaoPorta(*porta);
        // Without parameters, the name to check is the one loaded from PORT.INI.
        nome = porta->portName();
    }
    if (!PortaSerialExiste(nome)) {
        dialogs.warning(QStringLiteral("Leitor Serial parametrizado \"") + nome
                        + QStringLiteral("\" não existe ou está indisponível."));
        return false;
    }
    // The framing is set and attached before the port opens, so the first bytes are already
    // delimited.
    pacote.defineDelimitadores(r.StringInicioLeitor.toLatin1(), r.StringFimLeitor.toLatin1());
    pacote.conecta(porta);
    return abrePorta(*porta);
}

void FechaDispositivo(QIODevice &conexao)
{
    if (auto *serial = qobject_cast<QSerialPort *>(&conexao)) {
        // A closed serial port is left as is and PORT.INI is not rewritten.
        if (!serial->isOpen())
            return;
        GravaConfiguracaoPorta(*serial); // a failure to store still closes the port
        serial->clear();
        serial->close();
    } else if (auto *cliente = qobject_cast<QTcpSocket *>(&conexao)) {
        // abort drops the connection immediately, without waiting for pending data to be sent.
        if (cliente->state() != QAbstractSocket::UnconnectedState)
            cliente->abort();
    }
}

bool PortaSerialExiste(const QString &nome)
{
    const QString local = localPortaSerial(nome);
    if (local.isEmpty())
        return false;
    // Opens a temporary port and closes it again, so the check leaves no port open behind it.
    QSerialPort porta;
    porta.setPortName(local);
    if (!porta.open(QIODevice::ReadWrite))
        return false;
    porta.close();
    return true;
}

QString TestaPortaSerial(QSerialPort &porta, const QString &nome)
{
    // Any previous port is closed first, because the same object is reused for each name tried.
    porta.close();
    porta.setPortName(localPortaSerial(nome));
    if (!porta.open(QIODevice::ReadWrite))
        return {};
    QByteArray lido;
    // Up to 31 rounds, waiting 4 ms only when nothing is buffered and reading at most 1024 bytes,
    // stopping at the first non-empty read; the port is left open afterwards.
    for (int i = 0; i < 31 && lido.isEmpty(); ++i) {
        if (porta.bytesAvailable() == 0)
            porta.waitForReadyRead(4);
        lido = porta.read(1024);
    }
    // Latin-1 turns each received byte into one character, so binary scale data is never rejected.
    return QString::fromLatin1(lido);
}

QStringList PortasSeriaisDaEstacao()
{
    QStringList portas;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        portas << info.systemLocation();
    QCollator ordem;
    // Numeric collation puts "/dev/ttyS2" before "/dev/ttyS10"; the cut to 20 is taken after
    // sorting.
    ordem.setNumericMode(true);
    std::sort(portas.begin(), portas.end(), ordem);
    return portas.mid(0, 20);
}

void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico &r, QSerialPort &porta, db::Database &db,
                               Dialogs &dialogs, const QStringList &candidatas)
{
    if (r.detectar_porta_serial != 1)
        return;
    const QString atual = porta.portName();
    // When the current name already delivers data, the search stops there and nothing is stored.
    if (!atual.isEmpty() && !TestaPortaSerial(porta, atual).isEmpty())
        return;
    for (const QString &candidata : candidatas) {
        if (TestaPortaSerial(porta, candidata).isEmpty())
            continue;
        // Both names are resolved before comparison, so "COM1" and "/dev/ttyS0" count as the same
        // port and are not stored again.
        if (!mesmaPorta(localPortaSerial(candidata), localPortaSerial(r.PortaComunicacao)))
            GravaPortaSerialBalanca(db, r, candidata);
        return;
    }
    // Reached only when no candidate sent any data within its probe.
    dialogs.warning(QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada "
                                   "na Estação de Trabalho!!"));
}

void GravaPortaSerialBalanca(db::Database &db, const TParametrizacaoPeriferico &r, const QString &nome)
{
    // A blank name is ignored; any other is stored as given, not resolved to a device path.
    if (nome.trimmed().isEmpty())
        return;
    db::Query q(db, QStringLiteral("SELECT kavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca("
                                   ":p_id_parametro_balanca_item, :p_porta)"));
    q.bind(QStringLiteral("p_id_parametro_balanca_item"), r.id_parametro_balanca_item);
    q.bind(QStringLiteral("p_porta"), nome);
    q.exec();
}

} // namespace kavro
