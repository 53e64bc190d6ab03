/*
 * Runs event handlers so that no exception reaches the event loop. Guarda ends quietly on Abort
 * and turns any other exception into text with mensagemDaExcecao. reporta passes that text to the
 * handler set by instalaTratadorExcecao, or to qCritical when none is set.
 */
#include "common/guarda.h"

#include "common/erro.h"
#include "db/db_error.h"

#include <QDebug>

namespace kavro {

namespace {

TratadorExcecao &tratador()
{
    // Created on first use, and instalaTratadorExcecao assigns into this same object.
    static TratadorExcecao t;
    return t;
}

void reporta(const QString &mensagem) noexcept
{
    try {
        if (tratador()) {
            tratador()(mensagem);
            return;
        }
        qCritical().noquote() << mensagem;
    } catch (...) {
        // The error handler itself failed (it has its own fall-backs); never let it escape.
        qCritical().noquote() << mensagem;
    }
}

} // namespace

QString mensagemDaExcecao(const std::exception &e)
{
    // Erro is tested before DbError and std::exception, so its user text is returned unchanged.
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->mensagem();
    if (const auto *db = dynamic_cast<const db::DbError *>(&e)) {
        QString texto = db->message();
        if (!db->detail().isEmpty())
            texto += QLatin1Char('\n') + db->detail();
        return texto;
    }
    return QString::fromUtf8(e.what());
}

bool Guarda(const std::function<void()> &handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        reporta(mensagemDaExcecao(e));
    } catch (...) {
        reporta(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

void instalaTratadorExcecao(TratadorExcecao t) { tratador() = std::move(t); }

} // namespace kavro
