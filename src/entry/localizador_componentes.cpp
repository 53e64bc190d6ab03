/*
 * Loads an INI-like file into a hash from source text to translation and answers Qt translation
 * lookups from it. Context, disambiguation and plural count are ignored.
 */
#include "entry/localizador_componentes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace kavro {

bool LocalizadorComponentes::carrega(const QString &arquivo)
{
    textos_.clear();
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    // secao counts section headers from 0, so only pairs under the second header (secao == 1) are
    // kept; lines before any header are ignored.
    int secao = -1;
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            ++secao;
            continue;
        }
        const int igual = linha.indexOf(QLatin1Char('='));
        // igual > 0 skips lines with an empty key; a repeated key overwrites the earlier
        // translation.
        if (secao == 1 && igual > 0)
            textos_.insert(linha.left(igual), linha.mid(igual + 1));
    }
    return !textos_.isEmpty();
}

QString LocalizadorComponentes::translate(const char *, const char *sourceText, const char *, int) const
{
    // An unknown text yields an empty string, which Qt treats as no translation.
    return textos_.value(QString::fromUtf8(sourceText));
}

QString LocalizadorComponentes::arquivoPadrao()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

} // namespace kavro
