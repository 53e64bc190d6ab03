/*
 * Implements the scoped Transaction and Savepoint guards over Database. Each guard records whether
 * it opened something and closes only that, rolling back from its destructor unless it was
 * committed or released.
 */
#include "db/transaction.h"

#include "db/database.h"
#include "db/result.h"

#include <atomic>

namespace kavro::db {

Transaction::Transaction(Database &db) : db_(db)
{
    if (!db_.emTransacao()) {
        db_.comando("BEGIN");
        started_ = true;
    }
}

Transaction::~Transaction()
{
    if (!started_)
        return;
    try {
        db_.rollback();
    } catch (...) {
        // The connection is gone; the server has dropped the transaction with it.
    }
}

void Transaction::commit()
{
    if (!started_)
        return;
    // Cleared before committing, so a commit that throws is not followed by a rollback from the
    // destructor.
    started_ = false;
    db_.commit();
}

Savepoint::Savepoint(Database &db) : db_(db)
{
    if (!db_.emTransacao())
        return;
    // Shared by all savepoints in the process, so nested savepoints get distinct names such as
    // kavro_sp_1 and kavro_sp_2.
    static std::atomic<unsigned> counter{0};
    name_ = QStringLiteral("kavro_sp_%1").arg(++counter);
    db_.executa(QStringLiteral("SAVEPOINT ") + name_);
    active_ = true;
}

Savepoint::~Savepoint()
{
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release()
{
    if (!active_)
        return;
    active_ = false;
    db_.executa(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

void Savepoint::rollback()
{
    if (!active_)
        return;
    active_ = false;
    db_.executa(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
    db_.executa(QStringLiteral("RELEASE SAVEPOINT ") + name_);
}

} // namespace kavro::db
