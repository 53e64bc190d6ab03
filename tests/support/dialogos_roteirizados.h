#pragma once

#include "common/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kavro::test {

// Dialogs for tests: records every text shown ("kind: text") and answers confirmations from a
// queue; a confirmation with no answer queued fails the test.
class DialogosRoteirizados : public Dialogs {
public:
    void responde(Resposta r) { respostas_.append(r); }
    const QStringList &mostrados() const { return mostrados_; }
    void limpa() { mostrados_.clear(); respostas_.clear(); }

    void information(const QString &texto) override;
    void warning(const QString &texto) override;
    void error(const QString &texto) override;
    bool confirm(const QString &texto) override;
    Resposta confirmYesNoCancel(const QString &texto) override;
    void mensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro) override;

private:
    Resposta proxima(const QString &texto);
    QStringList mostrados_;
    QList<Resposta> respostas_;
};

} // namespace kavro::test
