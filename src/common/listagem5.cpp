/*
 * Builds and paints a printed listing from a grid or model. CriaRelatorio reads the whole model
 * into column descriptions and text rows, switching to landscape when needed and dropping columns
 * that still do not fit. inicioPaginas splits the rows into pages by height, where a row with a
 * memo grows by its wrapped text. desenhaCorpo paints the header lines, the column captions and
 * the rows of one page. It computes the page starts only when inicios_ is empty; CriaRelatorio
 * clears them and paginasCorpo recomputes them.
 */
#include "common/listagem5.h"

#include <QAbstractItemModel>
#include "common/grid.h"
#include "db/values.h"

#include <QPainter>
#include <QTableView>

namespace kavro {

namespace {

// 254 tenths of a millimetre per inch over 96 pixels, so a 96-pixel column becomes 254 units, or
// 25.4 mm.
constexpr double UnidadesPorPixel = 254.0 / 96.0; // screen pixels at 96 dpi, in 0.1 mm

// A column is numeric when its first non-null value is a number.
bool colunaNumerica(QAbstractItemModel *modelo, int coluna)
{
    // Only the first non-null value decides: a leading text makes the column left-aligned even if
    // later values are numbers, and an all-null column is left-aligned.
    for (int r = 0; r < modelo->rowCount(); ++r) {
        const QVariant v = modelo->data(modelo->index(r, coluna), Qt::EditRole);
        if (!v.isNull())
            return db::ehNumero(v);
    }
    return false;
}

} // namespace

void TF_Listagem5::CriaRelatorio(QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    CriaRelatorio(grid->model(), colunasVisiveis(grid));
}

void TF_Listagem5::CriaRelatorio(QAbstractItemModel *modelo, const QList<QPair<int, int>> &colunasELarguras,
                                 int colunaMemo)
{
    colunas_.clear();
    linhas_.clear();
    inicios_.clear();
    // Each build starts in portrait so that a previous landscape report does not carry over.
    setOrientacao(QPageLayout::Portrait);
    if (!modelo)
        return;
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());

    double esquerda = 0;
    for (const auto &[coluna, larguraPixels] : colunasELarguras) {
        const double largura = larguraPixels * UnidadesPorPixel;
        // For example, with a portrait body 1900 units wide, two columns of 800 fit and a third
        // reaches 2400 and turns the page to landscape. A column that still overflows is skipped,
        // but later narrower ones may still fit.
        if (esquerda + largura > areaCorpo().width() && orientacao() == QPageLayout::Portrait)
            setOrientacao(QPageLayout::Landscape);
        if (esquerda + largura > areaCorpo().width())
            continue; // does not fit even on a landscape page
        colunas_.append({modelo->headerData(coluna, Qt::Horizontal).toString(), coluna, largura,
                         colunaNumerica(modelo, coluna) ? Qt::AlignRight : Qt::AlignLeft});
        esquerda += largura;
    }
    for (int r = 0; r < modelo->rowCount(); ++r) {
        Linha linha;
        for (const Coluna &c : std::as_const(colunas_))
            linha.celulas << modelo->data(modelo->index(r, c.colunaModelo), Qt::DisplayRole).toString();
        // A negative colunaMemo means no memo, so every row keeps the plain height.
        if (colunaMemo >= 0)
            linha.memo = modelo->data(modelo->index(r, colunaMemo), Qt::DisplayRole).toString().trimmed();
        linhas_.append(linha);
    }
}

