#pragma once

#include "db/dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kavro {

class Dialogs;

// One row of the criteria filter: connector "E"/"OU", field name, operator, values.
struct Criterio {
    QString conector = QStringLiteral("E");
    QString campo;
    QString operador = QStringLiteral("IGUAL");
    QString valor1;
    QString valor2;
    bool operator==(const Criterio &) const = default;
};

// The operators of the filter, as the user picks them.
const QStringList &operadoresFiltro();
// "NULO" clears both values; anything but "ENTRE" clears the second.
void ajustaValoresAoOperador(Criterio &criterio);

// An identifier in double quotes, any quote in it doubled.
QString quotaIdentificador(const QString &nome);

// A statement rebuilt with the criteria: the lines up to the "/* Clausula WHERE */" marker (a
// previous filter's lines from the marker on are dropped), the criteria lines, and the tail from
// "/* Clausula ORDER BY */" on. Every value is a bound parameter.
struct FiltroMontado {
    QStringList linhas;  // up to the criteria, without the tail
    QStringList cauda;   // the ORDER BY part
    QVector<QPair<QString, QVariant>> parametros;
    bool temCriterios = false;

    QStringList sqlCompleto() const { return linhas + cauda; }
    // The statement that tests the criteria without reading a row.
    QStringList sqlTeste() const;
};

// Builds the filter. Field names must be fields of campos; a date that is not "dd/mm/yyyy"
// throws Erro("Data Inválida!\nFormato válido : DD/MM/AAAA").
FiltroMontado montaFiltroSql(const QStringList &linhasSql, const QVector<Criterio> &criterios,
                             const QVector<db::Campo> &campos);

// The filter dialog's OK: builds the statement, tests it, and reopens the dataset with it.
// Returns false, leaving the dataset as it was, after telling the user why ("Data Inválida!..."
// or "Erro no Critério de Seleção!").
bool aplicaFiltro(db::Dataset &dataset, const QVector<Criterio> &criterios, Dialogs &dialogs);

} // namespace kavro
