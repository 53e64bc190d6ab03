/*
 * Tick grids for the label dialogs. Column 0 holds a checkable item and the titles start at column
 * 1. Rows are written with signals blocked, so only the operator's changes to column 0 reach the
 * caller's handler.
 */
#include "labels/grade_selecao.h"

#include "common/guarda.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace kavro::labels {

QTableWidget *criaGradeSelecao(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    // One extra column ahead of the titles for the tick. With three titles the grid has four
    // columns, and text c lands in column c+1.
    auto *grade = new QTableWidget(0, int(titulos.size()) + 1, pai);
    grade->setObjectName(nome);
    grade->setHorizontalHeaderLabels(QStringList(QString()) + titulos);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    grade->setColumnWidth(0, 28);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

void preencheLinhaSelecao(QTableWidget *grade, int linha, bool marcado, const QStringList &textos)
{
    // Blocks itemChanged while the row is rebuilt, so setItem and setCheckState here never reach
    // aoMarcarLinha's handler.
    const QSignalBlocker bloqueio(grade);
    // Grows the grid when the row is past the end, so a caller need not set the count first.
    if (grade->rowCount() <= linha)
        grade->setRowCount(linha + 1);
    auto *marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    marca->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    grade->setItem(linha, 0, marca);
    for (int c = 0; c < textos.size(); ++c) {
        auto *item = new QTableWidgetItem(textos[c]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grade->setItem(linha, c + 1, item);
    }
    grade->viewport()->update();
}

void aoMarcarLinha(QTableWidget *grade, const std::function<void(int linha, bool marcado)> &aoMarcar)
{
    QObject::connect(grade, &QTableWidget::itemChanged, grade, [aoMarcar](QTableWidgetItem *item) {
        // Only tick-column changes are reported; changes to the text items are ignored.
        if (item->column() == 0)
            Guarda([&] { aoMarcar(item->row(), item->checkState() == Qt::Checked); });
    });
}

} // namespace kavro::labels
