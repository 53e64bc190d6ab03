#pragma once

#include "quadros.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QSocketNotifier;

namespace kavro {
class PseudoTerminal;
}

namespace kavro::sim {

struct Ruido {
    int pedaco = 0;           // > 0: frames go out in chunks of at most this many bytes
    double lixo = 0;          // chance of garbage bytes before a frame
    int instaveis = 0;        // moving readings sent before each new weight
};

// A scale that sends its display, frame after frame at a fixed rate, to every TCP client and
// to a pseudo-terminal. The readings come from a script (kept at its last reading, or started
// over with loop) or, interactively, from standard input.
class BalancaSimulada : public QObject {
    Q_OBJECT
public:
    BalancaSimulada(const OpcoesQuadro &quadro, const Ruido &ruido, quint32 semente, QObject *parent = nullptr);
    ~BalancaSimulada() override;

    // Listens on the address and port (0 = any free one); returns the port, or 0.
    quint16 escutaTcp(const QString &endereco, quint16 porta, QString *erro);
    // Creates the pseudo-terminal; returns its path, or empty.
    QString abrePseudoTerminal(QString *erro);

    void defineRoteiro(const QList<Passo> &passos, bool repete, bool encerraNoFim);
    // Reads readings from standard input; the last one is sent until another arrives.
    void leEntradaPadrao();
    // Starts the frames; over TCP only, the script starts when the first client connects.
    void inicia(double quadrosPorSegundo, bool esperaCliente);

signals:
    void terminou();

private:
    void proximoQuadro();
    std::optional<Leitura> proximaLeitura();
    void envia(const QByteArray &bytes);
    void enviaAgora(const QByteArray &bytes);
    QByteArray lixo();

    OpcoesQuadro opcoesQuadro_;
    Ruido ruido_;
    QRandomGenerator aleatorio_;
    QTimer relogio_;
    QTimer vazao_;               // sends the queued chunks of split frames
    QList<QByteArray> pedacos_;
    QTcpServer *servidor_ = nullptr;
    QList<QPointer<QTcpSocket>> clientes_;
    std::unique_ptr<PseudoTerminal> pty_;
    QSocketNotifier *entrada_ = nullptr;

    QList<Passo> roteiro_;
    bool repete_ = false;
    bool encerraNoFim_ = false;
    int passo_ = 0;
    int vezesNoPasso_ = 0;
    int instaveisPendentes_ = 0;
    int numeroPesagem_ = 0;
    std::optional<Leitura> ultima_;
    bool comecou_ = false;
};

} // namespace kavro::sim
