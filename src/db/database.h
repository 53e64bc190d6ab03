#pragma once

#include "db/db_error.h"
#include "db/result.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace kavro::db {

class Result;

// Connection keywords for PQconnectdbParams, in order (later ones win).
using Palavras = std::vector<std::pair<QByteArray, QByteArray>>;

// One PostgreSQL connection, owned (closed on destruction) or adopted from the host (never
// closed here). One thread uses a connection at a time; another thread opens its own with
// abrirConexaoIrma.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an owned connection. A "dbname" keyword may itself be a conninfo text or URI (it is
    // expanded by libpq), so a conninfo typed by the user never gets pasted into another one.
    static std::unique_ptr<Database> conectar(const Palavras &palavras);
    static std::unique_ptr<Database> conectar(const QString &conninfo);
    // Adopts a live connection; the caller keeps ownership.
    static std::unique_ptr<Database> adotar(PGconn *conn);

    // A new owned connection with the keywords of this one (same server, database, user and
    // credentials), with the given keywords replacing or adding to them.
    std::unique_ptr<Database> abrirConexaoIrma(const Palavras &substituicoes = {}) const;
    // The live keywords of this connection, the password excluded.
    QString parametroConexao(const char *palavra) const;

    PGconn *handle() const { return conn_; }
    bool adotada() const { return !owned_; }
    bool emTransacao() const;
    bool transacaoAbortada() const;

    // Runs SQL with $n parameters. Throws DbError.
    Result executa(const QString &sql, const QVariantList &parametros = {});
    // Runs one plain command with no parameters and no result rows.
    void comando(const char *sql);
    void commit();
    void rollback();

private:
    Database(PGconn *conn, bool owned);
    void checaConexao() const;

    PGconn *conn_;
    bool owned_;
};

} // namespace kavro::db
