/*
 * Exports a Qt item model to an Excel file. escritorPara picks the writer from the file's
 * extension. exportaPlanilha reads the lazy model to its end, checks the row limit, writes the
 * captions and widths on row 0, then one cell per chosen column from row 1 on. escreveCelula
 * decides for each value whether it goes in as a number, a date or display text.
 */
#include "common/exporta_grid.h"

#include "common/erro.h"
#include "common/planilha.h"
#include "db/values.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFileInfo>

namespace kavro {

namespace {

std::unique_ptr<EscritorPlanilha> escritorPara(const QString &arquivo)
{
    const QString extensao = QFileInfo(arquivo).suffix().toUpper();
    if (extensao == QLatin1String("XLSX"))
        return planilhaXlsx(arquivo);
    if (extensao == QLatin1String("XLS"))
        return planilhaXls(arquivo);
    throw Erro(QStringLiteral("Extensão de arquivo não suportada!"));
}

void escreveCelula(EscritorPlanilha &planilha, int linha, int coluna, const QModelIndex &indice)
{
    const QVariant valor = indice.data(Qt::EditRole);
    // Null and invalid values leave the cell unwritten rather than writing zero or empty text.
    if (!valor.isValid() || valor.isNull())
        return;
    if (db::ehNumero(valor)) {
        planilha.numero(linha, coluna, valor.toDouble());
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        // A plain date becomes midnight of that day, because the writer takes only date-times.
        planilha.data(linha, coluna, valor.toDate().startOfDay());
        break;
    case QMetaType::QDateTime:
        planilha.data(linha, coluna, valor.toDateTime());
        break;
    default:
        planilha.texto(linha, coluna, indice.data(Qt::DisplayRole).toString());
        break;
    }
}

} // namespace

void exportaPlanilha(QAbstractItemModel &modelo, const QList<QPair<int, int>> &colunasELarguras, const QString &arquivo)
{
    auto planilha = escritorPara(arquivo);
    while (modelo.canFetchMore(QModelIndex()))
        modelo.fetchMore(QModelIndex());
    // The +1 counts the caption row: with a writer limit of 100, a model of 99 rows passes and one
    // of 100 rows throws.
    if (modelo.rowCount() + 1 > planilha->maximoLinhas())
        throw Erro(QStringLiteral("O grid tem %1 linhas: mais do que uma planilha XLS comporta. Exporte em XLSX.")
                       .arg(modelo.rowCount()));
    for (int c = 0; c < colunasELarguras.size(); ++c) {
        const auto &[coluna, largura] = colunasELarguras[c];
        planilha->titulo(0, c, modelo.headerData(coluna, Qt::Horizontal).toString());
        // Pixel widths are divided by 7, so a 140-pixel column gets width 20 in the writer's
        // units.
        planilha->larguraColuna(c, largura / 7.0);
    }
    for (int r = 0; r < modelo.rowCount(); ++r)
        for (int c = 0; c < colunasELarguras.size(); ++c)
            escreveCelula(*planilha, r + 1, c, modelo.index(r, colunasELarguras[c].first));
    planilha->grava();
}

} // namespace kavro
