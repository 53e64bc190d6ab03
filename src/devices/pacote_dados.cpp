/*
 * Splits a byte stream into messages framed by a start text, an end text or both, buffering
 * partial input between calls. Bytes come from a connected device's readyRead or from direct calls
 * to alimenta. Each complete message is emitted and returned, and with no delimiters each chunk is
 * one message.
 */
#include "devices/pacote_dados.h"

#include <QIODevice>
#include <utility>

namespace kavro {

PacoteDados::PacoteDados(QObject *parent) : QObject(parent) {}

void PacoteDados::defineDelimitadores(const QByteArray &inicio, const QByteArray &fim)
{
    inicio_ = inicio;
    fim_ = fim;
    // Changing the delimiters discards the buffered bytes.
    buffer_.clear();
}

void PacoteDados::conecta(QIODevice *dispositivo)
{
    desconecta();
    dispositivo_ = dispositivo;
    if (dispositivo)
        connect(dispositivo, &QIODevice::readyRead, this, [this] {
            if (dispositivo_)
                alimenta(dispositivo_->readAll());
        });
}

void PacoteDados::desconecta()
{
    if (dispositivo_)
        disconnect(dispositivo_, nullptr, this, nullptr);
    dispositivo_ = nullptr;
    buffer_.clear();
}

QList<QByteArray> PacoteDados::alimenta(const QByteArray &bytes)
{
    buffer_ += bytes;
    const QList<QByteArray> mensagens = separa();
    // Trimming after splitting keeps only the newest tamanhoMaximo_ bytes, so unframed input
    // cannot grow the buffer without bound.
    if (buffer_.size() > tamanhoMaximo_)
        buffer_ = buffer_.right(tamanhoMaximo_);
    for (const QByteArray &m : mensagens)
        emit pacote(m);
    return mensagens;
}

QList<QByteArray> PacoteDados::separa()
{
    QList<QByteArray> mensagens;
    if (inicio_.isEmpty() && fim_.isEmpty()) {
        if (!buffer_.isEmpty())
            mensagens << std::exchange(buffer_, {});
        return mensagens;
    }
    for (;;) {
        if (!inicio_.isEmpty()) {
            const qsizetype i = buffer_.indexOf(inicio_);
            if (i < 0) {
                // Keep only what may be the beginning of a start text.
                buffer_ = buffer_.right(inicio_.size() - 1);
                return mensagens;
            }
            buffer_.remove(0, i);
        }
        qsizetype fimMensagem;
        if (!fim_.isEmpty()) {
            const qsizetype j = buffer_.indexOf(fim_, inicio_.size());
            if (j < 0)
                return mensagens;
            fimMensagem = j + fim_.size();
            if (!inicio_.isEmpty() && j > inicio_.size()) {
                // A later start before the end drops the unfinished message ahead of it: in
                // "<a<b>" with "<" and ">", outro is 2 and the message is "<b>".
                const qsizetype outro = buffer_.lastIndexOf(inicio_, j - inicio_.size());
                if (outro > 0) {
                    buffer_.remove(0, outro);
                    fimMensagem -= outro;
                }
            }
        } else {
            // Without an end text, a message runs up to the next start, so the newest message
            // waits in the buffer until another start arrives.
            const qsizetype proximo = buffer_.indexOf(inicio_, inicio_.size());
            if (proximo < 0)
                return mensagens;
            fimMensagem = proximo;
        }
        mensagens << buffer_.left(fimMensagem);
        buffer_.remove(0, fimMensagem);
    }
}

} // namespace kavro
