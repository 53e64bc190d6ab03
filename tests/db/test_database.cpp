/*
 * Tests the db layer on its own table public.t_teste, created once per suite and emptied before
 * each test: type round trips through bound parameters, errors with their SQLSTATE, who ends a
 * transaction, savepoints, sibling and adopted connections, and failed connects.
 */
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/banco_teste.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kavro;
using kavro::db::Database;
using kavro::db::DbError;
using kavro::db::Query;

namespace {

class DatabaseTest : public test::BancoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        admin().executa(QStringLiteral("CREATE TABLE public.t_teste (id integer PRIMARY KEY, texto varchar(100), "
                                       "valor numeric(15,3), quando timestamp, dados bytea)"));
        admin().executa(QStringLiteral("GRANT ALL ON public.t_teste TO kavro_user"));
    }
    void SetUp() override { admin().executa(QStringLiteral("DELETE FROM public.t_teste")); }
};

TEST_F(DatabaseTest, ValuesKeepTheirTypeBothWays)
{
    const QDateTime quando(QDate(2026, 12, 15), QTime(8, 30, 15));
    const QByteArray dados("\x00\x01\xff\x7f", 4);
    // Every value is bound, so the text with a quote and a semicolon is stored literally rather
    // than run.
    Query ins(db(), QStringLiteral("INSERT INTO t_teste VALUES (:id, :texto, :valor, :quando, :dados)"));
    ins.bind(QStringLiteral("id"), 1).bind(QStringLiteral("texto"), QStringLiteral("ç'; DROP TABLE t_teste; --"));
    ins.bind(QStringLiteral("valor"), 12.345).bind(QStringLiteral("quando"), quando).bind(QStringLiteral("dados"), dados);
    EXPECT_EQ(ins.exec().affectedRows(), 1);

    const auto r = Query(db(), QStringLiteral("SELECT id, texto, valor, quando, dados, NULL::text nada, "
                                              "3000000000::bigint grande, true sim FROM t_teste"))
                       .exec();
    ASSERT_EQ(r.rowCount(), 1);
    // Column names are found in any case; integer reads as Int, numeric as Double, NULL as a null
    // variant, and an unknown name throws DbError.
    EXPECT_EQ(r.value(0, QStringLiteral("ID")).typeId(), QMetaType::Int);
    EXPECT_EQ(r.value(0, QStringLiteral("Texto")).toString(), QStringLiteral("ç'; DROP TABLE t_teste; --"));
    EXPECT_EQ(r.value(0, QStringLiteral("valor")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(r.value(0, QStringLiteral("valor")).toDouble(), 12.345);
    EXPECT_EQ(r.value(0, QStringLiteral("quando")).toDateTime(), quando);
    EXPECT_EQ(r.value(0, QStringLiteral("dados")).toByteArray(), dados);
    EXPECT_TRUE(r.value(0, QStringLiteral("nada")).isNull());
    EXPECT_DOUBLE_EQ(r.value(0, QStringLiteral("GRANDE")).toDouble(), 3000000000.0);
    EXPECT_TRUE(r.value(0, QStringLiteral("sim")).toBool());
    EXPECT_THROW(r.value(0, QStringLiteral("nao_existe")), DbError);
}

TEST_F(DatabaseTest, UnboundParameterIsRefusedBeforeTheServer)
{
    // The refusal comes before anything is sent, and the message names the parameter uppercased.
    Query q(db(), QStringLiteral("SELECT * FROM t_teste WHERE id = :id"));
    try {
        q.exec();
        FAIL() << "expected an error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parâmetro 'ID' sem valor."));
    }
}

