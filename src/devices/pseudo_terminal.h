#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

// A pseudo-terminal pair: a program writes to the master side what a serial device would send,
// and a station opens the slave side (caminho(), e.g. "/dev/pts/3") as its serial port. The
// slave is in raw mode and held open here too, so writes never fail while no one reads; what
// does not fit in the terminal's buffer is dropped, as a real line would lose it.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool valido() const { return mestre_ >= 0; }
    const QString &erro() const { return erro_; }
    const QString &caminho() const { return caminho_; }
    // Bytes written (fewer when the buffer is full; -1 on an error).
    qint64 escreve(const QByteArray &bytes);

private:
    int mestre_ = -1;
    int escravo_ = -1;
    QString caminho_;
    QString erro_;
};

} // namespace kavro
