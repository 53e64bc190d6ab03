#pragma once

// The hand-over between the host and the module: the host writes its connection parameters as
// rows of the session-private table kavro.kavro_session (names prefixed "*BDE*"), and DBSync
// reads them into a key=value parameter list and deletes them.

#include <QList>
#include <QString>
#include <QStringList>

namespace kavro {

namespace db {
class Database;
}

inline constexpr char PrefixoHandover[] = "*BDE*";

struct LinhaHandover {
    QString name;
    QString cValue;
};

// Lines "name=value" with every "*BDE*" removed from the name, joined with CRLF and ending in
// CRLF; empty when there are no rows. Rows come in n_value order.
QString handoverToParams(const QList<LinhaHandover> &rows);

// The key=value parameter list of the module's connection.
class ParamList {
public:
    ParamList() = default;
    explicit ParamList(const QString &text);

    // The value of the first line whose key is `key` (exact); empty when there is none.
    QString value(const QString &key) const;
    const QStringList &lines() const { return lines_; }
    QString text() const;

private:
    QStringList lines_;
};

// The whole text as an integer, or `fallback` when it is empty or not a number.
int toIntOr(const QString &text, int fallback);

// Reads the hand-over rows in n_value order, then deletes them (the hand-over is consumed once).
QString LeParametrosSessao(db::Database &db);

// The host's side: writes one hand-over row per parameter, in order. Rows the module does not
// know are ignored by it. Never given a password.
void EscreveParametrosSessao(db::Database &db, const QList<LinhaHandover> &params);

} // namespace kavro
