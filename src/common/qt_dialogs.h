#pragma once

#include "common/dialogs.h"

class QWidget;

namespace kavro {

// The dialogs as message boxes, parented to the active window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}

    void information(const QString &texto) override;
    void warning(const QString &texto) override;
    void error(const QString &texto) override;
    bool confirm(const QString &texto) override;
    Resposta confirmYesNoCancel(const QString &texto) override;
    void mensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro) override;

private:
    QWidget *parent_;
};

} // namespace kavro
