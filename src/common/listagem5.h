#pragma once

#include "common/relatorio_default5.h"

#include <QList>

class QAbstractItemModel;
class QTableView;

namespace kavro {

// The printed listing of a grid: one column per visible grid column, in the grid's order, with
// the column's caption and width; numbers aligned right. A listing too wide for a portrait page
// turns landscape; a column that still does not fit is left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    struct Coluna {
        QString titulo;
        int colunaModelo = 0;
        double largura = 0; // report units
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };

    using TF_Relatorio_Default5::TF_Relatorio_Default5;

    // Builds the columns from the grid: visible columns in visual order, widths taken from the
    // screen. Reads every row of the model (fetching the rest of a lazy model).
    void CriaRelatorio(QTableView *grid);
    // The same from a model and the screen widths (pixels at 96 dpi) of its columns.
    void CriaRelatorio(QAbstractItemModel *modelo, const QList<QPair<int, int>> &colunasELarguras);

    const QList<Coluna> &colunas() const { return colunas_; }
    int linhas() const { return linhas_.size(); }

    static constexpr double AlturaTitulos = 60;
    static constexpr double AlturaLinha = 46;

protected:
    int paginasCorpo() override;
    void desenhaCorpo(QPainter &painter, int pagina, const QRectF &area) override;

private:
    int linhasPorPagina() const;

    QList<Coluna> colunas_;
    QList<QStringList> linhas_; // the text of each row, per report column
};

} // namespace kavro