namespace {

constexpr int FlagsMemo = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

double TF_Listagem5::alturaLinha(const Linha &linha) const
{
    if (linha.memo.isEmpty())
        return AlturaLinha;
    const QFontMetricsF metricas(fonteRelatorio(10));
    // The memo wraps to the body width minus the 16 units of side margins, with an effectively
    // unlimited height so that the whole text is measured.
    const QRectF memo = metricas.boundingRect(QRectF(0, 0, areaCorpo().width() - 16, 1e6), FlagsMemo, linha.memo);
    // The memo is placed below the cell line with 10 extra units, so a memo measuring 40 makes the
    // row AlturaLinha + 50.
    return AlturaLinha + memo.height() + 10;
}

double TF_Listagem5::topoLinhas() const
{
    return linhasCabecalho.size() * AlturaLinha + AlturaTitulos;
}

QList<int> TF_Listagem5::inicioPaginas() const
{
    QList<int> inicios{0};
    const double disponivel = areaCorpo().height() - topoLinhas();
    double usado = 0;
    for (int r = 0; r < linhas_.size(); ++r) {
        const double altura = alturaLinha(linhas_[r]);
        // usado > 0 keeps at least one row on every page, so a row taller than the space still
        // gets a page. For example, with 1000 units available and rows of 400, the page starts are
        // {0, 2}.
        if (usado > 0 && usado + altura > disponivel) {
            inicios << r;
            usado = 0;
        }
        usado += altura;
    }
    return inicios;
}

int TF_Listagem5::paginasCorpo()
{
    inicios_ = inicioPaginas();
    return int(inicios_.size());
}

void TF_Listagem5::desenhaCorpo(QPainter &painter, int pagina, const QRectF &area)
{
    painter.setPen(Qt::black);
    double y = area.top();
    for (const auto &[rotulo, valor] : std::as_const(linhasCabecalho)) {
        painter.setFont(fonteRelatorio(10, true));
        const QRectF linha(area.left() + 8, y, area.width() - 16, AlturaLinha);
        painter.drawText(linha, Qt::AlignLeft | Qt::AlignVCenter, rotulo);
        painter.setFont(fonteRelatorio(10));
        // The value starts 20 units after the bold label's measured width, so it begins after the
        // label.
        painter.drawText(linha.adjusted(QFontMetricsF(fonteRelatorio(10, true)).horizontalAdvance(rotulo) + 20, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, valor);
        y += AlturaLinha;
    }
    double x = area.left();
    painter.setFont(fonteRelatorio(10, true));
    for (const Coluna &c : std::as_const(colunas_)) {
        painter.drawText(QRectF(x + 8, y, c.largura - 16, AlturaTitulos), c.alinhamento | Qt::AlignVCenter, c.titulo);
        x += c.largura;
    }
    y += AlturaTitulos;

    painter.setFont(fonteRelatorio(10));
    const QFontMetricsF metricas(painter.font());
    if (inicios_.isEmpty())
        inicios_ = inicioPaginas();
    const QList<int> &inicios = inicios_;
    // pagina is 1-based; a page outside the computed starts draws only the header lines and
    // captions.
    if (pagina < 1 || pagina > inicios.size())
        return;
    // The last page runs to the end of linhas_, and earlier pages stop at the next page's first
    // row.
    const int ultima = pagina < inicios.size() ? inicios[pagina] : int(linhas_.size());
    for (int r = inicios[pagina - 1]; r < ultima; ++r) {
        const Linha &linha = linhas_[r];
        x = area.left();
        for (int c = 0; c < colunas_.size(); ++c) {
            const Coluna &coluna = colunas_[c];
            const QRectF celula(x + 8, y, coluna.largura - 16, AlturaLinha);
            painter.drawText(celula, coluna.alinhamento | Qt::AlignVCenter,
                             metricas.elidedText(linha.celulas[c], Qt::ElideRight, celula.width()));
            x += coluna.largura;
        }
        if (!linha.memo.isEmpty())
            painter.drawText(QRectF(area.left() + 8, y + AlturaLinha, area.width() - 16, alturaLinha(linha) - AlturaLinha),
                             FlagsMemo, linha.memo);
        // Uses the same height as inicioPaginas, so the rows painted match the page split.
        y += alturaLinha(linha);
    }
}

} // namespace kavro
