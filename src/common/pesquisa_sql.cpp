/*
 * Builds and edits the statement of the search dialogs as a list of lines, where two marker
 * comments bound the replaceable WHERE and ORDER BY parts. montaSqlPesquisa makes the first list.
 * defineCondicaoPesquisa and defineOrdemPesquisa each take a list and return a new one with their
 * part replaced, so they can be called repeatedly and in either order. The markers are found by a
 * substring search on each line.
 */
#include "common/pesquisa_sql.h"

#include "common/filtro_sql.h"

namespace kavro {

namespace {

const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// Gives the index of the first line that contains the marker, or of the last one when ultima is
// set, and -1 when no line has it.
int linhaCom(const QStringList &linhas, const QString &marcador, bool ultima)
{
    if (ultima) {
        for (int i = linhas.size() - 1; i >= 0; --i)
            if (linhas[i].contains(marcador))
                return i;
        return -1;
    }
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].contains(marcador))
            return i;
    return -1;
}

} // namespace

QStringList montaSqlPesquisa(const QString &sql, const QString &campoOrdem)
{
    // PostgreSQL needs an alias for a subquery in FROM.
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") pesq"), MarcadorWhere, MarcadorOrderBy};
    // With a blank campoOrdem, no ORDER BY line follows the marker.
    if (!campoOrdem.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + quotaIdentificador(campoOrdem.trimmed());
    return linhas;
}

const QStringList &operadoresPesquisa()
{
    static const QStringList operadores = {
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return operadores;
}

QStringList defineCondicaoPesquisa(const QStringList &linhas, const db::Campo &campo, const QString &operador,
                                   CaixaPesquisa caixa, const QString &texto, QVariant &valor)
{
    QStringList novas = linhas;
    int where = linhaCom(novas, MarcadorWhere, false);
    const int orderBy = linhaCom(novas, MarcadorOrderBy, false);
    // The old condition is the WHERE marker and every line after it, up to the ORDER BY marker, or
    // up to the end when that marker is missing or comes first. With no WHERE marker, the new
    // condition goes just before the ORDER BY marker, or at the end.
    if (where >= 0) {
        const int fim = orderBy > where ? orderBy : novas.size();
        novas.erase(novas.begin() + where, novas.begin() + fim);
    } else {
        where = orderBy >= 0 ? orderBy : novas.size();
    }

    const bool like = operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado");
    QString coluna = quotaIdentificador(campo.nome);
    QString busca = texto.trimmed();
    // Example: Maiusculas on a date column with Contendo and the text "ab" gives "WHERE
    // Upper(to_char(<column>, 'DD/MM/YYYY')) LIKE :PESQUISA" with valor "%AB%".
    if (caixa != CaixaPesquisa::Identico) {
        // Case folding works on text: dates as the user writes them, other columns as text.
        if (campo.tipo == db::TipoCampo::Data || campo.tipo == db::TipoCampo::DataHora)
            coluna = QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(coluna);
        else if (campo.tipo != db::TipoCampo::Texto)
            coluna = QStringLiteral("CAST(%1 AS text)").arg(coluna);
        const bool maiusculas = caixa == CaixaPesquisa::Maiusculas;
        coluna = (maiusculas ? QStringLiteral("Upper(") : QStringLiteral("Lower(")) + coluna + QLatin1Char(')');
        busca = maiusculas ? busca.toUpper() : busca.toLower();
    } else if (like && campo.tipo != db::TipoCampo::Texto) {
        coluna = QStringLiteral("CAST(%1 AS text)").arg(coluna); // LIKE compares text
    }

    QString predicado;
    if (operador == QLatin1String("Contendo")) {
        predicado = QStringLiteral("LIKE :PESQUISA");
        busca = QLatin1Char('%') + busca + QLatin1Char('%');
    } else if (operador == QLatin1String("Iniciado")) {
        predicado = QStringLiteral("LIKE :PESQUISA");
        busca += QLatin1Char('%');
    } else if (operador == QLatin1String("Finalizado")) {
        predicado = QStringLiteral("LIKE :PESQUISA");
        busca.prepend(QLatin1Char('%'));
    } else {
        // An operator that is not in the list falls back to "=", so the predicate always uses one
        // of the listed operators.
        predicado = (operadoresPesquisa().contains(operador) ? operador : QStringLiteral("=")) + QStringLiteral(" :PESQUISA");
    }
    // valor is always a string, even for numeric and date columns.
    valor = busca;
    novas.insert(where, MarcadorWhere);
    novas.insert(where + 1, QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + predicado);
    return novas;
}

QStringList defineOrdemPesquisa(const QStringList &linhas, const QString &campo)
{
    QStringList novas = linhas;
    // Everything from the last ORDER BY marker on, the marker included, is dropped and replaced.
    // With no marker, the new order is appended at the end.
    const int orderBy = linhaCom(novas, MarcadorOrderBy, true);
    if (orderBy >= 0)
        novas = novas.mid(0, orderBy);
    novas << MarcadorOrderBy << QStringLiteral("ORDER BY ") + quotaIdentificador(campo.trimmed());
    return novas;
}

bool colunaOculta(const QString &nome) { return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0; }

} // namespace kavro
