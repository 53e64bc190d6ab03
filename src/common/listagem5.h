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
    // The same from a model and the screen widths (pixels at 96 dpi) of its columns. With
    // colunaMemo, that model column's whole text is printed under each row, across the page.
    void CriaRelatorio(QAbstractItemModel *modelo, const QList<QPair<int, int>> &colunasELarguras,
                       int colunaMemo = -1);

    // Label and value lines printed on every page above the column titles.
    QList<QPair<QString, QString>> linhasCabecalho;

    const QList<Coluna> &colunas() const { return colunas_; }
    int linhas() const { return int(linhas_.size()); }

    static constexpr double AlturaTitulos = 60;
    static constexpr double AlturaLinha = 46;

protected:
    int paginasCorpo() override;
    void desenhaCorpo(QPainter &painter, int pagina, const QRectF &area) override;

private:
    struct Linha {
        QStringList celulas; // the text of each report column
        QString memo;
    };
    double alturaLinha(const Linha &linha) const;
    double topoLinhas() const;
    // The first row of each page.
    QList<int> inicioPaginas() const;

    QList<Coluna> colunas_;
    QList<Linha> linhas_;
    QList<int> inicios_; // inicioPaginas() as laid out by the last prepara()
};

} // namespace kavro
