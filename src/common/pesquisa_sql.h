#pragma once

#include "db/dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavro {

// The statement of the search dialogs, line by line: the caller's statement wrapped as
// "SELECT * FROM ( ... ) pesq", the two markers where the search condition and the order go,
// and the initial order.
QStringList montaSqlPesquisa(const QString &sql, const QString &campoOrdem = {});

// The operators of the search, in the order of the list (position 1 to 9).
const QStringList &operadoresPesquisa();

enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

// Replaces the search condition (the lines from the WHERE marker up to the ORDER BY marker) by
// "WHERE <column> <predicate>" with the typed text as the bound parameter ":PESQUISA", whose
// value is given back in valor. campo must be one of the statement's fields.
QStringList defineCondicaoPesquisa(const QStringList &linhas, const db::Campo &campo, const QString &operador,
                                   CaixaPesquisa caixa, const QString &texto, QVariant &valor);

// Replaces the order (from the last ORDER BY marker to the end) by the column's.
QStringList defineOrdemPesquisa(const QStringList &linhas, const QString &campo);

// A column named ROWID (any case) is hidden and left out of the search columns.
bool colunaOculta(const QString &nome);

} // namespace kavro
