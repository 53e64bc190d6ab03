#pragma once

#include <QString>

namespace kavro {

enum class Resposta { Ok, Sim, Nao, Cancelar };

// The one way rules talk to the user. Screens use the Qt implementation; tests use a scripted
// one. Every text is the system's own, shown exactly as given.
class Dialogs {
public:
    virtual ~Dialogs();

    virtual void information(const QString &texto) = 0;
    virtual void warning(const QString &texto) = 0;
    virtual void error(const QString &texto) = 0;
    // Yes/No; true for Yes.
    virtual bool confirm(const QString &texto) = 0;
    // Yes/No/Cancel.
    virtual Resposta confirmYesNoCancel(const QString &texto) = 0;
    // The large shop-floor message: text, font size in points, error sound.
    virtual void mensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro) = 0;
};

} // namespace kavro
