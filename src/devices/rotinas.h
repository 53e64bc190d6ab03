#pragma once

// The station's device routines: open, probe and close the serial ports and the TCP
// connection of a network scale, and the small text helpers of the device code. Every
// failure is told through Dialogs and ends with false; only database errors propagate.

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;
class QTcpSocket;

namespace kavro {

namespace db {
class Database;
}
class Dialogs;
class PacoteDados;
struct TParametrizacaoPeriferico;
enum class TParidadePeriferico;
enum class TControleFluxo;

// The digits 0 to 9 of the text, in order.
QString SomenteNumeros(const QString &texto);
// A number written with a decimal comma ("1.234,5"): with the comma as the process's
// decimal separator every "." is dropped and the text converted; with any other separator
// nothing is converted. A skipped or failed conversion gives padrao.
double TextoParaNumero(const QString &texto, double padrao, QChar separadorDecimal = QLatin1Char(','));

// The folder of the module's local settings (PORT.INI): kavro-pcp/ in the user's XDG
// configuration folder, created when missing; ends with "/".
QString PastaConfiguracao();
inline constexpr const char *ArquivoConfiguracaoPorta = "PORT.INI";

// Where a port name points: a path stays as it is ("/dev/ttyUSB0", "/dev/pts/3"); "COMn"
// is the n-th on-board port "/dev/ttyS<n-1>"; any other name is a device under /dev.
QString localPortaSerial(const QString &nome);

// Serial settings taken from the device parameters; an absent value leaves the port's own.
struct ConfiguracaoSerial {
    std::optional<qint32> velocidade;
    std::optional<QSerialPort::DataBits> bitsDados;
    QSerialPort::StopBits bitsParada = QSerialPort::OneStop;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::FlowControl controleFluxo = QSerialPort::NoFlowControl;
};
// The scale accepts 15 baud rates (110 to 256000), a reader 6 (2400 to 38400).
ConfiguracaoSerial configuracaoBalanca(const TParametrizacaoPeriferico &r);
ConfiguracaoSerial configuracaoLeitor(const TParametrizacaoPeriferico &r);
QSerialPort::StopBits bitsParadaSerial(double bitsParada);
QSerialPort::Parity paridadeSerial(TParidadePeriferico paridade);
QSerialPort::FlowControl controleFluxoSerial(TControleFluxo controle);
void aplicaConfiguracao(QSerialPort &porta, const ConfiguracaoSerial &c);

// Store and load a port's name and settings in an INI file (folder empty = PastaConfiguracao).
bool GravaConfiguracaoPorta(const QSerialPort &porta, const QString &pasta = {},
                            const QString &arquivo = QLatin1String(ArquivoConfiguracaoPorta));
void CarregaConfiguracaoPorta(QSerialPort &porta, const QString &pasta = {},
                              const QString &arquivo = QLatin1String(ArquivoConfiguracaoPorta));

// Configures and opens the scale connection, a QSerialPort or a QTcpSocket. A TCP connection
// is only started: the result is false and the caller asks VerificaConexaoBalanca.
bool AbreBalanca(QIODevice &conexao, const TParametrizacaoPeriferico &r, Dialogs &dialogs);
// Waits up to 600 ms for the network scale's connection that AbreBalanca started with r.
bool VerificaConexaoBalanca(QTcpSocket &cliente, const TParametrizacaoPeriferico &r, Dialogs &dialogs);
// Configures and opens barcode reader 1 and attaches the message framing to it.
bool AbreLeitor(QIODevice &porta, PacoteDados &pacote, const TParametrizacaoPeriferico &r, Dialogs &dialogs);
// Closes a serial port (storing its settings in PORT.INI first) or a TCP connection.
void FechaDispositivo(QIODevice &conexao);

// Whether the port can be opened for reading and writing, exclusively.
bool PortaSerialExiste(const QString &nome);
// Opens the port under that name and returns what arrives within about 124 ms (31 x 4 ms).
QString TestaPortaSerial(QSerialPort &porta, const QString &nome);
// The machine's serial ports, in the order the scale is looked for (at most 20).
QStringList PortasSeriaisDaEstacao();
// With detectar_porta_serial 1: probes the port's current name, then the candidates in order;
// the port stays open where data arrived, and a port found other than the configured one is
// stored for the scale item.
void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico &r, QSerialPort &porta, db::Database &db,
                               Dialogs &dialogs, const QStringList &candidatas = PortasSeriaisDaEstacao());
void GravaPortaSerialBalanca(db::Database &db, const TParametrizacaoPeriferico &r, const QString &nome);

} // namespace kavro
