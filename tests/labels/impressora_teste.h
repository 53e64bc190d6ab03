#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kavro::test {

// The real kavro-printer-sink on a loopback port, with its jobs folder.
class ImpressoraTeste {
public:
    // modo: extra options ("--refuse", "--drop-after", "100", ...). porta 0 picks a free port.
    explicit ImpressoraTeste(const QStringList &modo = {}, quint16 porta = 0);
    ~ImpressoraTeste();

    // "127.0.0.1:PORT", as a station's port text.
    QString porta() const;
    quint16 numeroPorta() const { return numero_; }
    // The jobs written so far, oldest first, waiting up to a moment for `esperados` of them.
    QByteArrayList jobs(int esperados = 0) const;

    // A loopback port nothing listens on.
    static QString portaSemImpressora();

private:
    QTemporaryDir pasta_;
    QProcess processo_;
    quint16 numero_ = 0;
};

} // namespace kavro::test
