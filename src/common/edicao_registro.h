#pragma once

#include <functional>

namespace kavro {

namespace db {
class Database;
class Dataset;
} // namespace db
class Dialogs;

// The user's missing rights on the current form, as the session gives them (1 = missing).
struct Direitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Direitos leDireitos(db::Database &db);

// Enabled state of the list screen's buttons. Missing update rights do not disable "Altera":
// the editor then opens read-only.
struct EstadoBotoes {
    bool novo = false;
    bool altera = false;
    bool exclui = false;
    bool imprime = false;
};
EstadoBotoes estadoBotoes(const Direitos &direitos, bool temLinha);

// The hook run inside the transaction after the updates were applied; true for a delete.
using AoGravar = std::function<void(bool exclusao)>;

// Saves the dataset's row: in a transaction (started only when none is active) posts the row,
// applies the cached updates, runs aoGravar and commits, then forgets the applied updates. On
// any error: rollback, the row back in edit with the user's values, and the error rethrown.
void Grava(db::Dataset &dataset, const AoGravar &aoGravar);

// Deletes the current row the same way; on error the cached updates are cancelled. With
// pergunta, asks "Deseja excluir registro?" first and does nothing on No. Without the delete
// right nothing is deleted. Returns true when the row was deleted.
bool ExcluiRegistro(db::Dataset &dataset, bool pergunta, const Direitos &direitos, Dialogs &dialogs,
                    const AoGravar &aoGravar);

} // namespace kavro
