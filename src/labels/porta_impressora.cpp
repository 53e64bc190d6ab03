/*
 * Turns a port text into a printer destination and sends raw bytes to it. resolve classifies the
 * text as a CUPS spool (GENERIC, PRN, TSPRN), a /dev device, a TCP host:port or a CUPS queue name,
 * and enviaParaPorta dispatches on that kind. TCP and device sends use non-blocking descriptors
 * bounded by TemposPorta; the rest go through the CUPS client library. Every failure is a
 * FalhaPorta carrying its stage and, for write and close, the bytes already sent.
 */
#include "labels/porta_impressora.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::labels {

FalhaPorta::FalhaPorta(Etapa etapa, const QString &detalhe, qint64 bytesEnviados)
    : std::runtime_error(detalhe.toStdString()), etapa_(etapa), detalhe_(detalhe), bytesEnviados_(bytesEnviados)
{
}

namespace {

using Etapa = FalhaPorta::Etapa;

QString erroSistema(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// "host:port" with a host name, an IPv4 address or a bracketed IPv6 address.
bool separaHostPorta(const QString &texto, QString &host, quint16 &porta)
{
    // The host is a bracketed address of hex digits, colons and dots, or a name that begins and
    // ends with a letter or digit. "printer.local:9100" gives host printer.local and port 9100;
    // "[fe80::1]:9100" gives fe80::1.
    static const QRegularExpression forma(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?):([0-9]{1,5})$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return false;
    const int numero = m.captured(2).toInt();
    // Five digits also allow 0 and 99999, so the range is checked here.
    if (numero < 1 || numero > 65535)
        return false;
    host = m.captured(1);
    // Drops the brackets, which getaddrinfo does not take.
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    porta = quint16(numero);
    return true;
}

// A CUPS queue name: printable, no blanks, no "/", "\", "?", "'", "\"" or "#", at most 127;
// no ":" either, so a mistyped "host:port" is never taken for a queue.
bool nomeFilaValido(const QString &nome)
{
    static const QRegularExpression forma(QStringLiteral("^[^\\s/\\\\?'\":#[:cntrl:]]{1,127}$"));
    return forma.match(nome).hasMatch();
}

// Milliseconds left of a limit; never negative.
int restante(const QElapsedTimer &relogio, int limiteMs) { return int(qMax<qint64>(0, limiteMs - relogio.elapsed())); }

// Owns one descriptor and closes it on scope exit, so every throw in the senders closes the port.
class Descritor {
public:
    explicit Descritor(int fd = -1) : fd_(fd) {}
    ~Descritor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    int get() const { return fd_; }
    // Gives up ownership without closing, as conectaTcp does with the connected socket.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports the result.
    int fecha()
    {
        const int fd = fd_;
        fd_ = -1;
        // Callers check this result, since close itself can fail.
        return fd < 0 ? 0 : ::close(fd);
    }

private:
    int fd_;
};

// Waits until fd is ready for the events; false on timeout.
bool aguarda(int fd, short eventos, int ms)
{
    pollfd p{fd, eventos, 0};
    for (;;) {
        const int r = ::poll(&p, 1, ms);
        // A signal restarts the wait with the same limit. Timeout (0) and errors both give false.
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

// Writes every byte on a non-blocking descriptor. A stall longer than escritaMs fails.
void escreveTudo(int fd, const QByteArray &dados, int escritaMs, bool socket)
{
    qint64 enviados = 0;
    // enviados counts bytes the kernel took and travels with any failure, showing how far the job
    // got.
    while (enviados < dados.size()) {
        // MSG_NOSIGNAL: a peer that closed gives EPIPE here instead of a SIGPIPE ending the
        // process.
        const ssize_t n = socket ? ::send(fd, dados.constData() + enviados, dados.size() - enviados, MSG_NOSIGNAL)
                                 : ::write(fd, dados.constData() + enviados, dados.size() - enviados);
        if (n > 0) {
            enviados += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full buffer waits up to escritaMs for room. The limit applies to each stall, not to
        // the whole job.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!aguarda(fd, POLLOUT, escritaMs))
                throw FalhaPorta(Etapa::Escrita, QStringLiteral("a impressora não recebe dados"), enviados);
            continue;
        }
        // A zero return without an error is treated as EIO, so the loop cannot spin.
        throw FalhaPorta(Etapa::Escrita, erroSistema(n < 0 ? errno : EIO), enviados);
    }
}

// The error the connection ended with (a reset by the printer), 0 when none.
int erroDaConexao(int fd)
{
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    // If getsockopt itself fails, its errno is returned instead.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 ? erro : errno;
}

int conectaTcp(const QString &host, quint16 porta, int conexaoMs)
{
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    // The port goes in as a service string. AF_UNSPEC lets one name yield IPv4 and IPv6 addresses,
    // tried in the order returned.
    const int r = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &enderecos);
    if (r != 0)
        throw FalhaPorta(Etapa::Abertura, QString::fromLocal8Bit(gai_strerror(r)));
    QString ultimoErro = QStringLiteral("sem endereço");
    // One clock covers every address, so conexaoMs bounds the whole connect and later addresses
    // get only what is left.
    QElapsedTimer relogio;
    relogio.start();
    for (addrinfo *a = enderecos; a; a = a->ai_next) {
        Descritor fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.get() < 0) {
            ultimoErro = erroSistema(errno);
            continue;
        }
        int erro = 0;
        // A non-blocking connect usually returns EINPROGRESS. Writability then means it finished,
        // and SO_ERROR says whether it succeeded; an immediate success leaves erro at 0.
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) < 0) {
            if (errno != EINPROGRESS) {
                ultimoErro = erroSistema(errno);
                continue;
            }
            if (!aguarda(fd.get(), POLLOUT, restante(relogio, conexaoMs))) {
                ultimoErro = QStringLiteral("tempo esgotado");
                continue;
            }
            erro = erroDaConexao(fd.get());
        }
        if (erro != 0) {
            ultimoErro = erroSistema(erro);
            continue;
        }
        ::freeaddrinfo(enderecos);
        // Only the last address's error is reported when all fail.
        return fd.release();
    }
    ::freeaddrinfo(enderecos);
    throw FalhaPorta(Etapa::Abertura, ultimoErro);
}

