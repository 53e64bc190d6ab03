#pragma once

#include <QDateTime>
#include <functional>

class QWidget;

namespace kavro {

namespace db {
class Database;
}
class Dialogs;

// True when the server's and the local clock differ by at most 3 hours (exactly 3 passes).
bool clockOk(const QDateTime &servidor, const QDateTime &local);

struct Relogios {
    std::function<QDateTime()> servidor;
    std::function<QDateTime()> local;
};
// The server's clock (DataServidor on db) and this computer's.
Relogios relogiosReais(db::Database &db);

// Shows a screen just created by an entry point. Modeless: shown at once, and it lives on.
// Modal: shown only when the clocks agree (else the warning "Data/hora do servidor é muito
// diferente do computador local."), and destroyed before returning either way. The server's
// clock is read in both modes.
void ExibeTela(QWidget *form, bool modal, Dialogs &dialogs, const Relogios &relogios);

} // namespace kavro
