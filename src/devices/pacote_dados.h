#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class QIODevice;

namespace kavro {

// Cuts the byte stream of a serial device into messages by their start and end texts, each
// message handed over with its delimiters:
//   start and end  -> from a start to the first end after it (a start that comes again before
//                     the end begins the message anew: what came before it was a broken one);
//   end only       -> everything up to and including the end;
//   start only     -> from a start up to the next start;
//   neither        -> each chunk as it arrives.
// Bytes before a start are dropped, and a message that never ends is cut so that at most
// tamanhoMaximo bytes wait.
class PacoteDados : public QObject {
    Q_OBJECT
public:
    explicit PacoteDados(QObject *parent = nullptr);

    void defineDelimitadores(const QByteArray &inicio, const QByteArray &fim);
    const QByteArray &inicio() const { return inicio_; }
    const QByteArray &fim() const { return fim_; }
    void defineTamanhoMaximo(int bytes) { tamanhoMaximo_ = bytes; }

    // Reads every byte the device delivers from now on (one device at a time).
    void conecta(QIODevice *dispositivo);
    void desconecta();
    // Feeds bytes; returns the complete messages, which are also signalled.
    QList<QByteArray> alimenta(const QByteArray &bytes);
    void limpa() { buffer_.clear(); }
    int pendentes() const { return buffer_.size(); }

signals:
    void pacote(const QByteArray &mensagem);

private:
    QList<QByteArray> separa();

    QByteArray inicio_;
    QByteArray fim_;
    QByteArray buffer_;
    int tamanhoMaximo_ = 1024;
    QPointer<QIODevice> dispositivo_;
};

} // namespace kavro
