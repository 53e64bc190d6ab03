/*
 * Tests the grid export. A fixture builds a five-column model whose last column is hidden, exports
 * it through ExportaGrid to an .xlsx and an .xls name, and reads the file back with a Python
 * script that prints one "row, column, type, value" line per cell. Other tests check that
 * unsupported extensions throw and leave no file, that an empty file choice ends without any
 * dialog, and that a large .xls still reads back whole while a sheet past the format's row limit
 * is refused.
 */
#include "common/erro.h"
#include "common/exporta_grid.h"
#include "common/grid.h"
#include "support/dialogos_roteirizados.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// The spreadsheet as an independent reader sees it.
QString leitura(const QString &arquivo, bool tamanho = false)
{
    // Runs the reader script on the file with up to two minutes to finish; a non-zero exit fails
    // the test and prints the script's stderr. With tamanho the "--tamanho" flag goes before the
    // file name, and the script then prints a row count, a column count and the last value.
    QProcess p;
    QStringList args{QStringLiteral(KAVRO_TESTS_DIR "/common/le_planilha.py")};
    if (tamanho)
        args << QStringLiteral("--tamanho");
    p.start(QStringLiteral("/usr/bin/python3"), args << arquivo);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Stores the value under EditRole, so each cell keeps its native type (int, double, QDateTime or
// null); the expected types n, s and d in the read-back depend on this.
QStandardItem *item(const QVariant &v)
{
    auto *i = new QStandardItem;
    i->setData(v, Qt::EditRole);
    return i;
}

class ExportaGridTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                          QStringLiteral("Peso"), QStringLiteral("Produção"), QStringLiteral("Oculta")});
        // Quotes, angle brackets, an ampersand and apostrophes must come back exactly as written
        // in both formats.
        modelo.appendRow({item(101), item(QStringLiteral("Picanha \"especial\" <1kg> & 'cia'")), item(12.345),
                          item(QDateTime(QDate(2026, 12, 15), QTime(0, 0))), item(QStringLiteral("x"))});
        // The null description must produce no cell at all (the expected output has no "2 1"
        // line). A midnight time is read back as a date only ("15/12/2026"), while 13:45:10 keeps
        // its time.
        modelo.appendRow({item(102), item(QVariant()), item(-0.5),
                          item(QDateTime(QDate(2026, 1, 2), QTime(13, 45, 10))), item(QStringLiteral("y"))});
        grid.setModel(&modelo);
        // The hidden "Oculta" column must not be exported, so the expected columns stop at 3.
        grid.setColumnHidden(4, true);
        grid.horizontalHeader(); // visual order as created
    }
    QStandardItemModel modelo;
    QTableView grid;
    QTemporaryDir dir;
    test::DialogosRoteirizados dialogs;
};

TEST_P(ExportaGridTest, WritesVisibleColumnsWithNativeCells)
{
    const QString arquivo = dir.filePath(QString::fromUtf8(GetParam()));
    ExportaGrid(&grid, dialogs, [&] { return arquivo; });
    // Only the information message is shown. Header cells come back as type "sb", and the integer
    // 101 comes back as the number 101.0.
    EXPECT_EQ(dialogs.mostrados(), QStringList{QStringLiteral("information: Exportação do grid concluída.")});
    EXPECT_EQ(leitura(arquivo), QStringLiteral("0\t0\tsb\tCódigo\n"
                                               "0\t1\tsb\tDescrição\n"
                                               "0\t2\tsb\tPeso\n"
                                               "0\t3\tsb\tProdução\n"
                                               "1\t0\tn\t101.0\n"
                                               "1\t1\ts\tPicanha \"especial\" <1kg> & 'cia'\n"
                                               "1\t2\tn\t12.345\n"
                                               "1\t3\td\t15/12/2026\n"
                                               "2\t0\tn\t102.0\n"
                                               "2\t2\tn\t-0.5\n"
                                               "2\t3\td\t02/01/2026 13:45:10\n"));
}

// The upper-case "GRADE.XLS" checks that the extension is matched regardless of case. The lambda
// gives the two instances the names xls and xlsx, because gtest names must be identifiers.
INSTANTIATE_TEST_SUITE_P(Formatos, ExportaGridTest, ::testing::Values("grade.xlsx", "GRADE.XLS"),
                         [](const auto &info) { return std::string(QString::fromUtf8(info.param).endsWith(QStringLiteral("XLS")) ? "xls" : "xlsx"); });

TEST(ExportaGrid, RefusesOtherExtensionsAndWritesNothing)
{
    QStandardItemModel modelo(1, 1);
    QTemporaryDir dir;
    // Each name must throw Erro with the extension message, and no file may exist afterwards,
    // whether the extension is unknown, csv or missing.
    for (const char *nome : {"grade.Null", "grade.csv", "grade"}) {
        const QString arquivo = dir.filePath(QString::fromUtf8(nome));
        try {
            exportaPlanilha(modelo, {{0, 80}}, arquivo);
            FAIL() << nome;
        } catch (const Erro &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        EXPECT_FALSE(QFile::exists(arquivo)) << nome;
    }
}

TEST(ExportaGrid, CancelledChoiceEndsSilently)
{
    QStandardItemModel modelo(1, 1);
    QTableView grid;
    grid.setModel(&modelo);
    test::DialogosRoteirizados dialogs;
    // An empty returned path stands for a cancelled file choice, and nothing may be shown.
    ExportaGrid(&grid, dialogs, [] { return QString(); });
    EXPECT_TRUE(dialogs.mostrados().isEmpty());
}

TEST(ExportaGrid, LargeXlsSpansManyAllocationSectors)
{
    // About 9 MB of cells: more allocation sectors than the file header lists by itself.
    QStandardItemModel modelo(50000, 10);
    for (int r = 0; r < modelo.rowCount(); ++r)
        for (int c = 0; c < modelo.columnCount(); ++c)
            modelo.setData(modelo.index(r, c), r * 10.0 + c, Qt::EditRole);
    QList<QPair<int, int>> colunas;
    for (int c = 0; c < 10; ++c)
        colunas.append({c, 70});
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("grande.xls"));
    exportaPlanilha(modelo, colunas, arquivo);
    // 109 header entries × 128 entries per 512-byte sector × 512 bytes = 7,143,424 bytes, so a
    // larger file needs sector entries beyond those the header holds.
    EXPECT_GT(QFile(arquivo).size(), 109 * 128 * 512);
    // 50001 rows are the header plus 50000 data rows. The last value is 49999 × 10 + 9 = 499999.0.
    EXPECT_EQ(leitura(arquivo, true), QStringLiteral("50001\t10\t499999.0\n"));

    // 65536 data rows plus the header row exceed the 65536 rows an .xls sheet holds, so the export
    // must throw and leave no file behind.
    QStandardItemModel demais(65536, 1);
    EXPECT_THROW(exportaPlanilha(demais, {{0, 70}}, dir.filePath(QStringLiteral("demais.xls"))), Erro);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("demais.xls"))));
}

} // namespace
