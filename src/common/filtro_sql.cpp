/*
 * Builds and applies the criteria filter on a dataset's SQL. montaFiltroSql cuts the statement at
 * the last WHERE and ORDER BY markers and appends a WHERE block with one line per criterion. Every
 * value goes into a KFILTRO_n bind parameter, and the ORDER BY tail is kept apart. aplicaFiltro
 * first runs the statement with a false condition inside a savepoint, so a bad criterion fails on
 * the server without the dataset changing. Only after that does it replace the dataset's SQL and
 * parameters and reopen it.
 */
#include "common/filtro_sql.h"

#include "common/dialogs.h"
#include "common/erro.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

namespace kavro {

namespace {

const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
QString mensagemDataInvalida()
{
    return QCoreApplication::translate("TF_FiltroGlobal2", "Data Inválida!\nFormato válido : DD/MM/AAAA");
}

// Index of the last line holding the marker; a marker on the first line counts as absent.
int ultimaLinhaCom(const QStringList &linhas, const QString &marcador)
{
    for (int i = linhas.size() - 1; i > 0; --i)
        if (linhas[i].contains(marcador))
            return i;
    return -1;
}

bool campoData(const db::Campo &c) { return c.tipo == db::TipoCampo::Data || c.tipo == db::TipoCampo::DataHora; }

// A typed value as the parameter of a field of this type.
QVariant valorTipado(const db::Campo &campo, QString texto)
{
    texto = texto.trimmed();
    if (campoData(campo)) {
        // d/M/yyyy accepts one or two digits for day and month and needs a four-digit year; an
        // impossible day such as the 31st of February is invalid and throws.
        const QDate data = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        if (!data.isValid())
            throw Erro(mensagemDataInvalida());
        // A DataHora field gets midnight of the typed day, so IGUAL on it compares against 00:00
        // of that day.
        return campo.tipo == db::TipoCampo::Data ? QVariant(data) : QVariant(QDateTime(data, QTime(0, 0)));
    }
    // The comma becomes a point only when no point is present: "1,5" becomes "1.5", but "1.234,5"
    // is sent as typed.
    if (campo.numerico() && texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('.')))
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto; // sent untyped: the server reads it as the column's type
}

} // namespace

const QStringList &operadoresFiltro()
{
    static const QStringList operadores = {
        QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),  QStringLiteral("DIFERENTE"),   QStringLiteral("ENTRE"),
        QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"), QStringLiteral("INICIADO"),    QStringLiteral("MAIOR"),
        QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO"),
    };
    return operadores;
}

void ajustaValoresAoOperador(Criterio &criterio)
{
    if (criterio.operador == QLatin1String("NULO"))
        criterio.valor1.clear();
    if (criterio.operador != QLatin1String("ENTRE"))
        criterio.valor2.clear();
}

