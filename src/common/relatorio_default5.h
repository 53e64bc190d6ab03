#pragma once

#include "common/relatorio.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

namespace kavro {

// The page frame of the module's printed reports: A4, 10 mm margins, Arial 10; the company
// logo and the title in the page header, the suite's name, the issue date and time and the
// page number in the footer. Printed even when the body is empty. Derived reports draw the
// body between header and footer.
class TF_Relatorio_Default5 : public Relatorio {
public:
    // carregaLogo gives the company logo's file bytes (LogotipoEmpresa); it is called at most
    // once per report, and empty bytes or a failure leave the header without a logo.
    explicit TF_Relatorio_Default5(std::function<QByteArray()> carregaLogo = {});

    QString QRLabel1 = QStringLiteral("Título do Relatório"); // the report title
    // The suite's name in the footer, a deployment text.
    QString nomeSuite = QStringLiteral("Kavro - Gestão Industrial");
    // The label before the page number in the footer.
    QString rotuloPagina = QStringLiteral("Página:");

    QPageLayout::Orientation orientacao() const override { return orientacao_; }
    void setOrientacao(QPageLayout::Orientation o) { orientacao_ = o; }

    int prepara() override;
    void desenhaPagina(QPainter &painter, int pagina) override;

    static constexpr double Margem = 100;        // 10 mm
    static constexpr double AlturaCabecalho = 160;
    static constexpr double AlturaRodape = 70;

protected:
    // The area between page header and footer, in report units.
    QRectF areaCorpo() const;
    virtual int paginasCorpo() { return 1; }
    virtual void desenhaCorpo(QPainter &painter, int pagina, const QRectF &area)
    {
        (void)painter, (void)pagina, (void)area;
    }

private:
    void carregaLogoUmaVez();
    void desenhaCabecalho(QPainter &painter);
    void desenhaRodape(QPainter &painter, int pagina);

    std::function<QByteArray()> carregaLogo_;
    bool logoLido_ = false; // the original's tag on the logo image
    QImage logo_;
    QDateTime emissao_;
    int paginas_ = 1;
    QPageLayout::Orientation orientacao_ = QPageLayout::Portrait;
};

QFont fonteRelatorio(double pontos, bool negrito = false);

} // namespace kavro
