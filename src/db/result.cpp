/*
 * Wraps one libpq result in a shared pointer whose deleter is PQclear, so copies share the rows
 * and the last copy frees them. Counts give zero when no result is held. Values are checked
 * against bounds and converted through valorDoBanco.
 */
#include "db/result.h"

#include "db/db_error.h"
#include "db/values.h"

#include <libpq-fe.h>

namespace kavro::db {

Result::Result(PGresult *result) : result_(result, PQclear) {}

int Result::rowCount() const { return result_ ? PQntuples(result_.get()) : 0; }
int Result::columnCount() const { return result_ ? PQnfields(result_.get()) : 0; }

QString Result::columnName(int column) const
{
    return QString::fromUtf8(PQfname(result_.get(), column));
}

QStringList Result::columnNames() const
{
    QStringList names;
    for (int c = 0; c < columnCount(); ++c)
        names << columnName(c);
    return names;
}

unsigned int Result::columnType(int column) const { return PQftype(result_.get(), column); }

int Result::columnIndex(const QString &name) const
{
    // Linear scan; when names repeat, the first column that matches without case wins.
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int Result::affectedRows() const
{
    // PQcmdTuples gives an empty text for commands without a row count, which toInt turns into 0.
    return result_ ? QByteArray(PQcmdTuples(result_.get())).toInt() : 0;
}

QString Result::commandStatus() const
{
    return result_ ? QString::fromLatin1(PQcmdStatus(result_.get())) : QString();
}

QVariant Result::value(int row, int column) const
{
    PGresult *r = result_.get();
    // An out-of-range row or column, or an empty result, throws DbError. SQL NULL becomes an
    // invalid QVariant before any conversion.
    if (!r || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("Linha %1, coluna %2 fora do resultado.").arg(row).arg(column));
    if (PQgetisnull(r, row, column))
        return QVariant();
    return valorDoBanco(PQgetvalue(r, row, column), PQgetlength(r, row, column), PQftype(r, column));
}

QVariant Result::value(int row, const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return value(row, column);
}

QVariant Result::scalar() const
{
    return rowCount() > 0 && columnCount() > 0 ? value(0, 0) : QVariant();
}

void Result::expectOneRow(const QString &what) const
{
    if (rowCount() != 1)
        throw DbError(QStringLiteral("%1: esperada uma linha, vieram %2.").arg(what).arg(rowCount()));
}

} // namespace kavro::db
