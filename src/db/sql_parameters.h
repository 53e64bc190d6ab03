#pragma once

#include <QString>
#include <QStringList>

namespace kavro::db {

// SQL written with ":name" parameters, translated to PostgreSQL's "$n".
struct SqlParametrizado {
    QString sql;        // the text with every parameter replaced by $n
    QStringList nomes;  // nomes[n - 1] is the name of $n, upper case; a repeated name keeps its $n
    QStringList escritos; // escritos[n - 1]: the same name as first written in the text
};

// Finds ":name" parameters (letters, digits, underscore; names compare without case) outside
// string literals, quoted identifiers, dollar-quoted bodies and comments. "::" is a cast and
// ":=" an assignment, never a parameter.
SqlParametrizado traduzParametros(const QString &sql);

} // namespace kavro::db
