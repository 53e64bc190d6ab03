/*
 * Turns the global search dialog into a pick list of many rows. The constructor switches the grid
 * to extended selection and adds a select-all button to the toolbar. Open runs the search through
 * the base class and then reads the chosen column of each selected row as text.
 */
#include "common/widgets_kavro.h"
#include "common/c_pesquisa_multipla_selecao5.h"

#include "db/dataset.h"
#include "db/values.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>

namespace kavro {

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(db::Database &db, QWidget *parent, Dialogs *dialogos)
    : TF_PesquisaGlobal5(db, parent, dialogos)
{
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao5"));
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    B_SelecionarTudo = criaBotao(QStringLiteral("B_SelecionarTudo"), QCoreApplication::translate("TF_PesquisaMultiplaSelecao5", "Selecionar &Tudo"), QString(), 4);
    B_SelecionarTudo->setFixedWidth(110);
    OrganizaBotoes(ToolBar1());
    aoClicar(B_SelecionarTudo, [this] { SelecionarTudo(); });
}

void TF_PesquisaMultiplaSelecao5::SelecionarTudo()
{
    // A lazy model holds only the rows fetched so far, so without this loop selectAll would select
    // just those rows.
    while (DBGrid1->model()->canFetchMore({}))
        DBGrid1->model()->fetchMore({});
    DBGrid1->selectAll();
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao5::Open(const QString &SQL, int ResultField, int DefaultField,
                                                             int DefaultOperator, pgStyleMultiplaSelecao Style,
                                                             const QString &OrderField, const Parametros &params)
{
    std::optional<QStringList> resultado;
    if (executa(SQL, DefaultField, DefaultOperator, Style == pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao,
                OrderField, params)) {
        // The selected rows, also when there is one (it need not be the current row).
        QStringList valores;
        for (const QModelIndex &linha : DBGrid1->selectionModel()->selectedRows())
            valores << db::textoDoValor(valorDaLinha(linha.row(), ResultField));
        resultado = valores;
    }
    // The query is closed on both OK and cancel, and only after the selected values have been read
    // from it.
    Query().close();
    return resultado;
}

} // namespace kavro
