/*
 * Wraps one libpq connection. Static factories open it from keyword/value pairs or adopt a handle
 * from the host, and abrirConexaoIrma copies its live keywords into a new connection. executa runs
 * parameterized SQL, turning failures into DbError and results into Result. Every new connection
 * passes through adotar, which builds an unowned object, so conectar and abrirConexaoIrma then
 * mark it owned so that the destructor closes it. Each query first checks that the connection is
 * still up.
 */
#include "db/database.h"

#include "db/result.h"
#include "db/values.h"

#include <libpq-fe.h>

namespace kavro::db {

namespace {

// Installed as the notice processor, so server notices are dropped instead of going through
// libpq's default printing to stderr.
void ignoreNotice(void *, const char *) {}

} // namespace

Database::Database(PGconn *conn, bool owned) : conn_(conn), owned_(owned) {}

Database::~Database()
{
    if (owned_ && conn_)
        PQfinish(conn_);
}

namespace {

std::unique_ptr<Database> conectarPalavras(const Palavras &palavras, bool expandDbname)
{
    // Both arrays end with a null entry, which libpq reads as the end of the list; the pointers
    // borrow from palavras, which outlives the call.
    std::vector<const char *> keys, values;
    for (const auto &[k, v] : palavras) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // With expand_dbname set to 1, a dbname value that is itself a conninfo string or URI is
    // parsed into keywords.
    PGconn *conn = PQconnectdbParams(keys.data(), values.data(), expandDbname ? 1 : 0);
    // A failed connection still yields a PGconn carrying the error text, so the error is built
    // from it before it is freed; 08001 is the SQLSTATE passed in as the default code.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        DbError error = DbError::fromConnection(conn, QStringLiteral("08001"));
        PQfinish(conn);
        throw error;
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    // adotar checks the status again and wraps the handle unowned; the callers set owned_
    // afterwards.
    return Database::adotar(conn);
}

} // namespace

std::unique_ptr<Database> Database::conectar(const Palavras &palavras)
{
    auto db = conectarPalavras(palavras, true);
    db->owned_ = true;
    return db;
}

std::unique_ptr<Database> Database::conectar(const QString &conninfo)
{
    // The whole text goes in as dbname, so libpq's expansion parses it; nothing is concatenated.
    return conectar(Palavras{{"dbname", conninfo.toUtf8()}});
}

std::unique_ptr<Database> Database::adotar(PGconn *conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        throw DbError::fromConnection(conn);
    return std::unique_ptr<Database>(new Database(conn, false));
}

std::unique_ptr<Database> Database::abrirConexaoIrma(const Palavras &substituicoes) const
{
    checaConexao();
    Palavras palavras;
    PQconninfoOption *options = PQconninfo(conn_);
    // Empty or unset keywords are skipped, so libpq's own defaults apply to them in the new
    // connection.
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        palavras.emplace_back(QByteArray(o->keyword), QByteArray(o->val));
    }
    PQconninfoFree(options);
    // Each substitution first removes every existing pair with that keyword, then appends; e.g.
    // {"dbname", "x"} replaces the copied dbname.
    for (const auto &[k, v] : substituicoes) {
        std::erase_if(palavras, [&](const auto &p) { return p.first == k; });
        palavras.emplace_back(k, v);
    }
    // The keywords are values already, never a conninfo text to expand.
    auto db = conectarPalavras(palavras, false);
    db->owned_ = true;
    return db;
}

QString Database::parametroConexao(const char *palavra) const
{
    if (qstrcmp(palavra, "password") == 0)
        return QString();
    QString value;
    PQconninfoOption *options = PQconninfo(conn_);
    // Takes the value of the matching keyword; an absent or unset keyword gives an empty QString.
    for (PQconninfoOption *o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, palavra) == 0 && o->val)
            value = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return value;
}

bool Database::emTransacao() const
{
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    // A transaction in error still counts as open, because it must be rolled back before new
    // commands can run.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

bool Database::transacaoAbortada() const { return PQtransactionStatus(conn_) == PQTRANS_INERROR; }

void Database::checaConexao() const
{
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
        throw DbError::fromConnection(conn_);
}

Result Database::executa(const QString &sql, const QVariantList &parametros)
{
    checaConexao();
    // params must stay alive until PQexecParams returns, because values points into each dados
    // buffer. A null parameter passes a null pointer, which libpq sends as SQL NULL.
    std::vector<ParametroBanco> params;
    params.reserve(parametros.size());
    for (const QVariant &v : parametros)
        params.push_back(parametroDoValor(v));
    std::vector<const char *> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    for (const ParametroBanco &p : params) {
        values.push_back(p.nulo ? nullptr : p.dados.constData());
        lengths.push_back(p.dados.size());
        formats.push_back(p.formato);
        types.push_back(p.tipo);
    }
    const QByteArray text = sql.toUtf8();
    // The final 0 asks for every result column in text format.
    PGresult *r = PQexecParams(conn_, text.constData(), int(params.size()), types.data(), values.data(),
                               lengths.data(), formats.data(), 0);
    // A null PGresult is handled as a fatal error, so the error is built from the connection.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        DbError error = DbError::fromResult(r, conn_);
        PQclear(r);
        throw error;
    }
    return Result(r);
}

void Database::comando(const char *sql)
{
    executa(QString::fromLatin1(sql));
}

void Database::commit() { comando("COMMIT"); }
void Database::rollback() { comando("ROLLBACK"); }

} // namespace kavro::db
