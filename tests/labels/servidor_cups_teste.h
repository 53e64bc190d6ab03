#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kavro::test {

// A private CUPS server on a loopback port with raw queues whose jobs land in files, made the
// print server of this thread. Needs cupsd (Debian cups-daemon); pronto() is false without it.
class ServidorCupsTeste {
public:
    // The queues in the order given; the first is the default printer.
    explicit ServidorCupsTeste(const QStringList &filas);
    ~ServidorCupsTeste();

    bool pronto() const { return pronto_; }
    QString motivo() const { return motivo_; }

    struct Job {
        QByteArray dados;
        QString formato; // the document format CUPS was given
    };
    // The jobs a queue printed, oldest first, waiting up to a moment for `esperados` of them.
    QList<Job> jobs(const QString &fila, int esperados) const;

private:
    QTemporaryDir pasta_;
    QProcess cupsd_;
    bool pronto_ = false;
    QString motivo_;
};

} // namespace kavro::test
