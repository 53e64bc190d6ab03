/*
 * Runs kavro-printer-sink as a child process on loopback, learns its port from the first line the
 * sink prints, and reads back the jobs it writes as job-*.zpl files in a private temporary folder.
 * The constructor blocks until that line arrives or five seconds pass, the destructor stops the
 * process, and jobs polls the folder.
 */
#include "impressora_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

namespace kavro::test {

ImpressoraTeste::ImpressoraTeste(const QStringList &modo, quint16 porta)
{
    // A porta of 0 is passed on as is, so the sink picks a free port and reports it in its first
    // line.
    QStringList argumentos{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(porta),
                           QStringLiteral("--out"), pasta_.path()};
    processo_.start(QStringLiteral(KAVRO_PRINTER_SINK), argumentos + modo);
    if (!processo_.waitForStarted(5000)) {
        ADD_FAILURE() << "kavro-printer-sink did not start";
        return;
    }
    QElapsedTimer relogio;
    relogio.start();
    // Waits for a whole line, polling every 100 ms, for at most five seconds in total.
    while (!processo_.canReadLine() && relogio.elapsed() < 5000)
        processo_.waitForReadyRead(100);
    const QString linha = QString::fromUtf8(processo_.readLine()).trimmed(); // "listening 127.0.0.1:PORT"
    numero_ = quint16(linha.section(QLatin1Char(':'), -1).toUInt());
    if (!linha.startsWith(QLatin1String("listening")) || numero_ == 0)
        ADD_FAILURE() << "kavro-printer-sink said: " << linha.toStdString()
                      << processo_.readAllStandardError().toStdString();
}

ImpressoraTeste::~ImpressoraTeste()
{
    // Asks the sink to stop, and kills it only if it is still running after three seconds.
    processo_.terminate();
    if (!processo_.waitForFinished(3000))
        processo_.kill();
    processo_.waitForFinished(1000);
}

QString ImpressoraTeste::porta() const { return QStringLiteral("127.0.0.1:%1").arg(numero_); }

QByteArrayList ImpressoraTeste::jobs(int esperados) const
{
    QElapsedTimer relogio;
    relogio.start();
    QStringList nomes;
    for (;;) {
        // Name order is taken as the order in which jobs arrived.
        nomes = QDir(pasta_.path()).entryList({QStringLiteral("job-*.zpl")}, QDir::Files, QDir::Name);
        // Stops once enough files exist or after three seconds, returning whatever is there by
        // then.
        if (nomes.size() >= esperados || relogio.elapsed() > 3000)
            break;
        QThread::msleep(10);
    }
    QByteArrayList conteudos;
    for (const QString &nome : nomes) {
        QFile arquivo(QDir(pasta_.path()).filePath(nome));
        arquivo.open(QIODevice::ReadOnly);
        conteudos << arquivo.readAll();
    }
    return conteudos;
}

QString ImpressoraTeste::portaSemImpressora()
{
    QTcpServer servidor;
    // Binds any free loopback port and then releases it, so the port is left with no listener.
    servidor.listen(QHostAddress::LocalHost);
    const quint16 numero = servidor.serverPort();
    servidor.close();
    return QStringLiteral("127.0.0.1:%1").arg(numero);
}

} // namespace kavro::test
