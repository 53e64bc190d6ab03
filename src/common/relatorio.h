#pragma once

#include <QPageLayout>
#include <QSizeF>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace kavro {

// A printed report laid out in pages. Pages are drawn in tenths of a millimetre with (0, 0)
// at the paper's top-left corner, whatever the device: screen preview, printer or PDF.
class Relatorio {
public:
    static constexpr double UnidadesPorMm = 10.0;

    virtual ~Relatorio();

    virtual QPageLayout::Orientation orientacao() const { return QPageLayout::Portrait; }
    // The paper's size in report units (A4).
    QSizeF tamanhoPagina() const;
    // Lays the report out; called before pages are counted or drawn. Returns the page count.
    virtual int prepara() = 0;
    virtual void desenhaPagina(QPainter &painter, int pagina) = 0;
};

// Draws one page (numbered from 1) over the whole of `device`'s paint area.
void desenhaPaginaEm(Relatorio &relatorio, int pagina, QPainter &painter, const QRectF &areaDispositivo);
// Prints every page on the printer, turning its pages to the report's orientation.
void imprimeRelatorio(Relatorio &relatorio, QPrinter &printer);
// Prints on the system's default printer, without asking; throws Erro when there is none.
void imprimeNaImpressoraPadrao(Relatorio &relatorio);
// Writes the report as a PDF file; false when the file cannot be written.
bool salvaRelatorioPdf(Relatorio &relatorio, const QString &arquivo);

// Font size in report units for a size in points.
double pontosParaUnidades(double pontos);

} // namespace kavro
