/*
 * Tests the listing built from a table view: column choice, page orientation, pagination and PDF
 * output. Also tests the pure key-navigation function and the preview window driven by real keys
 * and zoom choices. Grade supplies a model and view filled with numeric and text columns.
 * linhasPorPagina probes once how many rows fit on a page, so the counts scale to any page layout.
 * PreviewTest attaches a three-page listing to a shown preview before each test.
 */
#include "common/listagem5.h"
#include "common/navegacao_preview.h"
#include "common/preview.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// A grid of `linhas` rows: code (number), description (text), weight (number).
struct Grade {
    // The model is declared before the view, so it is destroyed after it and the view never holds
    // a dead model.
    QStandardItemModel modelo;
    QTableView grid;
    explicit Grade(int linhas)
    {
        modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Peso")});
        for (int r = 0; r < linhas; ++r) {
            auto *codigo = new QStandardItem;
            // Code and weight are stored as numbers in EditRole, so the listing treats them as
            // numeric columns and aligns them right. The weights run 0, 12.5, 25, and so on.
            codigo->setData(r + 1, Qt::EditRole);
            auto *peso = new QStandardItem;
            peso->setData(12.5 * r, Qt::EditRole);
            modelo.appendRow({codigo, new QStandardItem(QStringLiteral("Corte %1").arg(r + 1)), peso});
        }
        grid.setModel(&modelo);
        grid.setColumnWidth(0, 80);
        grid.setColumnWidth(1, 300);
        grid.setColumnWidth(2, 100);
    }
};

// The rows a portrait page holds: one less than the first count that needs a second page.
int linhasPorPagina()
{
    // Computed once per process. The row count grows until prepara reports more than one page: if
    // 40 rows fit, n = 41 gives two pages and 40 is returned.
    static const int linhas = [] {
        TF_Listagem5 listagem;
        for (int n = 1;; ++n) {
            Grade grade(n);
            listagem.CriaRelatorio(&grade.grid);
            if (listagem.prepara() > 1)
                return n - 1;
        }
    }();
    return linhas;
}

TEST(Listagem, ColumnsFollowTheGridAndTurnLandscapeWhenTooWide)
{
    Grade g(3);
    // The hidden description column is left out, and the moved section puts Peso first, so the
    // columns follow the visual order.
    g.grid.setColumnHidden(1, true);
    g.grid.horizontalHeader()->moveSection(2, 0);
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&g.grid);
    ASSERT_EQ(listagem.colunas().size(), 2);
    EXPECT_EQ(listagem.colunas()[0].titulo, QStringLiteral("Peso"));
    EXPECT_EQ(listagem.colunas()[0].alinhamento, Qt::AlignRight);
    EXPECT_EQ(listagem.colunas()[1].titulo, QStringLiteral("Código"));
    EXPECT_EQ(listagem.orientacao(), QPageLayout::Portrait);

    g.grid.setColumnHidden(1, false);
    g.grid.setColumnWidth(1, 600); // 80 + 600 + 100 px: wider than a portrait page
    listagem.CriaRelatorio(&g.grid);
    EXPECT_EQ(listagem.orientacao(), QPageLayout::Landscape);
    EXPECT_EQ(listagem.colunas().size(), 3);
    EXPECT_EQ(listagem.colunas()[2].alinhamento, Qt::AlignLeft);

    g.grid.setColumnWidth(1, 1000); // no page holds it: left out, the others stay
    listagem.CriaRelatorio(&g.grid);
    ASSERT_EQ(listagem.colunas().size(), 2);
    EXPECT_EQ(listagem.colunas()[1].titulo, QStringLiteral("Código"));
}

// Even with no rows, prepara reports one page.
TEST(Listagem, EmptyReportStillHasAPageAndTheLogoIsReadOnce)
{
    int leituras = 0;
    TF_Listagem5 vazia([&leituras] {
        ++leituras;
        return QByteArray();
    });
    Grade nenhuma(0);
    vazia.CriaRelatorio(&nenhuma.grid);
    EXPECT_EQ(vazia.prepara(), 1);

    const int porPagina = linhasPorPagina();
    // One row past four full pages needs a fifth page.
    Grade g(porPagina * 4 + 1);
    TF_Listagem5 listagem([&leituras] {
        ++leituras;
        // A logo loader that throws does not stop preparing or saving the report.
        throw std::runtime_error("sem logotipo");
        return QByteArray();
    });
    listagem.CriaRelatorio(&g.grid);
    EXPECT_EQ(listagem.prepara(), 5);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    // The count is reset after prepara, so only the reads made while saving the PDF are counted.
    leituras = 0;
    ASSERT_TRUE(salvaRelatorioPdf(listagem, pdf));
    EXPECT_EQ(leituras, 1) << "the logo is read at most once per report";
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each page object is counted by "/Type /Page" followed by a newline, a carriage return or a
    // space, so "/Type /Pages" is not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 5);
}

