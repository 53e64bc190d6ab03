/*
 * Checks the kavro text and value helpers without a database by comparing exact results: SQL block
 * switching, UTF-16 hex reading, station-name choice, value cutting, plain replacement, the
 * IN-clause column chosen for a value, integration names and letters, and Iif.
 */
#include "common/u_kavro.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// Two DESCRICAO blocks and one CODIGO block, each opened by an (I) marker and closed by an (F)
// marker; the colons outside them, :a and :b, must never change.
const QString sqlComBlocos = QStringLiteral(
    "SELECT * FROM t WHERE a = :a\n"
    "/*DESCRICAO(I)*/ AND d = :d /*DESCRICAO(F)*/\n"
    "AND b = :b\n"
    "/*DESCRICAO(I)*/ AND e = :e /*DESCRICAO(F)*/ /*CODIGO(I)*/ ORDER BY c /*CODIGO(F)*/");

TEST(FiltraSQL, SwitchesEveryBlockOffDoublingColonsInsideOnly)
{
    // Switching off turns each pair of the listed name into one comment marked (R) and doubles
    // every colon inside it, so :d becomes ::d; the unlisted CODIGO block stays as it was.
    const QString off = FiltraSQL(sqlComBlocos, {QStringLiteral("DESCRICAO")}, false);
    EXPECT_EQ(off, QStringLiteral("SELECT * FROM t WHERE a = :a\n"
                                  "/*DESCRICAO(R) AND d = ::d DESCRICAO(R)*/\n"
                                  "AND b = :b\n"
                                  "/*DESCRICAO(R) AND e = ::e DESCRICAO(R)*/ /*CODIGO(I)*/ ORDER BY c /*CODIGO(F)*/"));
    EXPECT_EQ(FiltraSQL(off, {QStringLiteral("DESCRICAO")}, false), off) << "a second call changes nothing";
    EXPECT_EQ(FiltraSQL(off, {QStringLiteral("DESCRICAO")}, true), sqlComBlocos) << "switching on restores the text";
}

