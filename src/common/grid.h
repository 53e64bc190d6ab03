#pragma once

// The grid routines that need the widget: its visible columns, and the export with its dialog.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QTableView;
class QWidget;

namespace kavro {

class Dialogs;

// The grid's visible columns in on-screen order: (model column, width in pixels).
QList<QPair<int, int>> colunasVisiveis(const QTableView *grid);

// The save dialog of the grid export; empty when cancelled or when the user keeps an existing
// file.
QString EscolheArquivoExportacao(QWidget *pai, Dialogs &dialogs);

// Exports the grid's visible columns, in their on-screen order, to a file the user chooses, and
// says "Exportação do grid concluída.". `escolheArquivo` stands in for the save dialog in tests.
void ExportaGrid(QTableView *grid, Dialogs &dialogs, const std::function<QString()> &escolheArquivo = {});

} // namespace kavro
