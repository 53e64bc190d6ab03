#pragma once

#include "db/result.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace kavro::db {

class Database;

// A statement written with ":name" parameters, as the screens write them:
//
//   Query q(db);
//   q.add("SELECT razao_social FROM kavro_fis.empresa");
//   q.add("WHERE codigo_empresa = :empresa");
//   q.bind("empresa", 1);
//   Result r = q.exec();
//
// Values are always sent apart from the text. Names compare without case; every parameter
// must be bound before exec.
class Query {
public:
    explicit Query(Database &db, const QString &sql = {});

    Query &add(const QString &line);
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    // Names of the parameters in order of first appearance, upper case.
    QStringList parameterNames() const;

    Query &bind(const QString &name, const QVariant &value);
    void clearBindings();

    Result exec();

private:
    void prepareText() const;

    Database &db_;
    QString sql_;
    mutable bool translated_ = false;
    mutable QString translatedSql_;
    mutable QStringList names_;
    QVector<QPair<QString, QVariant>> bindings_;
};

} // namespace kavro::db