TEST(FiltraSQL, MarkersAreTakenInListOrder)
{
    // Names are handled one by one: after both go off, switching CODIGO back on restores only its
    // block while DESCRICAO keeps its (R) form.
    const QString off = FiltraSQL(sqlComBlocos, {QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO")}, false);
    EXPECT_FALSE(off.contains(QStringLiteral("(I)")));
    const QString codigoOn = FiltraSQL(off, {QStringLiteral("CODIGO")}, true);
    EXPECT_TRUE(codigoOn.contains(QStringLiteral("/*CODIGO(I)*/ ORDER BY c /*CODIGO(F)*/")));
    EXPECT_TRUE(codigoOn.contains(QStringLiteral("/*DESCRICAO(R)")));
    EXPECT_EQ(FiltraSQL(QStringLiteral("SELECT 1"), {QStringLiteral("X")}, false), QStringLiteral("SELECT 1"));
}

TEST(HexParaTexto, ReadsUtf16LittleEndian)
{
    // Two hex digits make one byte and two bytes one UTF-16 unit, low byte first: eight digits
    // give two characters, three digits give one byte and so nothing, and five give one character
    // with the last digit dropped.
    EXPECT_EQ(HexParaTexto("41004200"), QStringLiteral("AB"));
    EXPECT_EQ(HexParaTexto("410"), QString());
    EXPECT_EQ(HexParaTexto("41004"), QStringLiteral("A")) << "an odd last digit is ignored";
    EXPECT_EQ(HexParaTexto("e700e300"), QStringLiteral("çã"));
    EXPECT_EQ(HexParaTexto(""), QString());
}

TEST(NomeEstacao, UsesTheClientNameOnlyWhenItIsARealName)
{
    // Every expected name is uppercased; an accepted name keeps its surrounding spaces, while a
    // blank name, the two listed names, a three-letter name and names with '?' or a non-ASCII
    // letter fall back.
    const struct {
        const char *cliente;
        const char *esperado;
    } casos[] = {
        {"", "BALANCA01"},
        {"   ", "BALANCA01"},
        {"Console", "BALANCA01"},
        {"MS Sans Serif", "BALANCA01"},
        {"abc", "BALANCA01"},
        {"ab?cd", "BALANCA01"},
        {"est\xc3\xbf" "01", "BALANCA01"},
        {"est01a", "EST01A"},
        {" est01 ", " EST01 "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(escolheNomeEstacao(QString::fromUtf8(c.cliente), QStringLiteral("balanca01")).toStdString(), c.esperado)
            << "client name '" << c.cliente << "'";
}

TEST(ValorAposIgual, TakesUpTo22CharactersAfterTheFirstEquals)
{
    // At most 22 characters after the first '=' are kept, so 25 give 22; with no '=' the whole
    // text is used, so 30 'y' also give 22.
    EXPECT_EQ(ValorAposIgual(QStringLiteral("K=") + QString(25, QLatin1Char('x'))), QString(22, QLatin1Char('x')));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(ValorAposIgual(QStringLiteral("a=b=c")), QStringLiteral("b=c"));
    EXPECT_EQ(ValorAposIgual(QString(30, QLatin1Char('y'))), QString(22, QLatin1Char('y')));
}

TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning)
{
    // Inserted text is not searched again, so three 'a' become six; matching is case-sensitive,
    // and an empty search text changes nothing.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"));
    EXPECT_EQ(SubstituiTexto(QStringLiteral("Abc abc"), QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("Abc x"));
    EXPECT_EQ(SubstituiTexto(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(InsereClausulaIn, ColumnFollowsTheKindOfValue)
{
    EXPECT_EQ(colunaClausulaIn(QVariant(5)), ColunaClausulaIn::Numero);
    EXPECT_EQ(colunaClausulaIn(QVariant(2.5)), ColunaClausulaIn::Numero);
    EXPECT_EQ(colunaClausulaIn(QVariant::fromValue<short>(3)), ColunaClausulaIn::Numero);
    EXPECT_EQ(colunaClausulaIn(QVariant::fromValue<uchar>(3)), ColunaClausulaIn::Numero);
    EXPECT_EQ(colunaClausulaIn(QVariant(QDateTime::currentDateTime())), ColunaClausulaIn::Data);
    EXPECT_EQ(colunaClausulaIn(QVariant(QStringLiteral("D"))), ColunaClausulaIn::Caracter);
    EXPECT_EQ(colunaClausulaIn(QVariant(QByteArray("D"))), ColunaClausulaIn::Caracter);
    // bool, qlonglong, uint, ushort, signed char, a null variant and one built from the Int meta
    // type alone are all Invalida, though an int value is Numero.
    for (const QVariant &v : {QVariant(true), QVariant(qlonglong(1)), QVariant(uint(1)), QVariant::fromValue<ushort>(1),
                              QVariant::fromValue<signed char>(1), QVariant(), QVariant(QMetaType(QMetaType::Int))})
        EXPECT_EQ(colunaClausulaIn(v), ColunaClausulaIn::Invalida) << v.typeName();
}

TEST(Protheus, ResourceNamesAndOperationLetters)
{
    // Names are the enumerators without the ri prefix; operation codes 0, 1 and 2 give I, U and D.
    EXPECT_EQ(nomeRecursoProtheus(TRecursoIntegracaoProtheus::riGRUPO), QStringLiteral("GRUPO"));
    EXPECT_EQ(nomeRecursoProtheus(TRecursoIntegracaoProtheus::riRECLASSIFICACAO), QStringLiteral("RECLASSIFICACAO"));
    EXPECT_EQ(int(TRecursoIntegracaoProtheus::riRECLASSIFICACAO), 8);
    EXPECT_EQ(nomeRecursoProtheus(TRecursoIntegracaoProtheus::riRECEPCAOPRODUTO), QStringLiteral("RECEPCAOPRODUTO"));
    EXPECT_EQ(letraOperacaoProtheus(0), QStringLiteral("I"));
    EXPECT_EQ(letraOperacaoProtheus(1), QStringLiteral("U"));
    EXPECT_EQ(letraOperacaoProtheus(2), QStringLiteral("D"));
}

TEST(Iif, ChoosesByTheConditionAsBoolean)
{
    EXPECT_EQ(Iif(1, QStringLiteral("s"), QStringLiteral("n")).toString(), QStringLiteral("s"));
    EXPECT_EQ(Iif(0, QStringLiteral("s"), QStringLiteral("n")).toString(), QStringLiteral("n"));
    EXPECT_EQ(Iif(QVariant(), QStringLiteral("s"), QStringLiteral("n")).toString(), QStringLiteral("n"));
}

} // namespace
