/*
 * Scans SQL once, left to right, copying it into the output and replacing each :name found outside
 * quotes, comments and dollar-quoted bodies with $n. Those regions are copied whole, so a colon
 * inside them is never a parameter. A repeated name reuses its first number: "a = :cod AND b =
 * :Cod::int" becomes "a = $1 AND b = $1::int", with nomes ["COD"] and escritos ["cod"].
 */
#include "db/sql_parameters.h"

namespace kavro::db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Length of the dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTagLength(const QString &sql, int i)
{
    int j = i + 1;
    if (j < sql.size() && sql[j].isDigit())
        return 0; // "$1" is a positional parameter, not a tag
    while (j < sql.size() && isNameChar(sql[j]))
        ++j;
    // For "$body$" at i, j stops on the second $ at i + 5, which gives 6. A $ whose name
    // characters are not followed by another $ gives 0.
    return (j < sql.size() && sql[j] == QLatin1Char('$')) ? j - i + 1 : 0;
}

} // namespace

SqlParametrizado traduzParametros(const QString &sql)
{
    SqlParametrizado out;
    out.sql.reserve(sql.size() + 8);
    const int n = sql.size();
    int i = 0;
    auto copyUntil = [&](int end) {
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // String literal or quoted identifier; a doubled quote stays inside. E'' strings may
            // escape a quote with a backslash.
            const bool backslashEscapes = c == QLatin1Char('\'') && i > 0
                && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !isNameChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (backslashEscapes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated literal copies the rest of the text.
            copyUntil(qMin(j + 1, n));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The newline itself is left to the main loop.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0, j = i;
            while (j < n) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            copyUntil(qMin(j, n));
        } else if (c == QLatin1Char('$') && dollarTagLength(sql, i) > 0) {
            const int tagLen = dollarTagLength(sql, i);
            const QString tag = sql.mid(i, tagLen);
            // The body runs to the next identical tag, so $a$ inside $b$ stays part of the body.
            // With no closing tag, the rest of the text is copied.
            int end = sql.indexOf(tag, i + tagLen);
            copyUntil(end < 0 ? n : end + tagLen);
        } else if (c == QLatin1Char(':') && (next == QLatin1Char(':') || next == QLatin1Char('='))) {
            copyUntil(i + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(next)) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString written = sql.mid(i + 1, j - i - 1);
            const QString name = written.toUpper();
            int index = out.nomes.indexOf(name);
            if (index < 0) {
                out.nomes.append(name);
                out.escritos.append(written);
                index = out.nomes.size() - 1;
            }
            // Numbers are 1-based positions in nomes.
            out.sql += QLatin1Char('$') + QString::number(index + 1);
            i = j;
        } else {
            // Anything else, including a lone colon or a $ followed by digits, is copied one
            // character at a time.
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace kavro::db
