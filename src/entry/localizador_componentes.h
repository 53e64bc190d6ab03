#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

namespace kavro {

// Translations of the widget toolkit's own texts (standard buttons and dialogs), read from the
// optional file "traducaodevexpress.ini" beside the executable. The file holds one section per
// language, each with lines "source text=translation"; like the original localiser, the second
// section listed is used.
class LocalizadorComponentes : public QTranslator {
public:
    // Reads the file; false (and no texts) when it is missing or has fewer than two sections.
    bool carrega(const QString &arquivo);
    bool isEmpty() const override { return textos_.isEmpty(); }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;

    // The file beside the running executable.
    static QString arquivoPadrao();

private:
    QHash<QString, QString> textos_;
};

} // namespace kavro
