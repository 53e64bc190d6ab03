#pragma once

#include <QString>

namespace kavro::db {

class Database;

// Starts a transaction only when none is active, and ends only the one it started: commit()
// commits it, destruction without commit rolls it back. When a transaction was already open
// (the host's or a caller's), both are no-ops and the owner decides.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool started() const { return started_; }

private:
    Database &db_;
    bool started_ = false;
};

// A savepoint inside an open transaction, for work whose failure is to be swallowed while the
// transaction goes on (a failed statement otherwise aborts the whole transaction). Outside a
// transaction it does nothing, since each statement then stands alone.
// Destruction without release() rolls back to the savepoint.
class Savepoint {
public:
    explicit Savepoint(Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release();
    void rollback();

private:
    Database &db_;
    QString name_;
    bool active_ = false;
};

} // namespace kavro::db
