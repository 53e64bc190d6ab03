#pragma once

#include <QString>

namespace kavro {

// Where a sound of the module lives: the setting "Sons/<nome>" of the module's settings file,
// by default "<nome>.wav" in the module's folder under the XDG data folder. nome is "Erro" or "Ok".
QString arquivoSom(const QString &nome);

} // namespace kavro
