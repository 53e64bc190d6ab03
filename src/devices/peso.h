#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace kavro {

// A weight in kilograms, kept exactly as a whole number of grams so that readings compare and
// add up without drift. Scales that send more than three decimals are rounded to the gram
// (half away from zero).
class Peso {
public:
    constexpr Peso() = default;
    static constexpr Peso deGramas(qint64 gramas) { return Peso(gramas); }

    // digitos / 10^decimais kg (decimais may be negative: a multiplier). Nothing when the
    // result does not fit.
    static std::optional<Peso> deInteiro(qint64 digitos, int decimais);
    // A decimal number with "." as the separator: an optional sign, digits, optionally "."
    // and more digits; blanks around it are ignored. Nothing for anything else.
    static std::optional<Peso> deTexto(const QString &texto);

    constexpr qint64 gramas() const { return gramas_; }
    double quilos() const { return double(gramas_) / 1000.0; }
    // "0.000": three decimals, "." as the separator, a "-" for negative weights.
    QString texto() const;

    constexpr auto operator<=>(const Peso &) const = default;

private:
    constexpr explicit Peso(qint64 gramas) : gramas_(gramas) {}
    qint64 gramas_ = 0;
};

} // namespace kavro
