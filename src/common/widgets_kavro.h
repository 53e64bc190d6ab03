#pragma once

#include <QString>

class QAction;
class QPushButton;
class QTableView;
class QWidget;

namespace kavro {

namespace db {
class DatasetModel;
}

// Shows the model in the grid, and keeps the grid's current row and the dataset's current
// row together (rows not yet handed to the grid are fetched when the dataset moves to them).
void ligaGradeAoDataset(QTableView *grade, db::DatasetModel *modelo);

// Read-only (single-line edits) or enabled (other edits, buttons, check and radio boxes, combo
// boxes, date and spin edits, grids) = habilita, for every control inside container; panels
// and labels are left as they are.
void HabilitaControles(QWidget *container, bool habilita);

// Lays out the tool bar's controls left to right in the order of their "Tag" property (0, 1,
// ...); invisible ones and those whose Tag is out of range keep their place.
void OrganizaBotoes(QWidget *toolbar);

// A flat tool-bar button in bold navy, which never takes the focus (so a field being typed in
// keeps it), with its Tag for OrganizaBotoes.
QPushButton *criaBotaoBarra(QWidget *toolbar, const QString &nome, const QString &texto, const QString &dica, int tag);

} // namespace kavro
