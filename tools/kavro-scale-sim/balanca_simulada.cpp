/*
 * Turns a script of readings, or lines typed on standard input, into scale frames sent at a steady
 * rate to every TCP client and to a pseudo-terminal. relogio_ drives proximoQuadro, which takes a
 * reading from proximaLeitura, formats it with quadro, may put garbage before it, and hands it to
 * envia. envia either writes at once through enviaAgora or queues chunks that vazao_ drains. The
 * outputs and the readings are set up first, then inicia starts the timer. Frames stay unsent
 * until comecou_ is set, either by inicia or by the first TCP client. numeroPesagem_ counts
 * weighings on both the script path and the standard-input path.
 */
#include "balanca_simulada.h"

#include "devices/pseudo_terminal.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace kavro::sim {

BalancaSimulada::BalancaSimulada(const OpcoesQuadro &quadro, const Ruido &ruido, quint32 semente, QObject *parent)
    : QObject(parent), opcoesQuadro_(quadro), ruido_(ruido), aleatorio_(semente)
{
    connect(&relogio_, &QTimer::timeout, this, &BalancaSimulada::proximoQuadro);
    // Queued chunks go out one every 2 ms, and the timer stops itself once the queue is empty.
    vazao_.setInterval(2);
    connect(&vazao_, &QTimer::timeout, this, [this] {
        if (pedacos_.isEmpty())
            vazao_.stop();
        else
            enviaAgora(pedacos_.takeFirst());
    });
}

BalancaSimulada::~BalancaSimulada() = default;

quint16 BalancaSimulada::escutaTcp(const QString &endereco, quint16 porta, QString *erro)
{
    servidor_ = new QTcpServer(this);
    if (!servidor_->listen(QHostAddress(endereco), porta)) {
        *erro = servidor_->errorString();
        return 0;
    }
    connect(servidor_, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket *c = servidor_->nextPendingConnection()) {
            c->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // Once a socket is deleted, its QPointer in clientes_ becomes null, and enviaAgora
            // prunes it.
            connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
            connect(c, &QTcpSocket::readyRead, c, [c] { c->readAll(); }); // commands are not answered
            clientes_ << c;
            // A script held back by inicia(…, true) starts with the first client.
            comecou_ = true;
        }
    });
    // Reports the port actually bound, which is what the caller needs when it asked for port 0.
    return servidor_->serverPort();
}

QString BalancaSimulada::abrePseudoTerminal(QString *erro)
{
    pty_ = std::make_unique<PseudoTerminal>();
    if (!pty_->valido()) {
        *erro = pty_->erro();
        return {};
    }
    return pty_->caminho();
}

void BalancaSimulada::defineRoteiro(const QList<Passo> &passos, bool repete, bool encerraNoFim)
{
    roteiro_ = passos;
    repete_ = repete;
    encerraNoFim_ = encerraNoFim;
    // Arms the unstable frames for the first step.
    instaveisPendentes_ = ruido_.instaveis;
}

