/*
 * Error-reporting helpers: they detect accounting errors, ask the database to translate a message,
 * format the technical details for copying, and record and then clear accounting inconsistencies
 * around a display callback.
 */
#include "common/traducao_erro.h"

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

namespace kavro {

bool ehErroContabil(const QString &mensagem) { return mensagem.contains(QLatin1String("CTB_ONLINE")); }

QString traduzMensagemErro(db::Database &db, const QString &mensagem)
{
    try {
        db::Savepoint savepoint(db);
        db::Query q(db, QStringLiteral("select kavro.pkg_erro__mensagem_erro(:1) mensagem from dual"));
        q.bind(QStringLiteral("1"), mensagem);
        const QVariant traduzida = q.exec().scalar();
        savepoint.release();
        // A null translation falls back to the raw message, so the caller always gets text.
        return traduzida.isNull() ? mensagem : traduzida.toString();
    } catch (const std::exception &) {
        return mensagem;
    }
}

QString textoInformacoesTecnicas(const QString &mensagemExibida, const QString &mensagemTecnica)
{
    // The empty QString becomes the blank line between the two sections once the list is joined
    // with newlines.
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), mensagemExibida, QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), mensagemTecnica}
        .join(QLatin1Char('\n'));
}

void processaInconsistenciaContabil(db::Database &db, const std::function<void()> &mostra)
{
    // limpa runs on both success and failure, so recorded inconsistencies do not outlive their
    // display.
    auto limpa = [&db] {
        db::Query(db, QStringLiteral("SELECT kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia()")).exec();
        db::Query(db, QStringLiteral("DELETE FROM kavro_fis.inconsistencia_contabilizacao")).exec();
    };
    try {
        db::Query(db, QStringLiteral("SELECT kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()")).exec();
        mostra();
    } catch (...) {
        try {
            // Any failure while clearing is swallowed, so the exception that gets rethrown is the
            // first one.
            limpa();
        } catch (...) {
        }
        throw;
    }
    // This call sits outside the try, so a clearing failure after a successful display reaches the
    // caller.
    limpa();
}

QString periodoContabil(const QDate &inicio, const QDate &fim)
{
    return inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace kavro
