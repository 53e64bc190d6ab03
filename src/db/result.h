#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

typedef struct pg_result PGresult;

namespace kavro::db {

// The rows of one statement. Values are typed as values.h says; columns are found by name
// without regard to case. Copies share the same rows.
class Result {
public:
    Result() = default;
    explicit Result(PGresult *result);

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    unsigned int columnType(int column) const;
    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    bool isEmpty() const { return rowCount() == 0; }
    // Rows changed by an INSERT, UPDATE or DELETE.
    int affectedRows() const;
    // The command tag ("UPDATE 1", "SELECT 3", ...).
    QString commandStatus() const;

    QVariant value(int row, int column) const;
    // Throws DbError when the column does not exist.
    QVariant value(int row, const QString &name) const;
    // The first column of the first row; null when there is no row.
    QVariant scalar() const;
    // Throws DbError unless the statement returned exactly one row.
    void expectOneRow(const QString &what) const;

private:
    std::shared_ptr<PGresult> result_;
};

} // namespace kavro::db
