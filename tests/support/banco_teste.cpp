/*
 * Gives each gtest suite its own PostgreSQL database on a private test cluster. pastaCluster finds
 * or starts that cluster once per process, palavras builds connection keywords that point at its
 * socket and passfile, and SetUpTestSuite clones kavro_template into a database named after the
 * suite. The admin and operator connections live in file-scope state that the static accessors
 * share, so SetUpTestSuite must run before admin(), db() or conecta(). TearDownTestSuite closes
 * both connections before it drops the database.
 */
#include "support/banco_teste.h"

#include "db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

namespace kavro::test {

namespace {

// The cluster's folder: the one that CTest's fixture started (KAVRO_TEST_PG), or one this
// process starts on first use and stops when it exits.
QString pastaCluster()
{
    // The lambda runs once per process, so every suite in the program shares one cluster.
    static QString pasta = [] {
        const QString link = qEnvironmentVariable("KAVRO_TEST_PG");
        if (!link.isEmpty() && QFileInfo::exists(link + QStringLiteral("/socket")))
            return QFileInfo(link).canonicalFilePath();
        // The folder was built before the atexit handler below was registered, so the stop handler
        // runs before the folder is destroyed.
        static QTemporaryDir base;
        const QString propria = base.filePath(QStringLiteral("pgtest"));
        const QString script = QStringLiteral(KAVRO_SOURCE_DIR "/tests/support/pg-test-cluster");
        if (QProcess::execute(script, {QStringLiteral("start"), propria}) != 0) {
            std::fprintf(stderr, "could not start the tests' PostgreSQL cluster\n");
            std::exit(1);
        }
        // A static copy, because the atexit handler must be a captureless lambda and cannot
        // capture propria.
        static const QString paraParar = propria;
        std::atexit([] { QProcess::execute(QStringLiteral(KAVRO_SOURCE_DIR "/tests/support/pg-test-cluster"),
                                           {QStringLiteral("stop"), paraParar}); });
        return QFileInfo(propria).canonicalFilePath();
    }();
    return pasta;
}

QString banco;
std::unique_ptr<db::Database> conexaoAdmin;
std::unique_ptr<db::Database> conexaoOperador;

} // namespace

db::Palavras palavras(const QString &dbname, const QString &user, const QString &password)
{
    const QString pasta = pastaCluster();
    db::Palavras p{{"host", (pasta + QStringLiteral("/socket")).toUtf8()},
                   {"port", "5432"},
                   {"dbname", dbname.toUtf8()},
                   {"user", user.toUtf8()},
                   {"passfile", (pasta + QStringLiteral("/pgpass")).toUtf8()},
                   {"application_name", "kavro-tests"}};
    if (!password.isEmpty())
        p.emplace_back("password", password.toUtf8());
    return p;
}

void BancoTeste::SetUpTestSuite()
{
    const auto *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    // For example, suite "Pedidos" in process 4321 gets "t_pedidos_4321"; the pid keeps test
    // programs that run at the same time apart.
    banco = QStringLiteral("t_%1_%2").arg(QString::fromUtf8(suite->name()).toLower()).arg(QCoreApplication::applicationPid());
    auto postgres = db::Database::conectar(palavras(QStringLiteral("postgres")));
    // Dropping first clears a database of the same name left by an earlier run.
    postgres->executa(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(banco));
    postgres->executa(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE kavro_template").arg(banco));
    conexaoAdmin = db::Database::conectar(palavras(banco));
    conexaoOperador = conecta();
}

void BancoTeste::TearDownTestSuite()
{
    // The connections close before the drop, and FORCE ends any other session still open on the
    // database.
    conexaoOperador.reset();
    conexaoAdmin.reset();
    auto postgres = db::Database::conectar(palavras(QStringLiteral("postgres")));
    postgres->executa(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(banco));
}

const QString &BancoTeste::nomeBanco() { return banco; }
db::Database &BancoTeste::admin() { return *conexaoAdmin; }
db::Database &BancoTeste::db() { return *conexaoOperador; }

std::unique_ptr<db::Database> BancoTeste::conecta(const QString &user, const QString &password)
{
    auto conexao = db::Database::conectar(palavras(banco, user, password));
    // Every connection made here, db() included, gets the NLS settings; the admin connection does
    // not.
    db::Query(*conexao, QStringLiteral("SELECT kavro.set_nls_parameters()")).exec();
    return conexao;
}

} // namespace kavro::test