TEST_F(DatabaseTest, ErrorsCarryTheirSqlState)
{
    Query ins(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (:id)"));
    ins.bind(QStringLiteral("id"), 7).exec();
    try {
        // Running the same insert again repeats id 7, giving 23505, the standard unique-violation
        // code, with a detail from the server.
        ins.exec();
        FAIL() << "expected a unique violation";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        EXPECT_FALSE(e.detail().isEmpty());
    }
    try {
        // 42501 is the standard insufficient-privilege code.
        Query(db(), QStringLiteral("SELECT * FROM kavro.clausula_in_sessao_dados")).exec();
        FAIL() << "operators have no right on the table under a session view";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
    }
}

TEST_F(DatabaseTest, TransactionEndsOnlyWhatItStarted)
{
    {
        // A Transaction made on an idle session owns it, so leaving the scope without commit rolls
        // back.
        db::Transaction t(db());
        EXPECT_TRUE(t.started());
        Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (1)")).exec();
    } // not committed: rolled back
    EXPECT_TRUE(Query(db(), QStringLiteral("SELECT 1 FROM t_teste")).exec().isEmpty());

    db().comando("BEGIN");
    {
        // Under a plain BEGIN the object starts nothing, so its commit leaves the outer
        // transaction open and the later rollback drops row 2; only row 3, committed by its owner,
        // remains.
        db::Transaction inner(db());
        EXPECT_FALSE(inner.started());
        Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (2)")).exec();
        inner.commit(); // the outer owner decides
    }
    EXPECT_TRUE(db().emTransacao());
    db().rollback();
    EXPECT_TRUE(Query(db(), QStringLiteral("SELECT 1 FROM t_teste")).exec().isEmpty());

    {
        db::Transaction t(db());
        Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (3)")).exec();
        t.commit();
    }
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT count(*) FROM t_teste")).exec().scalar().toInt(), 1);
}

TEST_F(DatabaseTest, SavepointKeepsTheTransactionAliveAfterAFailure)
{
    db::Transaction t(db());
    Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (1)")).exec();
    {
        // The failing insert repeats id 1 inside the savepoint; leaving the savepoint's scope
        // restores the transaction, so id 2 still goes in and the commit keeps both rows.
        db::Savepoint sp(db());
        EXPECT_THROW(Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (1)")).exec(), DbError);
    }
    EXPECT_FALSE(db().transacaoAbortada());
    Query(db(), QStringLiteral("INSERT INTO t_teste (id) VALUES (2)")).exec();
    t.commit();
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT count(*) FROM t_teste")).exec().scalar().toInt(), 2);
}

TEST_F(DatabaseTest, SiblingConnectionIsTheSameUserInItsOwnSession)
{
    // The sibling gets extra connection parameters, logs in as the same user to the same database,
    // and runs in its own backend; the password is not among the readable parameters.
    auto irma = db().abrirConexaoIrma({{"application_name", "kavro-worker"}});
    EXPECT_FALSE(irma->adotada());
    const auto mesmo = [](Database &d) {
        return Query(d, QStringLiteral("SELECT session_user, current_database()")).exec();
    };
    EXPECT_EQ(mesmo(*irma).value(0, 0), mesmo(db()).value(0, 0));
    EXPECT_EQ(mesmo(*irma).value(0, 1), mesmo(db()).value(0, 1));
    EXPECT_NE(Query(*irma, QStringLiteral("SELECT pg_backend_pid()")).exec().scalar(),
              Query(db(), QStringLiteral("SELECT pg_backend_pid()")).exec().scalar());
    EXPECT_TRUE(db().parametroConexao("password").isEmpty());
    EXPECT_EQ(irma->parametroConexao("user"), QStringLiteral("operador"));
}

TEST_F(DatabaseTest, AdoptedConnectionIsNeverClosed)
{
    {
        // The adopted wrapper shares db()'s handle; destroying it must not close that handle, as
        // the query afterwards shows.
        auto adotada = Database::adotar(db().handle());
        EXPECT_TRUE(adotada->adotada());
    }
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT 1")).exec().scalar().toInt(), 1);
}

TEST_F(DatabaseTest, ConnectionFailuresAreClearErrors)
{
    try {
        // The server's own text is kept in the message.
        conecta(QStringLiteral("operador"), QStringLiteral("errada"));
        FAIL() << "a wrong password must not connect";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionError());
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed"))) << e.what();
    }
    try {
        // A socket path that does not exist fails with 08001, the standard unable-to-connect code;
        // connect_timeout bounds the wait.
        Database::conectar(QStringLiteral("host=/nonexistent/socket dbname=x connect_timeout=2"));
        FAIL() << "an unreachable server must not connect";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08001"));
    }
}

} // namespace
