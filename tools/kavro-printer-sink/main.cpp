// kavro-printer-sink: a label printer on loopback for the demo and the tests.
//
//   kavro-printer-sink --listen 127.0.0.1:PORT --out DIR [--refuse | --drop-after BYTES | --delay MS]
//
// Every connection is one job: its bytes go to a new file DIR/job-NNNNNN.zpl (numbered on after
// the jobs already in DIR), written when the peer ends the job. On request it misbehaves as
// real printers do: --refuse resets every connection at once, --drop-after resets a connection
// after BYTES bytes of a job (the rest is lost; the file keeps what was read), --delay reads
// slowly (256 bytes every MS). One line per job goes to standard output.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <sys/socket.h>

namespace {

enum class Modo { Normal, Recusa, Interrompe, Lento };

struct Configuracao {
    Modo modo = Modo::Normal;
    qint64 limiteBytes = 0;
    int atrasoMs = 0;
    QString pasta;
};

class Impressora : public QObject {
public:
    Impressora(const Configuracao &configuracao, QObject *parent = nullptr)
        : QObject(parent), configuracao_(configuracao)
    {
        connect(&servidor_, &QTcpServer::newConnection, this, &Impressora::aceita);
    }

    bool escuta(const QHostAddress &endereco, quint16 porta)
    {
        // A sink started again on the same folder goes on after the jobs already there.
        for (const QString &nome : QDir(configuracao_.pasta).entryList({QStringLiteral("job-*.zpl")}, QDir::Files))
            jobs_ = qMax(jobs_, nome.mid(4, nome.size() - 8).toInt());
        if (!servidor_.listen(endereco, porta)) {
            std::fprintf(stderr, "kavro-printer-sink: %s\n", qPrintable(servidor_.errorString()));
            return false;
        }
        std::printf("listening %s:%u\n", qPrintable(servidor_.serverAddress().toString()), servidor_.serverPort());
        std::fflush(stdout);
        return true;
    }

private:
    // One connection's job; lives as long as its socket.
    struct Job : QObject {
        using QObject::QObject;
        QByteArray dados;
        int numero = 0;
        bool interrompido = false;
        bool gravado = false;
    };

    void aceita()
    {
        while (QTcpSocket *socket = servidor_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (configuracao_.modo == Modo::Recusa) {
                fechaComReset(socket);
                std::printf("refused\n");
                std::fflush(stdout);
                continue;
            }
            auto *job = new Job(socket);
            job->numero = ++jobs_;
            // A bounded buffer leaves the rest of the job in the kernel, so the sender feels
            // the slow reader, and a dropped job's unread bytes are lost as on a real printer.
            if (configuracao_.modo == Modo::Lento)
                socket->setReadBufferSize(256);
            else if (configuracao_.modo == Modo::Interrompe)
                socket->setReadBufferSize(qMax<qint64>(1, configuracao_.limiteBytes));
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] { le(socket, job); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
                if (!job->interrompido)
                    job->dados += socket->readAll();
                grava(*job);
                job->gravado = true;
            });
        }
    }

    // Closes as a printer that fails: a reset, whatever the sender had still in flight.
    static void fechaComReset(QTcpSocket *socket)
    {
        const linger semEspera{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &semEspera, sizeof semEspera);
        socket->abort();
    }

    void le(QTcpSocket *socket, Job *job)
    {
        if (job->interrompido || job->gravado)
            return;
        switch (configuracao_.modo) {
        case Modo::Lento:
            if (!job->property("agendado").toBool()) {
                job->setProperty("agendado", true);
                QPointer<Job> guarda(job);
                QTimer::singleShot(configuracao_.atrasoMs, this, [this, guarda, socket] {
                    if (!guarda || guarda->gravado)
                        return;
                    guarda->setProperty("agendado", false);
                    guarda->dados += socket->read(256);
                    if (socket->bytesAvailable() > 0)
                        le(socket, guarda.data());
                });
            }
            return;
        case Modo::Interrompe:
            job->dados += socket->read(qMax<qint64>(0, configuracao_.limiteBytes - job->dados.size()));
            if (job->dados.size() >= configuracao_.limiteBytes) {
                job->interrompido = true;
                fechaComReset(socket);
            }
            return;
        default:
            job->dados += socket->readAll();
            return;
        }
    }

    // A job appears whole under its name: written aside, then renamed.
    void grava(const Job &job)
    {
        const QString nome = QDir(configuracao_.pasta).filePath(QStringLiteral("job-%1.zpl").arg(job.numero, 6, 10, QLatin1Char('0')));
        QFile arquivo(nome + QStringLiteral(".part"));
        bool gravado = arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            && arquivo.write(job.dados) == job.dados.size() && arquivo.flush();
        arquivo.close();
        if (!gravado || !arquivo.rename(nome)) {
            std::fprintf(stderr, "kavro-printer-sink: cannot write %s\n", qPrintable(nome));
            return;
        }
        std::printf("job %d %lld bytes%s %s\n", job.numero, static_cast<long long>(job.dados.size()),
                    job.interrompido ? " (dropped)" : "", qPrintable(nome));
        std::fflush(stdout);
    }

    Configuracao configuracao_;
    QTcpServer servidor_;
    int jobs_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-printer-sink"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A label printer on loopback: one file per job."));
    parser.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on."), QStringLiteral("HOST:PORT"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the jobs."), QStringLiteral("DIR"));
    const QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Close every connection at once."));
    const QCommandLineOption drop(QStringLiteral("drop-after"), QStringLiteral("Close a job after BYTES bytes."), QStringLiteral("BYTES"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Wait MS before each read."), QStringLiteral("MS"));
    parser.addOptions({listen, out, refuse, drop, delay});
    parser.process(app);

    const auto falha = [](const char *texto) {
        std::fprintf(stderr, "kavro-printer-sink: %s\n", texto);
        return 2;
    };
    const QString endereco = parser.value(listen);
    const int doisPontos = endereco.lastIndexOf(QLatin1Char(':'));
    bool portaOk = false;
    const uint porta = doisPontos > 0 ? endereco.mid(doisPontos + 1).toUInt(&portaOk) : 0;
    const QHostAddress host(endereco.left(doisPontos));
    if (!portaOk || porta > 65535 || host.isNull())
        return falha("--listen HOST:PORT is required (PORT 0 picks a free one)");
    if (!host.isLoopback())
        return falha("only a loopback address may be used");

    Configuracao configuracao;
    configuracao.pasta = parser.value(out);
    if (configuracao.pasta.isEmpty() || !QDir().mkpath(configuracao.pasta))
        return falha("--out DIR is required and must be a folder");
    const int modos = int(parser.isSet(refuse)) + int(parser.isSet(drop)) + int(parser.isSet(delay));
    if (modos > 1)
        return falha("--refuse, --drop-after and --delay exclude each other");
    bool ok = true;
    if (parser.isSet(refuse)) {
        configuracao.modo = Modo::Recusa;
    } else if (parser.isSet(drop)) {
        configuracao.modo = Modo::Interrompe;
        configuracao.limiteBytes = parser.value(drop).toLongLong(&ok);
        if (!ok || configuracao.limiteBytes < 0)
            return falha("--drop-after takes a number of bytes");
    } else if (parser.isSet(delay)) {
        configuracao.modo = Modo::Lento;
        configuracao.atrasoMs = parser.value(delay).toInt(&ok);
        if (!ok || configuracao.atrasoMs < 0)
            return falha("--delay takes milliseconds");
    }

    Impressora impressora(configuracao);
    if (!impressora.escuta(host, quint16(porta)))
        return 1;
    return app.exec();
}
