/*
 * Connects a QTableView to the spreadsheet export. colunasVisiveis reads the header in on-screen
 * order, EscolheArquivoExportacao asks for the target file, and ExportaGrid passes both to
 * exportaPlanilha and then tells the user.
 */
#include "common/exporta_grid.h"
#include "common/grid.h"

#include "common/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace kavro {

QList<QPair<int, int>> colunasVisiveis(const QTableView *grid)
{
    QList<QPair<int, int>> colunas;
    if (!grid)
        return colunas;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Visual and logical indexes differ once the user drags columns, and the model and widths
        // use the logical one. For example, moving model column 3 to the front makes (3, width)
        // the first pair.
        const int logica = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logica))
            colunas.append({logica, grid->columnWidth(logica)});
    }
    return colunas;
}

QString EscolheArquivoExportacao(QWidget *pai, Dialogs &dialogs)
{
    QFileDialog dialogo(pai, QStringLiteral("Exportar dados do grid"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters({QStringLiteral("Excel XLSX (*.xlsx *.XLSX)"), QStringLiteral("Excel XLS (*.xls *.XLS)")});
    dialogo.setDefaultSuffix(QStringLiteral("Null"));
    // The dialog's own overwrite prompt is off, so the question goes through Dialogs, where tests
    // can answer it.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    const QString arquivo = dialogo.selectedFiles().first();
    if (QFileInfo::exists(arquivo) && !dialogs.confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return QString();
    return arquivo;
}

void ExportaGrid(QTableView *grid, Dialogs &dialogs, const std::function<QString()> &escolheArquivo)
{
    if (!grid || !grid->model())
        return;
    // Without escolheArquivo the save dialog opens over the grid's top-level window.
    const QString arquivo = escolheArquivo ? escolheArquivo() : EscolheArquivoExportacao(grid->window(), dialogs);
    if (arquivo.isEmpty())
        return;
    exportaPlanilha(*grid->model(), colunasVisiveis(grid), arquivo);
    dialogs.information(QStringLiteral("Exportação do grid concluída."));
}

} // namespace kavro
