// kavro-host: stands in for the suite's host application. It connects to the database,
// prepares the session, hands its parameters over, loads the module and opens its screens.

#include "launcher.h"
#include "module_loader.h"

#include "common/u_kavro.h"
#include "db/database.h"
#include "db/query.h"
#include "entry/datamodule_library.h"
#include "entry/handover.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

namespace {

// Prints the message to stderr under the program's prefix, with whitespace runs folded to single
// spaces by simplified() so a multi-line error prints as one line, and returns the given code so
// callers can write return falha(...).
int falha(const QString &linha, int codigo)
{
    std::fprintf(stderr, "kavro-host: %s\n", qPrintable(linha.simplified()));
    return codigo;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Opens the production module's screens on a PostgreSQL database."));
    parser.addHelpOption();
    QCommandLineOption dbOption(QStringLiteral("db"),
                                QStringLiteral("Connection: a conninfo text, a URI or a service (service=NAME); "
                                               "the PG* variables fill what it leaves out."),
                                QStringLiteral("CONNINFO"));
    QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Default company (1)."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption languageOption(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English (1)."), QStringLiteral("1|2|3"),
                                      QStringLiteral("1"));
    QCommandLineOption screenOption(QStringLiteral("screen"), QStringLiteral("Open this screen instead of the menu."),
                                    QStringLiteral("pcp|estacao"));
    QCommandLineOption modelessOption(QStringLiteral("modeless"), QStringLiteral("Open screens modeless."));
    // By default the module is looked up next to the executable, e.g. a host in /opt/bin loads
    // /opt/bin/libkavro_pcp.so.
    QCommandLineOption moduleOption(QStringLiteral("module"), QStringLiteral("The module's path."), QStringLiteral("PATH"),
                                    QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libkavro_pcp.so")));
    QCommandLineOption grabOption(QStringLiteral("grab"), QStringLiteral("Render the menu into a PNG file and exit."),
                                  QStringLiteral("FILE"));
    parser.addOptions({dbOption, companyOption, languageOption, screenOption, modelessOption, moduleOption, grabOption});
    parser.process(app);

    const QString screen = parser.value(screenOption);
    // An empty --screen means the menu; any other value than the two screen names exits with code
    // 2, while connection, session and module failures exit with 1.
    if (!screen.isEmpty() && screen != QLatin1String("pcp") && screen != QLatin1String("estacao"))
        return falha(QStringLiteral("--screen must be pcp or estacao"), 2);
    const bool modal = !parser.isSet(modelessOption);

    std::unique_ptr<kavro::db::Database> db;
    try {
        // conectar gets the --db text, which is empty when the option is not given.
        db = kavro::db::Database::conectar(parser.value(dbOption));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("cannot connect to the database: ") + QString::fromUtf8(e.what()), 1);
    }

    QString sessao;
    try {
        // The language and company come from the options, while the database name and user are
        // read back from the connection actually opened.
        const QList<kavro::LinhaHandover> handover = {
            {QStringLiteral("LANGUAGE"), parser.value(languageOption)},
            {QStringLiteral("DEFAULT COMPANY"), parser.value(companyOption)},
            {QStringLiteral("SERVER NAME"), db->parametroConexao("dbname")},
            {QStringLiteral("USER NAME"), db->parametroConexao("user")},
        };
        // These steps run in order on the same connection: kavro.limpa_sessoes_encerradas() first,
        // then Database1AfterConnect with the handover as parameters, then
        // EscreveParametrosSessao, and only then is the footer text built; any failure among them
        // ends the program before the module is loaded.
        kavro::db::Query(*db, QStringLiteral("SELECT kavro.limpa_sessoes_encerradas()")).exec();
        kavro::Database1AfterConnect(*db, kavro::ParamList(kavro::handoverToParams(handover)));
        kavro::EscreveParametrosSessao(*db, handover);
        // Footer text in the form USER @ DBNAME — COMPANY, where the company name is looked up
        // from the current company converted to a number.
        sessao = QStringLiteral("%1 @ %2 — %3")
                     .arg(kavro::UsuarioAtual(*db), db->parametroConexao("dbname"),
                          kavro::NomeEmpresa(*db, kavro::EmpresaAtual(*db).toDouble()));
    } catch (const std::exception &e) {
        return falha(QStringLiteral("cannot prepare the session: ") + QString::fromUtf8(e.what()), 1);
    }

    // The library is loaded only after the session is prepared, and DBSync then receives db's raw
    // connection handle, so db must stay open while the module runs.
    ModuleLoader module;
    if (!module.load(parser.value(moduleOption)))
        return falha(QStringLiteral("cannot load the module: ") + module.errorString(), 1);
    try {
        module.dbSync(db->handle());
    } catch (const std::exception &e) {
        return falha(QStringLiteral("DBSync failed: ") + QString::fromUtf8(e.what()), 1);
    }

    int rc = 0;
    try {
        if (screen.isEmpty()) {
            // The Launcher lives on the stack inside this block, so it is destroyed before libExit
            // runs below.
            Launcher launcher(module, modal, sessao);
            launcher.show();
            // --grab saves the shown menu to the PNG file without entering the event loop; the
            // exit code is 0 or 1 from save.
            if (parser.isSet(grabOption))
                rc = launcher.grab().save(parser.value(grabOption)) ? 0 : 1;
            else
                rc = app.exec();
        } else {
            if (screen == QLatin1String("pcp"))
                module.openProgramacao(modal);
            else
                module.openEstacao(modal);
            // A modal screen has already finished when the open call returns; a modeless one needs
            // the event loop, which is entered only if some top-level window exists.
            if (!modal && !QApplication::topLevelWidgets().isEmpty())
                rc = app.exec();
        }
    } catch (const std::exception &e) {
        rc = falha(QString::fromUtf8(e.what()), 1);
    }
    // Reached after success and after a caught exception alike; because libExit sets exited_, the
    // ModuleLoader destructor does not call LibExit a second time.
    module.libExit();
    return rc;
}
