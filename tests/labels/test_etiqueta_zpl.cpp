/*
 * Tests the label helpers that need no database. They cover how PreencheModeloZPL fills
 * placeholders, how NomeColunaLayout folds column names, how valorParaBind converts a value by its
 * type code, and how TParametrosEtiquetaList looks records up. The table-driven tests print the
 * case name with any failure.
 */
#include "labels/etiqueta_zpl.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kavro::labels;

namespace {

TEST(PreencheModeloZPL, FillsByTheTemplatesRules)
{
    // The rows show three rules. A <<NAME>> placeholder is filled only when its upper-case form
    // appears in the template, and then every spelling of it is filled. A value's own placeholders
    // are filled only by columns that come after it. Unknown placeholders stay untouched.
    const struct {
        const char *caso;
        const char *modelo;
        QStringList colunas;
        QStringList valores;
        const char *esperado;
    } casos[] = {
        {"exact_case", "^FD<<PESO>>^FS", {"PESO"}, {"12.5"}, "^FD12.5^FS"},
        {"lower_case_only_is_not_filled", "^FD<<peso>>^FS", {"PESO"}, {"12.5"}, "^FD<<peso>>^FS"},
        {"upper_present_fills_every_case", "<<PESO>> <<Peso>> <<peso>>", {"PESO"}, {"1"}, "1 1 1"},
        {"every_occurrence", "<<A>>-<<A>>", {"A"}, {"x"}, "x-x"},
        {"unicode_decodes_utf16le_hex", "^FD<<UNICODE NOME>>^FS", {"NOME"}, {"41004200"}, "^FDAB^FS"},
        {"plain_and_unicode_of_one_column", "<<NOME>>|<<UNICODE NOME>>", {"NOME"}, {"4100"}, "4100|A"},
        {"value_holding_a_later_placeholder", "<<A>>", {"A", "B"}, {"<<B>>!", "b"}, "b!"},
        {"value_holding_an_earlier_placeholder_stays", "<<B>>", {"A", "B"}, {"a", "<<A>>"}, "<<A>>"},
        {"unknown_placeholder_stays", "<<X>><<A>>", {"A"}, {"1"}, "<<X>>1"},
        {"empty_value", "[<<A>>]", {"A"}, {""}, "[]"},
    };
    // colunas and valores are parallel lists: the value at index i belongs to the column at index
    // i.
    for (const auto &c : casos)
        EXPECT_EQ(PreencheModeloZPL(QString::fromUtf8(c.modelo), c.colunas, c.valores).toStdString(), c.esperado)
            << c.caso;
}

TEST(PreencheModeloZPL, DecodesNonLatinText)
{
    const QString nome = QStringLiteral("冷冻猪肉");
    QByteArray hex;
    // Builds the hex that <<UNICODE N>> expects: for each UTF-16 unit, the low byte and then the
    // high byte, so U+1234 becomes "3412". That is the same layout as "41004200" decoding to "AB".
    for (QChar ch : nome)
        hex += QByteArray(1, char(ch.unicode() & 0xff)).toHex() + QByteArray(1, char(ch.unicode() >> 8)).toHex();
    EXPECT_EQ(PreencheModeloZPL(QStringLiteral("<<UNICODE N>>"), {QStringLiteral("N")}, {QString::fromLatin1(hex)}), nome);
}

TEST(NomeColunaLayout, FoldedNamesReadAsUpperCase)
{
    // Only all-lower-case names are upper-cased. All-caps names stay as they are, and mixed case
    // is kept as written.
    EXPECT_EQ(NomeColunaLayout(QStringLiteral("peso_liquido")), QStringLiteral("PESO_LIQUIDO"));
    EXPECT_EQ(NomeColunaLayout(QStringLiteral("PESO")), QStringLiteral("PESO"));
    EXPECT_EQ(NomeColunaLayout(QStringLiteral("Peso")), QStringLiteral("Peso")) << "a quoted alias keeps its case";
}

TEST(ValorParaBind, ReadsTheValueAsItsTypeCode)
{
    // The expected values show the conversions. Dates convert to text as dd/MM/yyyy, and numbers
    // accept a comma as the decimal separator. A null input gives a present null QVariant, while
    // nullopt means the value was refused.
    const QDateTime momento(QDate(2026, 3, 7), QTime(14, 5, 9));
    const struct {
        const char *caso;
        QVariant valor;
        int tipo;
        std::optional<QVariant> esperado;
    } casos[] = {
        {"text_from_number", 12.5, tdTexto, QVariant(QStringLiteral("12.5"))},
        {"text_from_date", QDate(2026, 3, 7), tdTexto, QVariant(QStringLiteral("07/03/2026"))},
        {"integer_from_text", QStringLiteral("42"), tdInteiro, QVariant(42)},
        {"integer_refuses_fraction", 4.5, tdInteiro, std::nullopt},
        {"integer_refuses_words", QStringLiteral("abc"), tdInteiro, std::nullopt},
        {"number_from_text_with_comma", QStringLiteral("12,345"), tdNumero, QVariant(12.345)},
        {"number_refuses_words", QStringLiteral("doze"), tdNumero, std::nullopt},
        {"date_from_text", QStringLiteral("07/03/2026"), tdData, QVariant(QDate(2026, 3, 7))},
        {"date_time_from_text", QStringLiteral("07/03/2026 14:05:09"), tdDataHora, QVariant(momento)},
        {"date_time_refuses_words", QStringLiteral("ontem"), tdDataHora, std::nullopt},
        {"null_binds_as_null", QVariant(), tdNumero, QVariant()},
        {"unknown_type_code", 1, 99, std::nullopt},
    };
    for (const auto &c : casos) {
        const auto valor = valorParaBind({QStringLiteral("P"), c.valor, c.tipo});
        // ASSERT stops the test here if presence differs, so *c.esperado is only read when both
        // sides hold a value.
        ASSERT_EQ(valor.has_value(), c.esperado.has_value()) << c.caso;
        if (valor) {
            EXPECT_EQ(*valor, *c.esperado) << c.caso;
        }
    }
}

TEST(TParametrosEtiquetaList, FindsTheFirstRecordIgnoringCase)
{
    TParametrosEtiquetaList lista;
    // Add returns the index of the new record, counting from 0.
    EXPECT_EQ(lista.Add(QStringLiteral("Peso"), 1.0, tdNumero), 0);
    EXPECT_EQ(lista.Add(QStringLiteral("PESO"), 2.0, tdNumero), 1);
    // A record built elsewhere can also be added; the test then checks that GetParam returns that
    // same pointer.
    auto proprio = std::make_unique<TParametrosEtiqueta>();
    proprio->nome = QStringLiteral("cracha");
    const PParametrosEtiqueta endereco = proprio.get();
    EXPECT_EQ(lista.Add(std::move(proprio)), 2);
    // The name match ignores case and returns the first match, so "peso" finds "Peso" (1.0) and
    // not the later "PESO" (2.0).
    ASSERT_NE(lista.GetParam(QStringLiteral("peso")), nullptr);
    EXPECT_EQ(lista.GetParam(QStringLiteral("peso"))->valor.toDouble(), 1.0);
    EXPECT_EQ(lista.GetParam(QStringLiteral("CRACHA")), endereco);
    EXPECT_EQ(lista.Get(1)->valor.toDouble(), 2.0);
    EXPECT_EQ(lista.GetParam(QStringLiteral("TARA")), nullptr);
    // An index past the end gives nullptr, not an exception.
    EXPECT_EQ(lista.Get(3), nullptr);
}

} // namespace
