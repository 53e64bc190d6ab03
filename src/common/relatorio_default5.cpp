/*
 * Draws the common page frame of reports: a white background, a header with logo and title, a
 * footer with suite name, issue time and page number, and between them a body supplied by
 * subclasses through paginasCorpo and desenhaCorpo. prepara stamps the issue time and counts
 * pages. desenhaPagina runs prepara itself when it has not run yet, and it loads the logo lazily
 * on the first page drawn.
 */
#include "common/relatorio_default5.h"


#include <QPainter>

namespace kavro {

QFont fonteRelatorio(double pontos, bool negrito)
{
    QFont fonte(QStringLiteral("Arial"));
    // The size is set in pixels because pages are drawn in report units, so 10 pt becomes 35 units
    // after rounding.
    fonte.setPixelSize(qRound(pontosParaUnidades(pontos)));
    fonte.setBold(negrito);
    return fonte;
}

TF_Relatorio_Default5::TF_Relatorio_Default5(std::function<QByteArray()> carregaLogo)
    : carregaLogo_(std::move(carregaLogo))
{
}

QRectF TF_Relatorio_Default5::areaCorpo() const
{
    const QSizeF pagina = tamanhoPagina();
    // For A4 portrait this gives x 100, y 260, width 1900 and height 2970 − 200 − 160 − 70 = 2540.
    return QRectF(Margem, Margem + AlturaCabecalho, pagina.width() - 2 * Margem,
                  pagina.height() - 2 * Margem - AlturaCabecalho - AlturaRodape);
}

int TF_Relatorio_Default5::prepara()
{
    emissao_ = QDateTime::currentDateTime();
    // Forces at least one page, so the frame still prints when paginasCorpo returns 0 or a
    // negative count.
    paginas_ = qMax(1, paginasCorpo());
    return paginas_;
}

void TF_Relatorio_Default5::carregaLogoUmaVez()
{
    if (logoLido_)
        return;
    // The flag is set before loading, so a loader that throws or returns nothing is never called
    // again. Bytes that do not decode leave a null image, and the header then draws no logo.
    logoLido_ = true;
    if (!carregaLogo_)
        return;
    try {
        logo_ = QImage::fromData(carregaLogo_());
    } catch (...) {
        logo_ = QImage();
    }
}

void TF_Relatorio_Default5::desenhaPagina(QPainter &painter, int pagina)
{
    // An invalid emissao_ means prepara has not run, as when a page is drawn directly; calling it
    // here gives the footer a timestamp.
    if (!emissao_.isValid())
        prepara();
    carregaLogoUmaVez();
    painter.fillRect(QRectF(QPointF(0, 0), tamanhoPagina()), Qt::white);
    desenhaCabecalho(painter);
    painter.save();
    // The body's 10 pt font is set after the header is drawn. save and restore keep the body's pen
    // and font changes out of the footer.
    painter.setFont(fonteRelatorio(10));
    desenhaCorpo(painter, pagina, areaCorpo());
    painter.restore();
    desenhaRodape(painter, pagina);
}

void TF_Relatorio_Default5::desenhaCabecalho(QPainter &painter)
{
    const double largura = tamanhoPagina().width() - 2 * Margem;
    // The logo box is 38 × 12.4 mm at the top-left margin, and the image is stretched to fill it.
    const QRectF areaLogo(Margem, Margem, 380, 124);
    if (!logo_.isNull())
        painter.drawImage(areaLogo, logo_);
    painter.setPen(Qt::black);
    painter.setFont(fonteRelatorio(14));
    painter.drawText(QRectF(Margem + areaLogo.width(), Margem, largura - areaLogo.width(), 124),
                     Qt::AlignRight | Qt::AlignVCenter, QRLabel1);
    painter.setPen(QPen(Qt::black, 4));
    // The header rule lies 14 mm below the margin, inside the 160-unit header height.
    painter.drawLine(QPointF(Margem, Margem + 140), QPointF(Margem + largura, Margem + 140));
}

void TF_Relatorio_Default5::desenhaRodape(QPainter &painter, int pagina)
{
    const QSizeF tamanho = tamanhoPagina();
    const double largura = tamanho.width() - 2 * Margem;
    // In portrait the footer top is 2970 − 100 − 70 = 2800.
    const double topo = tamanho.height() - Margem - AlturaRodape;
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(QPointF(Margem, topo + 10), QPointF(Margem + largura, topo + 10));
    painter.setFont(fonteRelatorio(8));
    const QRectF linha(Margem, topo + 15, largura, AlturaRodape - 15);
    // All three footer texts share one rectangle and differ only in horizontal alignment: left,
    // centre and right.
    painter.drawText(linha, Qt::AlignLeft | Qt::AlignVCenter, nomeSuite);
    painter.drawText(linha, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Emissão: ") + emissao_.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    painter.drawText(linha, Qt::AlignRight | Qt::AlignVCenter, rotuloPagina + QLatin1Char(' ') + QString::number(pagina));
}

} // namespace kavro