QString quotaIdentificador(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList FiltroMontado::sqlTeste() const
{
    // The false condition is the last line: it is joined with AND after criteria, or is the WHERE
    // itself when there are none.
    return linhas + QStringList{temCriterios ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")};
}

FiltroMontado montaFiltroSql(const QStringList &linhasSql, const QVector<Criterio> &criterios,
                             const QVector<db::Campo> &campos)
{
    FiltroMontado f;
    QStringList linhas = linhasSql;
    const int where = ultimaLinhaCom(linhas, MarcadorWhere);
    const int orderBy = ultimaLinhaCom(linhas, MarcadorOrderBy);
    // The tail is cut first, so the WHERE cut below works on the shortened list. A WHERE marker at
    // or after the ORDER BY marker then falls outside it and is ignored.
    if (orderBy >= 0) {
        f.cauda = linhas.mid(orderBy);
        linhas = linhas.mid(0, orderBy);
    }
    if (where >= 0 && where < linhas.size())
        linhas = linhas.mid(0, where);

    auto novoParametro = [&f](const QVariant &valor) {
        // Names are numbered by how many parameters exist so far, so they run KFILTRO_1, KFILTRO_2
        // and so on across all criteria; an ENTRE takes two numbers.
        const QString nome = QStringLiteral("KFILTRO_%1").arg(f.parametros.size() + 1);
        f.parametros.append({nome, valor});
        return QLatin1Char(':') + nome;
    };

    for (int i = 0; i < criterios.size(); ++i) {
        const Criterio &c = criterios[i];
        const QString nomeCampo = c.campo.trimmed();
        const auto campo = std::find_if(campos.cbegin(), campos.cend(), [&](const db::Campo &k) {
            return k.nome.compare(nomeCampo, Qt::CaseInsensitive) == 0;
        });
        // Field names match ignoring case and surrounding spaces. An unknown field or an operator
        // outside the list aborts the whole build, not just that criterion.
        if (campo == campos.cend() || !operadoresFiltro().contains(c.operador))
            throw Erro(QCoreApplication::translate("TF_FiltroGlobal2", "Erro no Critério de Seleção!"));
        if (i == 0) {
            // The marker goes back in before WHERE so that a later filter on this SQL finds it and
            // replaces this block instead of adding a second one.
            linhas << MarcadorWhere << QStringLiteral("WHERE ");
            f.temCriterios = true;
        }
        // Any connector other than "OU" becomes AND, including an empty one; the first criterion's
        // connector is ignored.
        const QString conector = i == 0 ? QString()
            : c.conector == QLatin1String("OU") ? QStringLiteral("OR")
                                                 : QStringLiteral("AND");
        QString coluna = quotaIdentificador(campo->nome);
        QString operador;
        QString expressao;
        const QString op = c.operador;
        if (op == QLatin1String("INICIADO") || op == QLatin1String("FINALIZADO") || op == QLatin1String("CONTENDO")) {
            // LIKE compares text: other columns are compared through their text.
            if (campoData(*campo))
                coluna = QStringLiteral("to_char(%1, 'DD/MM/YYYY HH24:MI:SS')").arg(coluna);
            else if (campo->tipo != db::TipoCampo::Texto)
                coluna = QStringLiteral("CAST(%1 AS text)").arg(coluna);
            const QString v = c.valor1.trimmed();
            operador = QStringLiteral("LIKE");
            // The LIKE value skips valorTipado. For example, CONTENDO with " ab " binds "%ab%",
            // and a date column is matched against its to_char text.
            expressao = novoParametro(op == QLatin1String("INICIADO")    ? v + QLatin1Char('%')
                                          : op == QLatin1String("FINALIZADO") ? QLatin1Char('%') + v
                                                                              : QLatin1Char('%') + v + QLatin1Char('%'));
        } else if (op == QLatin1String("NULO")) {
            // IS NULL takes no parameter, so expressao stays empty and the line ends at the
            // operator.
            operador = QStringLiteral("IS NULL");
        } else if (op == QLatin1String("ENTRE")) {
            operador = QStringLiteral("BETWEEN");
            const QString de = novoParametro(valorTipado(*campo, c.valor1));
            const QString ate = novoParametro(valorTipado(*campo, c.valor2));
            expressao = de + QStringLiteral(" AND ") + ate;
        } else if (op == QLatin1String("DENTRO")) {
            operador = QStringLiteral("IN");
            QStringList elementos;
            // Each comma-separated item is its own parameter. For example, "1, 2,3" yields
            // (:KFILTRO_n, ...) with three values trimmed to "1", "2" and "3".
            for (const QString &e : c.valor1.split(QLatin1Char(',')))
                elementos << novoParametro(valorTipado(*campo, e));
            expressao = QLatin1Char('(') + elementos.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            static const QHash<QString, QString> simples = {
                {QStringLiteral("IGUAL"), QStringLiteral("=")},      {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
                {QStringLiteral("MAIOR"), QStringLiteral(">")},      {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
                {QStringLiteral("MENOR"), QStringLiteral("<")},      {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")},
            };
            operador = simples.value(op);
            expressao = novoParametro(valorTipado(*campo, c.valor1));
        }
        // A later line reads, for example, AND  "preco" > :KFILTRO_2. The first line has no
        // connector, so it starts with the two spaces under the WHERE line.
        QString linha = conector + QStringLiteral("  ") + coluna + QLatin1Char(' ') + operador;
        if (!expressao.isEmpty())
            linha += QLatin1Char(' ') + expressao;
        linhas << linha;
    }
    f.linhas = linhas;
    return f;
}

bool aplicaFiltro(db::Dataset &dataset, const QVector<Criterio> &criterios, Dialogs &dialogs)
{
    // Nothing on the dataset changes until the test passes, so every early return leaves its SQL
    // and parameters as they were.
    const auto salvos = dataset.valoresParametros();
    FiltroMontado f;
    try {
        f = montaFiltroSql(dataset.sqlLinhas(), criterios, dataset.campos());
    } catch (const Erro &e) {
        dialogs.error(e.mensagem());
        return false;
    }
    auto valores = salvos;
    // Parameters of a previous filter are dropped before the new ones are added, while the
    // statement's own parameters keep their values.
    valores.removeIf([](const auto &v) { return v.first.startsWith(QLatin1String("KFILTRO_")); });
    valores += f.parametros;

    bool valido = false;
    try {
        db::Savepoint savepoint(dataset.database());
        db::Query teste(dataset.database(), f.sqlTeste().join(QLatin1Char('\n')));
        for (const QString &nome : teste.parameterNames()) {
            const auto it = std::find_if(valores.cbegin(), valores.cend(), [&](const auto &v) { return v.first == nome; });
            // A parameter with neither a saved nor a new value is bound as null instead of failing
            // the test.
            teste.bind(nome, it == valores.cend() ? QVariant() : it->second);
        }
        teste.exec();
        savepoint.release();
        valido = true;
    } catch (const db::DbError &) {
    }
    if (!valido) {
        dialogs.error(QCoreApplication::translate("TF_FiltroGlobal2", "Erro no Critério de Seleção!"));
        return false;
    }
    dataset.setSqlLinhas(f.sqlCompleto());
    dataset.setValoresParametros(valores);
    dataset.open();
    return true;
}

} // namespace kavro
