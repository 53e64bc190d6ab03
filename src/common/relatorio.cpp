/*
 * Turns a Relatorio into output by mapping report units onto any paint device, and drives printers
 * and PDF files page by page. The shared template imprimeEm calls prepara for the page count and
 * sets the orientation and zero margins. It then draws each page through desenhaPaginaEm, which
 * scales report units onto the device's full area.
 */
#include "common/relatorio.h"

#include "common/erro.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kavro {

Relatorio::~Relatorio() = default;

QSizeF Relatorio::tamanhoPagina() const
{
    // 210 × 297 mm at 10 units per mm gives 2100 × 2970 units; landscape swaps them to 2970 ×
    // 2100.
    const QSizeF a4(210 * UnidadesPorMm, 297 * UnidadesPorMm);
    return orientacao() == QPageLayout::Portrait ? a4 : a4.transposed();
}

// A point is 1/72 inch and an inch is 25.4 mm, so 10 pt is 10 × 25.4 / 72 ≈ 3.53 mm ≈ 35.3 units.
double pontosParaUnidades(double pontos) { return pontos * 25.4 / 72.0 * Relatorio::UnidadesPorMm; }

void desenhaPaginaEm(Relatorio &relatorio, int pagina, QPainter &painter, const QRectF &areaDispositivo)
{
    // save and restore keep this page's transform and hints local, so the next page drawn with the
    // same painter starts again from device coordinates.
    painter.save();
    const QSizeF pagina_ = relatorio.tamanhoPagina();
    painter.translate(areaDispositivo.topLeft());
    // Separate x and y factors stretch the page over the area. For example, 2100 units across a
    // 4960-pixel-wide area give about 2.36 device pixels per unit.
    painter.scale(areaDispositivo.width() / pagina_.width(), areaDispositivo.height() / pagina_.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    relatorio.desenhaPagina(painter, pagina);
    painter.restore();
}

namespace {

template <typename Dispositivo>
bool imprimeEm(Relatorio &relatorio, Dispositivo &dispositivo)
{
    // The orientation is set before begin so that the first page already takes it. prepara runs
    // first so that the page count and any layout are ready before drawing.
    const int paginas = relatorio.prepara();
    dispositivo.setPageOrientation(relatorio.orientacao());
    dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&dispositivo))
        return false;
    for (int p = 1; p <= paginas; ++p) {
        // begin already opens page one, so only later pages need newPage.
        if (p > 1)
            dispositivo.newPage();
        // The size is read from the device itself, which reflects the orientation set above; with
        // zero margins it covers the whole sheet.
        const QRectF area(QPointF(0, 0), QSizeF(dispositivo.width(), dispositivo.height()));
        desenhaPaginaEm(relatorio, p, painter, area);
    }
    // Returns the result of end; a begin that fails returns false before anything is drawn.
    return painter.end();
}

} // namespace

void imprimeRelatorio(Relatorio &relatorio, QPrinter &printer)
{
    // Full-page mode puts the painter's origin at the paper's corner, which matches the report's
    // (0, 0).
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    imprimeEm(relatorio, printer);
}

void imprimeNaImpressoraPadrao(Relatorio &relatorio)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        throw Erro(QStringLiteral("Nenhuma impressora padrão está configurada neste computador."));
    QPrinter printer(padrao, QPrinter::HighResolution);
    imprimeRelatorio(relatorio, printer);
}

bool salvaRelatorioPdf(Relatorio &relatorio, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("kavro-pcp"));
    return imprimeEm(relatorio, pdf);
}

} // namespace kavro
