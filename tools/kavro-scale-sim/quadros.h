#pragma once

#include "devices/peso.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kavro::sim {

// One reading of the simulated scale's display.
struct Leitura {
    Peso peso;
    bool estavel = true;
};

// A step of the script: a reading sent vezes times in a row. Each step is one weighing.
struct Passo {
    Leitura leitura;
    int vezes = 1;
};

// "12.345" stable, "12.345u" moving, "x5" repeats: "0x5,12.345ux3,12.345x10". Items are
// separated by commas, blanks or line breaks; "#" starts a comment to the end of the line.
// Nothing, with the reason in erro, when an item does not read.
std::optional<QList<Passo>> leRoteiro(const QString &texto, QString *erro);
std::optional<Leitura> leLeitura(const QString &item);

enum class Formato { Fixo, Numerado, Colchetes };
std::optional<Formato> formatoDoNome(const QString &nome);

struct OpcoesQuadro {
    Formato formato = Formato::Fixo;
    int decimais = 3;
    char estavel = 'E';
    char oscilando = 'O';
};

// The bytes of one frame, each ending with CR LF:
//   fixed      STX, weight field (7: sign or blank, then the number zero-padded), blank,
//              stability character, ETX
//   numbered   STX, weighing number (4 digits), blank, weight field, blank, stability, ETX
//   bracketed  "[", "U" while moving, the number zero-padded to 7, "]"
// Nothing when the weight does not fit its field.
std::optional<QByteArray> quadro(const OpcoesQuadro &opcoes, const Leitura &leitura, int numeroPesagem);

} // namespace kavro::sim
