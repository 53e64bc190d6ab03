/*
 * Turns scale digits or decimal text into Peso's whole grams. deTexto splits a text into digits
 * and a count of decimals and passes them to deInteiro. deInteiro multiplies with an overflow
 * check when there are at most three decimals and divides with rounding otherwise. texto formats
 * the grams back into kilograms.
 */
#include "devices/peso.h"

namespace kavro {

namespace {

constexpr int maxDigitos = 18; // every 18-digit number fits a qint64

// Gives nothing as soon as one multiplication by 10 would overflow qint64.
std::optional<qint64> vezes10(qint64 valor, int vezes)
{
    for (int i = 0; i < vezes; ++i)
        if (__builtin_mul_overflow(valor, qint64(10), &valor))
            return std::nullopt;
    return valor;
}

// valor / 10^vezes, rounded half away from zero.
qint64 dividePor10(qint64 valor, int vezes)
{
    // 10^19 does not fit a qint64, so larger exponents return before the divisor is built.
    if (vezes > maxDigitos)
        return 0;
    qint64 divisor = 1;
    for (int i = 0; i < vezes; ++i)
        divisor *= 10;
    const qint64 q = valor / divisor;
    const qint64 r = valor % divisor;
    // Rounds by the remainder's size: -1235 over 10 gives q -123 and r -5, and since 2·5 ≥ 10 the
    // result is -124.
    if (2 * (r < 0 ? -r : r) >= divisor)
        return valor < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

std::optional<Peso> Peso::deInteiro(qint64 digitos, int decimais)
{
    // 12345 with 2 decimals is multiplied once, giving 123450 g (123.450 kg); with 4 decimals it
    // is divided once, and 1234.5 rounds to 1235 g.
    if (decimais <= 3) {
        const auto gramas = vezes10(digitos, 3 - decimais);
        if (!gramas)
            return std::nullopt;
        return Peso(*gramas);
    }
    return Peso(dividePor10(digitos, decimais - 3));
}

std::optional<Peso> Peso::deTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    QString digitos;
    int decimais = 0;
    bool ponto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digitos += c;
            if (ponto)
                ++decimais;
        } else {
            return std::nullopt;
        }
    }
    // Leading zeros do not count against the size limit.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')) && digitos.size() > decimais + 1)
        digitos.remove(0, 1);
    // A bare sign or a lone "." leaves no digits and gives nothing; "000.050" is trimmed to "0050"
    // and becomes 50 g.
    if (digitos.isEmpty() || digitos.size() > maxDigitos)
        return std::nullopt;
    const qint64 valor = digitos.toLongLong();
    return deInteiro(negativo ? -valor : valor, decimais);
}

QString Peso::texto() const
{
    const qint64 absoluto = gramas_ < 0 ? -gramas_ : gramas_;
    // The sign is written separately so that -5 g prints "-0.005" instead of losing it in the zero
    // kilos.
    return QStringLiteral("%1%2.%3")
        .arg(gramas_ < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 1000)
        .arg(absoluto % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace kavro
