#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kavro {

namespace db {
class Database;
}

// An error of the database's on-line accounting: "CTB_ONLINE" anywhere in the text.
bool ehErroContabil(const QString &mensagem);

// The readable text of an error message, by the database's kavro.pkg_erro__mensagem_erro; the
// message itself when that cannot be asked (lost connection, aborted transaction, ...). Runs
// in a savepoint, so a failure leaves the caller's transaction as it was.
QString traduzMensagemErro(db::Database &db, const QString &mensagem);

// What "Copiar informações técnicas" puts on the clipboard: five lines.
QString textoInformacoesTecnicas(const QString &mensagemExibida, const QString &mensagemTecnica);

// The accounting path of an error: records the failed accounting's inconsistencies, lets
// mostra show them, and always clears them afterwards (also when mostra throws, which is then
// rethrown).
void processaInconsistenciaContabil(db::Database &db, const std::function<void()> &mostra);

// "dd/mm/yyyy a dd/mm/yyyy" of the accounting screen.
QString periodoContabil(const QDate &inicio, const QDate &fim);

} // namespace kavro