int naoConfirmados(int fd)
{
    int pendentes = 0;
    // SIOCOUTQ gives the bytes still queued and not yet acknowledged by the peer. A failed ioctl
    // gives -1, which the wait loop treats as not yet zero.
    return ::ioctl(fd, SIOCOUTQ, &pendentes) == 0 ? pendentes : -1;
}

// A label printer on TCP takes the job, then closes when it sees our end of data. The job
// counts only when every byte was acknowledged and the peer did not reset the connection: a
// printer that closes in the middle of a job resets it, or leaves bytes unacknowledged. A
// printer that keeps the connection open after acknowledging everything has the whole job.
void enviaTcp(const PortaImpressora &porta, const QByteArray &dados, const TemposPorta &tempos)
{
    Descritor fd(conectaTcp(porta.alvo, porta.portaTcp, tempos.conexaoMs));
    escreveTudo(fd.get(), dados, tempos.escritaMs, true);
    const auto falha = [&](const QString &detalhe) { return FalhaPorta(Etapa::Fechamento, detalhe, dados.size()); };
    // Half-closing sends our end of data but still lets the printer's replies and close be read.
    if (::shutdown(fd.get(), SHUT_WR) < 0)
        throw falha(erroSistema(errno));

    QElapsedTimer relogio;
    relogio.start();
    bool fimRecebido = false;
    // Drains replies until the printer closes (recv 0) or fechamentoMs runs out. A silent printer
    // just ends this loop at the limit.
    while (!fimRecebido && restante(relogio, tempos.fechamentoMs) > 0) {
        if (!aguarda(fd.get(), POLLIN, restante(relogio, tempos.fechamentoMs)))
            break;
        char descarte[512]; // status replies of the printer are not used
        const ssize_t n = ::recv(fd.get(), descarte, sizeof descarte, 0);
        if (n == 0)
            fimRecebido = true;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            throw falha(erroSistema(errno));
    }
    // Waits on the same clock, checking every 2 ms, until the queue is empty. With fechamentoMs
    // 5000 and 3000 ms spent draining, 2000 ms remain here.
    while (naoConfirmados(fd.get()) != 0) {
        if (const int erro = erroDaConexao(fd.get()))
            throw falha(erroSistema(erro));
        if (restante(relogio, tempos.fechamentoMs) == 0)
            throw falha(QStringLiteral("a impressora não confirmou o recebimento"));
        ::usleep(2000);
    }
    // Catches a reset that arrived after the queue emptied.
    if (const int erro = erroDaConexao(fd.get()))
        throw falha(erroSistema(erro));
    if (fd.fecha() < 0)
        throw falha(erroSistema(errno));
}

