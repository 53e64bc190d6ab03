/*
 * Provides the save and delete routines shared by the record editors, along with the reading of
 * the user's missing rights. leDireitos asks the session for three flags, and estadoBotoes turns
 * them, together with whether a row exists, into button states. Grava and ExcluiRegistro wrap the
 * dataset's cached-update cycle in a transaction: post or remove, apply, hook, commit, then
 * commitUpdates. On failure they restore the dataset before rethrowing.
 */
#include "common/edicao_registro.h"

#include "common/dialogs.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QCoreApplication>

namespace kavro {

Direitos leDireitos(db::Database &db)
{
    const db::Result r = db::Query(db, QStringLiteral(
        "SELECT coalesce(kavro.pkg_kavro__get_no_insert(),0) no_insert, coalesce(kavro.pkg_kavro__get_no_update(),0) no_update,"
        " coalesce(kavro.pkg_kavro__get_no_delete(),0) no_delete from DUAL")).exec();
    r.expectOneRow(QStringLiteral("Direitos"));
    // coalesce turns a null flag into 0, so only an exact 1 marks a right as missing; any other
    // number leaves the right granted.
    auto falta = [&r](const char *campo) { return r.value(0, QString::fromLatin1(campo)).toDouble() == 1; };
    return Direitos{falta("no_insert"), falta("no_update"), falta("no_delete")};
}

EstadoBotoes estadoBotoes(const Direitos &direitos, bool temLinha)
{
    // novo needs only the insert right, exclui needs a row and the delete right, and altera and
    // imprime need just a row. For example, NO_Delete with a row gives {true, true, false, true}.
    return EstadoBotoes{!direitos.NO_Insert, temLinha, temLinha && !direitos.NO_Delete, temLinha};
}

void Grava(db::Dataset &dataset, const AoGravar &aoGravar)
{
    db::Database &db = dataset.database();
    try {
        db::Transaction transacao(db);
        dataset.post();
        dataset.applyUpdates();
        if (aoGravar)
            aoGravar(false);
        transacao.commit();
        // A transaction that was already open (the host's) is the host's to end.
    } catch (...) {
        if (db.emTransacao())
            db.rollback();
        if (dataset.isOpen() && !dataset.isEmpty())
            dataset.edit();
        throw;
    }
    // Reached only after the commit succeeded; on any error the rethrow skips it.
    dataset.commitUpdates();
}

bool ExcluiRegistro(db::Dataset &dataset, bool pergunta, const Direitos &direitos, Dialogs &dialogs,
                    const AoGravar &aoGravar)
{
    if (direitos.NO_Delete || !dataset.isOpen() || dataset.isEmpty())
        return false;
    if (pergunta && !dialogs.confirm(QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?")))
        return false;
    db::Database &db = dataset.database();
    try {
        db::Transaction transacao(db);
        dataset.remove();
        dataset.applyUpdates();
        if (aoGravar)
            aoGravar(true);
        transacao.commit();
    } catch (...) {
        if (db.emTransacao())
            db.rollback();
        dataset.cancelUpdates();
        throw;
    }
    dataset.commitUpdates();
    return true;
}

} // namespace kavro
