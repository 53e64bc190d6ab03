#include "common/listagem5.h"

#include <QAbstractItemModel>
#include "common/grid.h"
#include "db/values.h"

#include <QPainter>
#include <QTableView>

namespace kavro {

namespace {

constexpr double UnidadesPorPixel = 254.0 / 96.0; // screen pixels at 96 dpi, in 0.1 mm

// A column is numeric when its first non-null value is a number.
bool colunaNumerica(QAbstractItemModel *modelo, int coluna)
{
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

void TF_Listagem5::CriaRelatorio(QAbstractItemModel *modelo, const QList<QPair<int, int>> &colunasELarguras)
{
    colunas_.clear();
    linhas_.clear();
    setOrientacao(QPageLayout::Portrait);
    if (!modelo)
        return;
    while (modelo->canFetchMore(QModelIndex()))
        modelo->fetchMore(QModelIndex());

    double esquerda = 0;
    for (const auto &[coluna, larguraPixels] : colunasELarguras) {
        const double largura = larguraPixels * UnidadesPorPixel;
        if (esquerda + largura > areaCorpo().width() && orientacao() == QPageLayout::Portrait)
            setOrientacao(QPageLayout::Landscape);
        if (esquerda + largura > areaCorpo().width())
            continue; // does not fit even on a landscape page
        colunas_.append({modelo->headerData(coluna, Qt::Horizontal).toString(), coluna, largura,
                         colunaNumerica(modelo, coluna) ? Qt::AlignRight : Qt::AlignLeft});
        esquerda += largura;
    }
    for (int r = 0; r < modelo->rowCount(); ++r) {
        QStringList linha;
        for (const Coluna &c : std::as_const(colunas_))
            linha << modelo->data(modelo->index(r, c.colunaModelo), Qt::DisplayRole).toString();
        linhas_.append(linha);
    }
}

int TF_Listagem5::linhasPorPagina() const
{
    return qMax(1, int((areaCorpo().height() - AlturaTitulos) / AlturaLinha));
}

int TF_Listagem5::paginasCorpo()
{
    return qMax(1, (int(linhas_.size()) + linhasPorPagina() - 1) / linhasPorPagina());
}

void TF_Listagem5::desenhaCorpo(QPainter &painter, int pagina, const QRectF &area)
{
    painter.setPen(Qt::black);
    double x = area.left();
    painter.setFont(fonteRelatorio(10, true));
    for (const Coluna &c : std::as_const(colunas_)) {
        painter.drawText(QRectF(x + 8, area.top(), c.largura - 16, AlturaTitulos), c.alinhamento | Qt::AlignVCenter,
                         c.titulo);
        x += c.largura;
    }
    painter.setFont(fonteRelatorio(10));
    const QFontMetricsF metricas(painter.font());
    const int primeira = (pagina - 1) * linhasPorPagina();
    const int ultima = qMin(int(linhas_.size()), primeira + linhasPorPagina());
    double y = area.top() + AlturaTitulos;
    for (int r = primeira; r < ultima; ++r, y += AlturaLinha) {
        x = area.left();
        for (int c = 0; c < colunas_.size(); ++c) {
            const Coluna &coluna = colunas_[c];
            const QRectF celula(x + 8, y, coluna.largura - 16, AlturaLinha);
            painter.drawText(celula, coluna.alinhamento | Qt::AlignVCenter,
                             metricas.elidedText(linhas_[r][c], Qt::ElideRight, celula.width()));
            x += coluna.largura;
        }
    }
}

} // namespace kavro
