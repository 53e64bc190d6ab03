// kavro-print: the technician's test print of a template label layout.
//
//   kavro-print --db CONNINFO --layout ID [--resolution 203|300|600] [--empresa CODE]
//               [--param NAME=VALUE ...] (--port PORT | --dry-run)
//
// Without --resolution the station parameters of this computer for the company (--empresa,
// default 1) give it, as at the station.
// Runs the layout exactly as a station does and sends the documents to the port, or writes to
// standard output the bytes a station would send to a port (a GENERIC spool job gets the same
// documents without the final CR LF). A parameter takes the type the station gives
// that name (NAME:CODE=VALUE sets the type code: 1 text, 3 integer, 6 number, 9 date, 11 date
// and time). Dates are written dd/mm/yyyy [hh:mm:ss] or yyyy-mm-dd.

#include "common/erro.h"
#include "db/database.h"
#include "db/db_error.h"
#include "db/query.h"
#include "labels/etiqueta_zpl.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

using namespace kavro;

namespace {

int falha(const QString &texto, int codigo = 2)
{
    std::fprintf(stderr, "kavro-print: %s\n", qPrintable(texto));
    return codigo;
}

// "203" -> "1", "300" -> "2", "600" -> "3"; empty stays empty (the station's own).
QString codigoResolucao(const QString &dpi)
{
    if (dpi.isEmpty())
        return QString();
    if (dpi == QLatin1String("203"))
        return QStringLiteral("1");
    if (dpi == QLatin1String("300"))
        return QStringLiteral("2");
    if (dpi == QLatin1String("600"))
        return QStringLiteral("3");
    return QStringLiteral("?");
}

bool adicionaParametro(labels::TParametrosEtiquetaList &lista, const QString &argumento)
{
    const int igual = argumento.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    QString nome = argumento.left(igual);
    const QString valor = argumento.mid(igual + 1);
    int tipo = 0;
    const int doisPontos = nome.indexOf(QLatin1Char(':'));
    if (doisPontos > 0) {
        bool ok = false;
        tipo = nome.mid(doisPontos + 1).toInt(&ok);
        if (!ok)
            return false;
        nome = nome.left(doisPontos);
    } else {
        tipo = labels::TipoDadosParametroEtiqueta(nome);
    }
    lista.Add(nome, valor.isEmpty() ? QVariant() : QVariant(valor), tipo);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-print"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Test print of a template label layout."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("Connection (conninfo or URI)."), QStringLiteral("CONNINFO"));
    const QCommandLineOption layoutOpt(QStringLiteral("layout"), QStringLiteral("Layout id."), QStringLiteral("ID"));
    const QCommandLineOption resolutionOpt(QStringLiteral("resolution"), QStringLiteral("203, 300 or 600 (default: the station's)."), QStringLiteral("DPI"));
    const QCommandLineOption empresaOpt(QStringLiteral("empresa"), QStringLiteral("Company code (default 1)."), QStringLiteral("CODE"), QStringLiteral("1"));
    const QCommandLineOption paramOpt(QStringLiteral("param"), QStringLiteral("A label parameter."), QStringLiteral("NAME=VALUE"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Printer port (host:9100, /dev/usb/lp0, a CUPS queue...)."), QStringLiteral("PORT"));
    const QCommandLineOption dryOpt(QStringLiteral("dry-run"), QStringLiteral("Write the bytes to standard output."));
    parser.addOptions({dbOpt, layoutOpt, resolutionOpt, empresaOpt, paramOpt, portOpt, dryOpt});
    parser.process(app);

    bool idOk = false, empresaOk = false;
    const double id = parser.value(layoutOpt).toDouble(&idOk);
    const double empresa = parser.value(empresaOpt).toDouble(&empresaOk);
    if (!parser.isSet(dbOpt) || !idOk)
        return falha(QStringLiteral("--db and --layout are required"));
    if (!empresaOk)
        return falha(QStringLiteral("--empresa takes a company code"));
    if (parser.isSet(portOpt) == parser.isSet(dryOpt))
        return falha(QStringLiteral("give either --port or --dry-run"));
    const QString resolucao = codigoResolucao(parser.value(resolutionOpt));
    if (resolucao == QLatin1String("?"))
        return falha(QStringLiteral("--resolution is 203, 300 or 600"));

    labels::TParametrosEtiquetaList parametros;
    for (const QString &p : parser.values(paramOpt))
        if (!adicionaParametro(parametros, p))
            return falha(QStringLiteral("bad --param %1 (NAME=VALUE or NAME:CODE=VALUE)").arg(p));

    // A dry run writes what the port would get, document by document.
    const QString porta = parser.value(portOpt);
    labels::EnvioDocumento envio = [porta](const QString &documento) { labels::EnviaImpressora(documento, porta); };
    if (parser.isSet(dryOpt))
        envio = [](const QString &documento) {
            if (labels::DocumentoEmBranco(documento))
                return;
            const QByteArray bytes = labels::BytesParaPorta(documento);
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fflush(stdout);
        };
    try {
        auto db = db::Database::conectar(parser.value(dbOpt));
        db::Query(*db, QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(:empresa)"))
            .bind(QStringLiteral("empresa"), empresa)
            .exec();
        parametros.ImprimeLayoutZPL(*db, envio, QString(), resolucao, id);
    } catch (const Erro &e) {
        return falha(e.mensagem(), 1);
    } catch (const db::DbError &e) {
        return falha(e.message(), 1);
    } catch (const std::exception &e) {
        return falha(QString::fromUtf8(e.what()), 1);
    }
    std::fprintf(stderr, "kavro-print: %d document(s) sent\n", parametros.DocumentosEnviados());
    return 0;
}