void enviaDispositivo(const PortaImpressora &porta, const QByteArray &dados, const TemposPorta &tempos)
{
    // No O_CREAT: a device that is not there is an error, never a new file.
    Descritor fd(::open(porta.alvo.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // O_NONBLOCK makes a device that takes no data stall into escreveTudo's limit instead of
    // blocking.
    if (fd.get() < 0)
        throw FalhaPorta(Etapa::Abertura, erroSistema(errno));
    struct stat info {};
    // fstat checks the opened descriptor itself, so a regular file or pipe at that path fails as
    // an opening error.
    if (::fstat(fd.get(), &info) < 0 || !S_ISCHR(info.st_mode))
        throw FalhaPorta(Etapa::Abertura, QStringLiteral("%1 não é um dispositivo").arg(porta.alvo));
    escreveTudo(fd.get(), dados, tempos.escritaMs, false);
    if (fd.fecha() < 0)
        throw FalhaPorta(Etapa::Fechamento, erroSistema(errno), dados.size());
}

QString erroCups() { return QString::fromUtf8(cupsLastErrorString()); }

// The destination of a CUPS job: a queue by name, or the first printer whose name contains
// a fragment (ignoring case), or the default printer.
class DestinosCups {
public:
    // The destructor frees the list with the same count.
    DestinosCups() { quantidade_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos_); }
    ~DestinosCups() { cupsFreeDests(quantidade_, destinos_); }
    DestinosCups(const DestinosCups &) = delete;
    DestinosCups &operator=(const DestinosCups &) = delete;

    QString porFragmento(const QString &fragmento) const
    {
        QStringList nomes;
        for (int i = 0; i < quantidade_; ++i)
            nomes << QString::fromUtf8(destinos_[i].name);
        return escolheImpressora(nomes, padrao(), fragmento);
    }
    QString padrao() const
    {
        // With null name and instance, cupsGetDest picks the list's default destination, or null
        // when there is none.
        const cups_dest_t *d = cupsGetDest(nullptr, nullptr, quantidade_, destinos_);
        return d ? QString::fromUtf8(d->name) : QString();
    }

private:
    cups_dest_t *destinos_ = nullptr;
    int quantidade_ = 0;
};

void enviaCups(const PortaImpressora &porta, const QByteArray &dados)
{
    QString impressora;
    // RAW passes the bytes unfiltered; only PRN and TSPRN send them as text to the default
    // printer.
    const char *formato = CUPS_FORMAT_RAW;
    switch (porta.tipo) {
    case PortaImpressora::Tipo::SpoolRaw:
        impressora = DestinosCups().porFragmento(porta.alvo);
        break;
    case PortaImpressora::Tipo::SpoolTexto:
        impressora = DestinosCups().padrao();
        formato = CUPS_FORMAT_TEXT;
        break;
    default:
        impressora = porta.alvo;
        break;
    }
    // Empty when no destination matched and there is no default printer.
    if (impressora.isEmpty())
        throw FalhaPorta(Etapa::Abertura, QStringLiteral("nenhuma impressora instalada"));
    const QByteArray nome = impressora.toUtf8();
    const char *titulo = "Spooler Document Name";
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo, 0, nullptr);
    if (job == 0)
        throw FalhaPorta(Etapa::Abertura, erroCups());
    // On a failed start or write, the error is read before the cleanup calls can replace it, and
    // the job is cancelled.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo, formato, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), size_t(dados.size())) != HTTP_STATUS_CONTINUE) {
        const QString erro = erroCups();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        throw FalhaPorta(Etapa::Escrita, erro);
    }
    // Any status past the successful range fails at closing.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw FalhaPorta(Etapa::Fechamento, erroCups());
}

} // namespace

