#pragma once

#include <QString>
#include <stdexcept>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace kavro::db {

// An error reported by the database server or by libpq. what() is the server's primary message;
// sqlState() tells the kind ("23505" unique violation, "08..." connection, "P0001" raised by a
// package), so callers can decide without parsing texts.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &sqlState = {}, const QString &detail = {},
                     const QString &hint = {});

    static DbError fromResult(const PGresult *result, const PGconn *conn);
    static DbError fromConnection(const PGconn *conn, const QString &sqlState = QStringLiteral("08006"));

    QString message() const { return message_; }
    const QString &sqlState() const { return sqlState_; }
    const QString &detail() const { return detail_; }
    const QString &hint() const { return hint_; }
    bool isConnectionError() const { return sqlState_.startsWith(QLatin1String("08")); }

private:
    QString message_;
    QString sqlState_;
    QString detail_;
    QString hint_;
};

} // namespace kavro::db
