/*
 * Builds a statement from text and named bindings, translates it once into PostgreSQL's $n form
 * and runs it through Database::executa with positional values. The translation is cached until
 * add or setSql change the text, and bindings outlive text changes.
 */
#include "db/query.h"

#include "db/database.h"
#include "db/sql_parameters.h"

namespace kavro::db {

Query::Query(Database &db, const QString &sql) : db_(db), sql_(sql) {}

Query &Query::add(const QString &line)
{
    if (!sql_.isEmpty())
        sql_ += QLatin1Char('\n');
    sql_ += line;
    translated_ = false;
    return *this;
}

void Query::setSql(const QString &sql)
{
    sql_ = sql;
    translated_ = false;
}

void Query::prepareText() const
{
    if (translated_)
        return;
    SqlParametrizado p = traduzParametros(sql_);
    translatedSql_ = p.sql;
    names_ = p.nomes;
    translated_ = true;
}

QStringList Query::parameterNames() const
{
    prepareText();
    return names_;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    // Stored upper case to match the translated names; binding the same name again replaces its
    // value.
    const QString key = name.toUpper();
    for (auto &b : bindings_) {
        if (b.first == key) {
            b.second = value;
            return *this;
        }
    }
    bindings_.append({key, value});
    return *this;
}

void Query::clearBindings() { bindings_.clear(); }

Result Query::exec()
{
    prepareText();
    QVariantList values;
    values.reserve(names_.size());
    // values[n - 1] feeds $n. Unused bindings are ignored, and an unbound name throws before
    // anything is sent.
    for (const QString &name : std::as_const(names_)) {
        auto it = std::find_if(bindings_.cbegin(), bindings_.cend(), [&](const auto &b) { return b.first == name; });
        if (it == bindings_.cend())
            throw DbError(QStringLiteral("Parâmetro '%1' sem valor.").arg(name));
        values.append(it->second);
    }
    return db_.executa(translatedSql_, values);
}

} // namespace kavro::db
