/*
 * Builds DbError values from libpq results and connections. The server's diagnostic fields fill
 * the message, SQL state, detail and hint, with fallbacks when a field is absent.
 */
#include "db/db_error.h"

#include <libpq-fe.h>

namespace kavro::db {

namespace {
// Returns an empty string when there is no result or the server sent no such field, so each caller
// can test isEmpty before trying its fallback.
QString field(const PGresult *result, int code)
{
    const char *text = result ? PQresultErrorField(result, code) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

DbError::DbError(const QString &message, const QString &sqlState, const QString &detail, const QString &hint)
    : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), detail_(detail), hint_(hint)
{
}

DbError DbError::fromResult(const PGresult *result, const PGconn *conn)
{
    QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty() && result)
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    if (message.isEmpty() && conn)
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    QString state = field(result, PG_DIAG_SQLSTATE);
    // With no SQL state and a connection that is no longer OK, the state becomes 08006, so
    // isConnectionError reports true.
    if (state.isEmpty() && conn && PQstatus(conn) != CONNECTION_OK)
        state = QStringLiteral("08006");
    return DbError(message, state, field(result, PG_DIAG_MESSAGE_DETAIL), field(result, PG_DIAG_MESSAGE_HINT));
}

DbError DbError::fromConnection(const PGconn *conn, const QString &sqlState)
{
    QString message = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória para a conexão");
    return DbError(message, sqlState);
}

} // namespace kavro::db
