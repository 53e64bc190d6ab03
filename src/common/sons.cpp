/*
 * Resolves the file path of a named sound: a per-user INI setting, when present, overrides a
 * default path under the generic data location.
 */
#include "common/sons.h"

#include <QSettings>
#include <QStandardPaths>

namespace kavro {

QString arquivoSom(const QString &nome)
{
    const QString padrao = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/kavro-pcp/") + nome + QStringLiteral(".wav");
    QSettings configuracao(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kavro-pcp"), QStringLiteral("kavro-pcp"));
    // The default path is returned when the key is absent.
    return configuracao.value(QStringLiteral("Sons/") + nome, padrao).toString();
}

} // namespace kavro
