/*
 * Checks textoDoValor, which writes a QVariant as display text, and valorDoBanco, which parses raw
 * database text into a QVariant according to the numeric code it is given.
 */
#include "db/values.h"

#include <QDateTime>
#include <gtest/gtest.h>

using kavro::db::textoDoValor;

TEST(TextoDoValor, WritesValuesAsTheModuleDoes)
{
    const struct {
        QVariant valor;
        const char *texto;
    } casos[] = {
        {QVariant(), ""},
        {QVariant(12.5), "12.5"},
        {QVariant(0.1), "0.1"},
        {QVariant(1234567.891), "1234567.891"},
        {QVariant(-3.0), "-3"},
        {QVariant(100.0), "100"},
        {QVariant(1000000.0), "1000000"},
        {QVariant(123456789012.0), "123456789012"},
        {QVariant(0.00025), "0.00025"},
        {QVariant(-0.0), "0"},
        {QVariant(42), "42"},
        {QVariant(true), "True"},
        {QVariant(QDate(2026, 3, 7)), "07/03/2026"},
        {QVariant(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), "07/03/2026"},
        {QVariant(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))), "07/03/2026 14:05:09"},
        {QVariant(QStringLiteral("a'b")), "a'b"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(textoDoValor(c.valor).toStdString(), c.texto) << c.valor.typeName();
}

TEST(ValorDoBanco, ParsesTimestampsWithFractionAndZone)
{
    using kavro::db::valorDoBanco;
    const QByteArray ts = "2026-12-15 02:03:11.5";
    // The fraction .5 is expected as 500 milliseconds.
    EXPECT_EQ(valorDoBanco(ts.constData(), ts.size(), 1114).toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(2, 3, 11, 500)));
    const QByteArray tz = "2026-12-15 02:03:11+00";
    const QDateTime utc(QDate(2026, 12, 15), QTime(2, 3, 11), Qt::UTC);
    // +00 is an offset, so the result is compared after toUTC and not as local time.
    EXPECT_EQ(valorDoBanco(tz.constData(), tz.size(), 1184).toDateTime().toUTC(), utc);
    // A null pointer with length zero is expected to give a null QVariant.
    EXPECT_TRUE(valorDoBanco(nullptr, 0, 25).isNull());
}