QString escolheImpressora(const QStringList &impressoras, const QString &padrao, const QString &fragmento)
{
    // Both sides are upper-cased, so case is ignored. An empty fragment matches the first printer.
    // With Zebra_ZT and HP installed, "zebra" gives Zebra_ZT, while "brother" falls back to the
    // default.
    const QString procurado = fragmento.toUpper();
    for (const QString &nome : impressoras)
        if (nome.toUpper().contains(procurado))
            return nome;
    return padrao;
}

std::optional<PortaImpressora> PortaImpressora::resolve(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    PortaImpressora p;
    const QString maiusculo = t.toUpper();
    // "GENERIC:zebra" searches for zebra; plain "GENERIC" searches for Generic. t.mid(7) skips the
    // seven letters of GENERIC.
    if (maiusculo.startsWith(QLatin1String("GENERIC"))) {
        QString fragmento = t.mid(7);
        if (fragmento.startsWith(QLatin1Char(':')))
            fragmento = fragmento.mid(1);
        fragmento = fragmento.trimmed();
        p.tipo = Tipo::SpoolRaw;
        p.alvo = fragmento.isEmpty() ? QStringLiteral("Generic") : fragmento;
        return p;
    }
    if (maiusculo == QLatin1String("PRN") || maiusculo == QLatin1String("TSPRN")) {
        p.tipo = Tipo::SpoolTexto;
        return p;
    }
    if (t.startsWith(QLatin1Char('/'))) {
        // Only the device names printers take: USB and parallel printers, serial lines.
        static const QRegularExpression dispositivo(QStringLiteral(
            "^/dev/(usb/lp[0-9]+|lp[0-9]+|tty[A-Za-z]*[0-9]+|pts/[0-9]+|rfcomm[0-9]+|serial/by-(id|path)/[^/]+)$"));
        // ".." is refused on the raw text, and cleanPath folds "//" and "." segments, so only a
        // plain path such as /dev/usb/lp0 is matched.
        const QString limpo = QDir::cleanPath(t);
        if (t.contains(QLatin1String("..")) || !dispositivo.match(limpo).hasMatch())
            return std::nullopt;
        p.tipo = Tipo::Dispositivo;
        p.alvo = limpo;
        return p;
    }
    QString semEsquema = t;
    const bool tcpExplicito = maiusculo.startsWith(QLatin1String("TCP://"));
    if (tcpExplicito)
        semEsquema = t.mid(6);
    if (separaHostPorta(semEsquema, p.alvo, p.portaTcp)) {
        p.tipo = Tipo::Tcp;
        return p;
    }
    // Any other valid name becomes a CUPS queue, so "LPT1" or "COM1" resolve to queues of those
    // names.
    if (tcpExplicito || !nomeFilaValido(t))
        return std::nullopt;
    p.tipo = Tipo::FilaCups;
    p.alvo = t;
    return p;
}

void enviaParaPorta(const PortaImpressora &porta, const QByteArray &dados, const TemposPorta &tempos)
{
    switch (porta.tipo) {
    case PortaImpressora::Tipo::Tcp:
        enviaTcp(porta, dados, tempos);
        return;
    case PortaImpressora::Tipo::Dispositivo:
        enviaDispositivo(porta, dados, tempos);
        return;
    case PortaImpressora::Tipo::SpoolRaw:
    case PortaImpressora::Tipo::SpoolTexto:
    case PortaImpressora::Tipo::FilaCups:
        enviaCups(porta, dados);
        return;
    }
}

} // namespace kavro::labels
