/*
 * Builds a private CUPS server inside a temporary folder. It writes the two configuration files, a
 * shell backend called arquivo and a printers.conf with one queue per name. It then starts cupsd
 * in the foreground on a free loopback port and points this process's CUPS client at it. pronto_
 * becomes true only after a TCP connection to that port succeeds; otherwise motivo_ holds the
 * reason. jobs reads back the files the backend leaves in saida, one data file and one .formato
 * file per job.
 */
#include "servidor_cups_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cups/cups.h>

namespace kavro::test {

namespace {

// Replaces the file with the text in UTF-8. An empty permission set keeps the permissions the file
// was created with. Returns false if open, write or setPermissions fails.
bool escreve(const QString &caminho, const QString &texto, QFile::Permissions permissoes = {})
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0)
        return false;
    f.close();
    return permissoes == QFile::Permissions() || f.setPermissions(permissoes);
}

} // namespace

ServidorCupsTeste::ServidorCupsTeste(const QStringList &filas)
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    const QString serverBin = QStringLiteral("/usr/lib/cups");
    // Without cupsd or its daemon helpers, the constructor returns with pronto_ false and a
    // reason, so callers can skip their test.
    if (!QFileInfo(cupsd).isExecutable() || !QFileInfo::exists(serverBin + QStringLiteral("/daemon"))) {
        motivo_ = QStringLiteral("cupsd is not installed (cups-daemon)");
        return;
    }
    QTcpServer livre;
    // Listening without a port number picks a free one. It is closed straight away so cupsd can
    // bind it.
    livre.listen(QHostAddress::LocalHost);
    const quint16 porta = livre.serverPort();
    livre.close();

    const QString raiz = pasta_.path();
    // Sets the root to mode 0755: the owner has full access, and the group and others can read it
    // and enter it.
    QFile::setPermissions(raiz, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *sub : {"spool", "cache", "state", "log", "tmp", "saida", "bin/backend"})
        QDir(raiz).mkpath(QString::fromLatin1(sub));
    // ServerBin points at raiz/bin, so the stock daemon helpers are linked in next to the test
    // backend.
    QFile::link(serverBin + QStringLiteral("/daemon"), raiz + QStringLiteral("/bin/daemon"));
    escreve(raiz + QStringLiteral("/cupsd.conf"),
            QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                .arg(porta));
    // Every directory and log that cupsd uses lives under the temporary root, so nothing outside
    // it is touched.
    escreve(raiz + QStringLiteral("/cups-files.conf"),
            QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                           "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                           "PageLog %1/log/page_log\n")
                .arg(raiz));
    // arquivo:/QUEUE writes each job and its format to saida/QUEUE.JOBID(.formato).
    escreve(raiz + QStringLiteral("/bin/backend/arquivo"),
            QStringLiteral("#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct arquivo \"Unknown\" \"Test\"'; exit 0; }\n"
                           "saida=%1/saida/${DEVICE_URI#arquivo:/}.$1\n"
                           "printf '%s' \"$CONTENT_TYPE\" > \"$saida.formato\"\n"
                           "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$saida.tmp\" && mv \"$saida.tmp\" \"$saida\"\n")
                .arg(raiz),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString impressoras;
    for (int i = 0; i < filas.size(); ++i) {
        // The first name becomes the default queue: {"ZEBRA", "BALCAO"} makes ZEBRA the default
        // printer.
        const QString tag = i == 0 ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer");
        // DeviceURI arquivo:/NAME makes the backend write each job of the queue to
        // saida/NAME.JOBID.
        impressoras += QStringLiteral("<%1 %2>\nDeviceURI arquivo:/%2\nState Idle\nAccepting Yes\nShared No\n</%1>\n")
                           .arg(tag, filas[i]);
    }
    escreve(raiz + QStringLiteral("/printers.conf"), impressoras);

    cupsd_.setWorkingDirectory(raiz);
    // -f keeps cupsd in the foreground, so QProcess owns it and can stop it; -c and -s select the
    // files written above.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), raiz + QStringLiteral("/cupsd.conf"),
                         QStringLiteral("-s"), raiz + QStringLiteral("/cups-files.conf")});
    QElapsedTimer relogio;
    relogio.start();
    // Probes every 50 ms for up to five seconds, and gives up early if cupsd has exited.
    while (relogio.elapsed() < 5000 && cupsd_.state() != QProcess::NotRunning) {
        QTcpSocket sonda;
        sonda.connectToHost(QHostAddress::LocalHost, porta);
        if (sonda.waitForConnected(200)) {
            pronto_ = true;
            break;
        }
        QThread::msleep(50);
    }
    if (!pronto_) {
        motivo_ = QStringLiteral("cupsd did not start: ") + QString::fromUtf8(cupsd_.readAllStandardError());
        return;
    }
    // From here on, CUPS client calls in this thread go to this server.
    cupsSetServer(QStringLiteral("127.0.0.1:%1").arg(porta).toUtf8().constData());
}

ServidorCupsTeste::~ServidorCupsTeste()
{
    // Resets the client to the default server before stopping cupsd.
    cupsSetServer(nullptr);
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(5000))
        cupsd_.kill();
    cupsd_.waitForFinished(1000);
}

QList<ServidorCupsTeste::Job> ServidorCupsTeste::jobs(const QString &fila, int esperados) const
{
    const QDir saida(pasta_.path() + QStringLiteral("/saida"));
    const QString padrao = fila + QStringLiteral(".*");
    QStringList nomes;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        // Skips .formato and .tmp files. The backend writes data to .tmp and renames it only when
        // complete, so only finished jobs are counted.
        nomes.clear();
        for (const QString &n : saida.entryList({padrao}, QDir::Files))
            if (!n.endsWith(QLatin1String(".formato")) && !n.endsWith(QLatin1String(".tmp")))
                nomes << n;
        // Gives up after ten seconds and returns what it found.
        if (nomes.size() >= esperados || relogio.elapsed() > 10000)
            break;
        QThread::msleep(20);
    }
    // Sorts numerically by the job id after the last dot, so QUEUE.10 comes after QUEUE.9 rather
    // than after QUEUE.1.
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('.'), -1).toInt() < b.section(QLatin1Char('.'), -1).toInt();
    });
    QList<Job> lista;
    for (const QString &n : nomes) {
        QFile dados(saida.filePath(n)), formato(saida.filePath(n + QStringLiteral(".formato")));
        dados.open(QIODevice::ReadOnly);
        formato.open(QIODevice::ReadOnly);
        // If the .formato file cannot be opened, the job gets an empty format.
        lista.append({dados.readAll(), QString::fromUtf8(formato.readAll())});
    }
    return lista;
}

} // namespace kavro::test
