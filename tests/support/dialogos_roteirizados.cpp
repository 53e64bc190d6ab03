/*
 * Dialogs for tests, backed by two lists: mostrados_ records each shown text with a kind prefix,
 * and respostas_ holds queued answers. confirm and confirmYesNoCancel take answers from respostas_
 * in the order they were queued.
 */
#include "support/dialogos_roteirizados.h"

#include <gtest/gtest.h>

namespace kavro::test {

void DialogosRoteirizados::information(const QString &texto) { mostrados_ << QStringLiteral("information: ") + texto; }
void DialogosRoteirizados::warning(const QString &texto) { mostrados_ << QStringLiteral("warning: ") + texto; }
void DialogosRoteirizados::error(const QString &texto) { mostrados_ << QStringLiteral("error: ") + texto; }

Resposta DialogosRoteirizados::proxima(const QString &texto)
{
    // The failure does not stop the test, and answering Nao lets the code under test go on.
    if (respostas_.isEmpty()) {
        ADD_FAILURE() << "no answer queued for: " << texto.toStdString();
        return Resposta::Nao;
    }
    return respostas_.takeFirst();
}

bool DialogosRoteirizados::confirm(const QString &texto)
{
    mostrados_ << QStringLiteral("confirm: ") + texto;
    // Any queued answer other than Sim reads as no.
    return proxima(texto) == Resposta::Sim;
}

Resposta DialogosRoteirizados::confirmYesNoCancel(const QString &texto)
{
    mostrados_ << QStringLiteral("confirm3: ") + texto;
    return proxima(texto);
}

void DialogosRoteirizados::mensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro)
{
    // The font size and the sound flag go into the prefix, so tests can check them.
    mostrados_ << QStringLiteral("mensagemPadrao(%1,%2): ").arg(tamanhoFonte).arg(disparaSomErro) + texto;
}

} // namespace kavro::test
