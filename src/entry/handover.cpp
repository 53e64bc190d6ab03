/*
 * Converts the host's session hand-over rows into CRLF-terminated name=value text and back.
 * EscreveParametrosSessao stores each parameter as a prefixed row numbered by n_value.
 * LeParametrosSessao reads those rows in n_value order, deletes them and formats them with
 * handoverToParams. ParamList splits the resulting text into lines for key lookup. The prefix is
 * added on write and stripped on read, so keys in the text carry no prefix.
 */
#include "entry/handover.h"

#include "db/database.h"
#include "db/query.h"

namespace kavro {

QString handoverToParams(const QList<LinhaHandover> &rows)
{
    QString text;
    for (const LinhaHandover &row : rows) {
        QString name = row.name;
        // remove() drops every occurrence of the prefix, not only a leading one, so "*BDE*a*BDE*b"
        // becomes "ab".
        name.remove(QLatin1String(PrefixoHandover));
        text += name + QLatin1Char('=') + row.cValue + QStringLiteral("\r\n");
    }
    return text;
}

ParamList::ParamList(const QString &text)
{
    QString normalized = text;
    // CRLF is folded to LF first so the split leaves no trailing CR on values; a lone CR stays
    // inside its line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_ = normalized.split(QLatin1Char('\n'));
    // Text ending in a line break splits into a final empty element, which is dropped so "a=1\r\n"
    // stays one line; empty text ends as an empty list.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

QString ParamList::value(const QString &key) const
{
    for (const QString &line : lines_) {
        const int eq = line.indexOf(QLatin1Char('='));
        // The key is everything before the first '=', so a value may contain '=': for "url=a=b"
        // and key "url" the result is "a=b". Lines without '=' never match.
        if (eq >= 0 && line.left(eq) == key)
            return line.mid(eq + 1);
    }
    return QString();
}

QString ParamList::text() const
{
    QString text;
    for (const QString &line : lines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

int toIntOr(const QString &text, int fallback)
{
    bool ok = false;
    // Trimming lets " 42 " read as 42; empty text or a non-integer such as "4.5" fails toInt and
    // gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString LeParametrosSessao(db::Database &db)
{
    db::Query select(db, QStringLiteral("SELECT name, c_value, n_value FROM kavro.kavro_session "
                                        "WHERE name LIKE '*BDE*%' ORDER BY n_value"));
    const db::Result r = select.exec();
    QList<LinhaHandover> rows;
    for (int i = 0; i < r.rowCount(); ++i)
        rows.append({r.value(i, 0).toString(), r.value(i, 1).toString()});
    // The delete runs only after the select result is read, so the rows returned are the ones
    // consumed.
    db::Query(db, QStringLiteral("DELETE FROM kavro.kavro_session WHERE name LIKE '*BDE*%'")).exec();
    return handoverToParams(rows);
}

void EscreveParametrosSessao(db::Database &db, const QList<LinhaHandover> &params)
{
    db::Query insert(db, QStringLiteral("INSERT INTO kavro.kavro_session (name, c_value, n_value) "
                                        "VALUES (:name, :c_value, :n_value)"));
    int ordem = 0;
    for (const LinhaHandover &p : params) {
        insert.bind(QStringLiteral("name"), QLatin1String(PrefixoHandover) + p.name);
        insert.bind(QStringLiteral("c_value"), p.cValue);
        // n_value counts from 1 in list order, which is the order LeParametrosSessao sorts by.
        insert.bind(QStringLiteral("n_value"), ++ordem);
        insert.exec();
    }
}

} // namespace kavro