TEST(NavegacaoPreview, PagingKeysScrollThenTurnPages)
{
    // Read from the cases: 3 pages, vertical maximum 500, arrow step 20, horizontal maximum 100
    // and a page step of ten arrow steps. Positions are page, vertical and horizontal: page down
    // from 0 reaches 10 × 20 = 200, and right from 95 clamps at 100.
    const LimitesPreview limites{3, 500, 20, 100, 10};
    const struct {
        const char *caso;
        PosicaoPreview de;
        TeclaPreview tecla;
        bool ctrl;
        PosicaoPreview para;
    } casos[] = {
        {"page down scrolls ten steps", {1, 0, 0}, TeclaPreview::PaginaAbaixo, false, {1, 200, 0}},
        {"page down stops at the bottom", {1, 400, 0}, TeclaPreview::PaginaAbaixo, false, {1, 500, 0}},
        {"page down at the bottom: next page, top", {1, 500, 0}, TeclaPreview::PaginaAbaixo, false, {2, 0, 0}},
        {"page down at the bottom of the last page stays", {3, 500, 0}, TeclaPreview::PaginaAbaixo, false, {3, 500, 0}},
        {"page up at the top: previous page, bottom", {2, 0, 0}, TeclaPreview::PaginaAcima, false, {1, 500, 0}},
        {"page up at the top of the first page stays", {1, 0, 0}, TeclaPreview::PaginaAcima, false, {1, 0, 0}},
        {"page up scrolls up", {2, 300, 0}, TeclaPreview::PaginaAcima, false, {2, 100, 0}},
        {"ctrl+end: last page", {1, 120, 0}, TeclaPreview::Fim, true, {3, 120, 0}},
        {"end: bottom of the page", {1, 120, 0}, TeclaPreview::Fim, false, {1, 500, 0}},
        {"ctrl+home: first page", {3, 0, 0}, TeclaPreview::Inicio, true, {1, 0, 0}},
        {"home: top of the page", {3, 250, 0}, TeclaPreview::Inicio, false, {3, 0, 0}},
        {"arrows scroll one step", {1, 0, 0}, TeclaPreview::Abaixo, false, {1, 20, 0}},
        {"arrows stop at the edges", {1, 0, 0}, TeclaPreview::Acima, false, {1, 0, 0}},
        {"right scrolls across", {1, 0, 95}, TeclaPreview::Direita, false, {1, 0, 100}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(navegaPreview(c.de, c.tecla, c.ctrl, limites), c.para) << c.caso;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Twice the page capacity plus one row gives three pages. The title is set before
        // CriaRelatorio, and the preview is shown so the scroll bars get real ranges.
        grade = std::make_unique<Grade>(linhasPorPagina() * 2 + 1);
        listagem.QRLabel1 = QStringLiteral("Listagem Cortes");
        listagem.CriaRelatorio(&grade->grid);
        preview.anexa(listagem);
        preview.show();
        // The keys are sent to the page-number edit, which handles the paging keys.
        edit = preview.findChild<QLineEdit *>(QStringLiteral("NumEdit1"));
        vertical = preview.findChild<QScrollArea *>(QStringLiteral("ppViewer1"))->verticalScrollBar();
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(edit, k, m); }

    std::unique_ptr<Grade> grade;
    TF_Listagem5 listagem;
    TF_Preview preview;
    QLineEdit *edit = nullptr;
    QScrollBar *vertical = nullptr;
};

TEST_F(PreviewTest, OpensOnPageOneAtPageWidthAndPagesWithTheKeys)
{
    EXPECT_EQ(preview.totalPaginas(), 3);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(preview.findChild<QComboBox *>(QStringLiteral("AdrockComboBox1"))->currentText(),
              QStringLiteral("Largura da Página"));
    tecla(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.paginaAtual(), 3);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.paginaAtual(), 1);

    ASSERT_GT(vertical->maximum(), 0) << "a page at page width is taller than the window";
    // End alone scrolls to the bottom of the current page and does not turn the page.
    tecla(Qt::Key_End);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    EXPECT_EQ(preview.paginaAtual(), 1);
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(preview.paginaAtual(), 2);
    EXPECT_EQ(vertical->value(), 0) << "the next page opens at its top";
    tecla(Qt::Key_PageUp);
    EXPECT_EQ(preview.paginaAtual(), 1);
    EXPECT_EQ(vertical->value(), vertical->maximum()) << "the previous page opens at its bottom";

    // Typing a page number and pressing Return jumps straight to that page.
    edit->setText(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(preview.paginaAtual(), 3);
}

TEST_F(PreviewTest, NormalSizeAndOneHundredPercentAreTheSameZoom)
{
    auto *zoom = preview.findChild<QComboBox *>(QStringLiteral("AdrockComboBox1"));
    const auto escolhe = [&](const QString &item) {
        zoom->setCurrentText(item);
        // setCurrentText does not emit activated, since Qt emits it only for user choices, so the
        // signal is raised here to make the preview apply the zoom.
        emit zoom->activated(zoom->currentIndex());
        return preview.escala();
    };
    const double normal = escolhe(QStringLiteral("Tamanho Normal"));
    EXPECT_DOUBLE_EQ(escolhe(QStringLiteral("100%")), normal);
    EXPECT_DOUBLE_EQ(escolhe(QStringLiteral("50%")), normal / 2);
    // Fitting the whole page must give a smaller scale than fitting its width.
    EXPECT_LT(escolhe(QStringLiteral("Página Inteira")), escolhe(QStringLiteral("Largura da Página")));
}

} // namespace