void BalancaSimulada::leEntradaPadrao()
{
    entrada_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(entrada_, &QSocketNotifier::activated, this, [this] {
        char linha[256];
        // Reads at most 255 bytes per activation, straight from the descriptor.
        const ssize_t n = ::read(STDIN_FILENO, linha, sizeof linha - 1);
        // At end of input or on a read error the notifier is switched off, and the last reading
        // keeps being sent.
        if (n <= 0) {
            entrada_->setEnabled(false);
            return;
        }
        for (const QString &item : QString::fromLocal8Bit(linha, int(n)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (item.trimmed() == QLatin1String("q")) {
                emit terminou();
                return;
            }
            if (const auto l = leLeitura(item)) {
                // A new weighing is counted only when the weight changes, so "5" followed by "5u"
                // stays one weighing.
                if (!ultima_ || ultima_->peso != l->peso)
                    ++numeroPesagem_;
                ultima_ = l;
            } else {
                std::fprintf(stderr, "not a reading: %s (write WEIGHT or WEIGHTu, q to quit)\n", qPrintable(item.trimmed()));
            }
        }
    });
}

void BalancaSimulada::inicia(double quadrosPorSegundo, bool esperaCliente)
{
    comecou_ = !esperaCliente;
    // The interval is whole milliseconds, at least 1: 10 Hz gives 100 ms and 3 Hz gives 333 ms.
    relogio_.start(std::max(1, int(1000.0 / quadrosPorSegundo)));
}

std::optional<Leitura> BalancaSimulada::proximaLeitura()
{
    // With no script this is the last typed reading, or nothing before the first one, in which
    // case proximoQuadro sends no frame.
    if (roteiro_.isEmpty())
        return ultima_;
    if (passo_ >= roteiro_.size()) {
        if (!repete_)
            return ultima_;
        passo_ = 0;
    }
    const Passo &p = roteiro_[passo_];
    // A zero weight skips the unstable frames entirely.
    if (p.leitura.peso == Peso()) // an empty scale settles at once
        instaveisPendentes_ = 0;
    if (instaveisPendentes_ > 0) {
        --instaveisPendentes_;
        Leitura l = p.leitura;
        l.estavel = false;
        // Unstable frames add a jitter of -50 to 50 to the step's gramas() value, and they neither
        // count as a weighing nor use up the step's repeats.
        l.peso = Peso::deGramas(l.peso.gramas() + aleatorio_.bounded(-50, 51));
        return l;
    }
    // The weighing number goes up once per step, on its first settled frame.
    if (vezesNoPasso_ == 0)
        ++numeroPesagem_;
    ultima_ = p.leitura;
    // After p.vezes settled frames the script moves to the next step and re-arms the unstable
    // frames.
    if (++vezesNoPasso_ >= p.vezes) {
        vezesNoPasso_ = 0;
        ++passo_;
        instaveisPendentes_ = ruido_.instaveis;
        // Past the end without repete_ the last reading keeps going out until the delayed terminou
        // fires.
        if (passo_ >= roteiro_.size() && encerraNoFim_)
            QTimer::singleShot(200, this, &BalancaSimulada::terminou);
    }
    return ultima_;
}

void BalancaSimulada::proximoQuadro()
{
    if (!comecou_)
        return;
    const auto leitura = proximaLeitura();
    if (!leitura)
        return;
    const auto bytes = quadro(opcoesQuadro_, *leitura, numeroPesagem_);
    if (!bytes) {
        std::fprintf(stderr, "the weight %s does not fit the frame\n", qPrintable(leitura->peso.texto()));
        return;
    }
    if (ruido_.lixo > 0 && aleatorio_.generateDouble() < ruido_.lixo)
        envia(lixo());
    envia(*bytes);
}

QByteArray BalancaSimulada::lixo()
{
    // Bytes that no frame format uses as a delimiter.
    static const QByteArray letras("abcdfghijklmnpqrstvwyzABCDFGHIJKLMNPQRSTVWXYZ*#@!?;:/\\|");
    QByteArray b;
    for (int i = aleatorio_.bounded(1, 9); i > 0; --i)
        b += letras.at(aleatorio_.bounded(int(letras.size())));
    return b;
}

void BalancaSimulada::envia(const QByteArray &bytes)
{
    if (ruido_.pedaco <= 0) {
        enviaAgora(bytes);
        return;
    }
    // Chunks a few milliseconds apart, in order, so they reach the reader as separate reads.
    for (qsizetype i = 0; i < bytes.size(); i += ruido_.pedaco)
        pedacos_ << bytes.mid(i, ruido_.pedaco);
    if (!vazao_.isActive())
        vazao_.start();
}

void BalancaSimulada::enviaAgora(const QByteArray &bytes)
{
    // Drops the clients whose sockets have already been deleted.
    clientes_.removeAll(nullptr);
    for (const auto &c : clientes_)
        if (c && c->state() == QAbstractSocket::ConnectedState) {
            c->write(bytes);
            c->flush();
        }
    if (pty_)
        pty_->escreve(bytes);
}

} // namespace kavro::sim
