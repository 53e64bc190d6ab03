/*
 * Converts between the server's text format and Qt values. valorDoBanco reads a column by its type
 * number, parametroDoValor prepares a bound value for sending, and textoDoValor and textoDoNumero
 * write values as the module shows them. Numbers are written with plain digits in the usual range,
 * and timestamps with a zone are turned into local time.
 */
#include "db/values.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cmath>

namespace kavro::db {

namespace {

// "yyyy-mm-dd[ hh:mm:ss[.ffffff]][+hh[:mm]]" as written with DateStyle ISO.
QDateTime parseTimestamp(QStringView text, bool withZone)
{
    if (text.size() < 10)
        return {};
    // Only the first ten characters are the date; a shorter or invalid text yields an invalid
    // QDateTime.
    const QDate date = QDate::fromString(text.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    int i = 10;
    if (text.size() >= 19 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T'))) {
        time = QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss"));
        i = 19;
        if (i < text.size() && text[i] == QLatin1Char('.')) {
            int j = i + 1;
            while (j < text.size() && text[j].isDigit())
                ++j;
            // Fractions are padded or cut to milliseconds: ".5" becomes "5000" and then "500",
            // adding 500 ms. Digits past the third are dropped.
            const QString fraction = (text.mid(i + 1, j - i - 1).toString() + QStringLiteral("000")).left(3);
            time = time.addMSecs(fraction.toInt());
            i = j;
        }
    }
    if (!withZone || i >= text.size())
        return QDateTime(date, time);
    const QStringView zone = text.mid(i);
    // For "+02:30" the sign is +1, the hours 2 and the minutes 30, an offset of 9000 seconds.
    // "-03" has no minutes and gives -10800.
    const int sign = zone[0] == QLatin1Char('-') ? -1 : 1;
    const int hours = zone.mid(1, 2).toInt();
    const int minutes = zone.size() >= 6 ? zone.mid(4, 2).toInt() : 0;
    QDateTime utc(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    return utc.toLocalTime();
}

QByteArray decodeBytea(const char *text, int length)
{
    // Hex output starts with \x, followed by two hex digits per byte.
    if (length >= 2 && text[0] == '\\' && text[1] == 'x')
        return QByteArray::fromHex(QByteArray(text + 2, length - 2));
    return QByteArray(text, length); // escape format is not used by servers set to hex output
}

} // namespace

QVariant valorDoBanco(const char *text, int length, Oid type)
{
    if (!text)
        return QVariant();
    switch (type) {
    case BOOLOID:
        // The server writes booleans as t or f.
        return QVariant(length > 0 && text[0] == 't');
    case INT2OID:
    case INT4OID:
        return QVariant(QByteArray::fromRawData(text, length).toInt());
    case OIDOID:
        // OIDs are unsigned 32-bit values and can exceed int, so they are read as a 64-bit
        // integer.
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case INT8OID:
    case FLOAT4OID:
    case FLOAT8OID:
    case NUMERICOID:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case DATEOID:
    case TIMESTAMPOID:
        return QVariant(parseTimestamp(QString::fromLatin1(text, length), false));
    case TIMESTAMPTZOID:
        return QVariant(parseTimestamp(QString::fromLatin1(text, length), true));
    case TIMEOID:
        // Only hh:mm:ss is read; fractional seconds are dropped.
        return QVariant(QTime::fromString(QString::fromLatin1(text, qMin(length, 8)), QStringLiteral("HH:mm:ss")));
    case BYTEAOID:
        return QVariant(decodeBytea(text, length));
    default:
        // Unlisted types, text included, arrive as UTF-8.
        return QVariant(QString::fromUtf8(text, length));
    }
}

bool ehNumero(const QVariant &valor)
{
    // Bool and char types are not counted.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString textoDoNumero(double valor)
{
    // Plain digits as the module always wrote numbers (a box number 1000000 is never "1e+06"),
    // with the exponent form only for magnitudes no label or key ever holds.
    if (valor == 0)
        return QStringLiteral("0");
    const double absoluto = std::fabs(valor);
    // 1000000 gives "1000000" and 0.1 gives "0.1"; 1e20 falls outside the range and gives "1e+20".
    if (absoluto >= 1e-5 && absoluto < 1e15)
        return QString::number(valor, 'f', QLocale::FloatingPointShortest);
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

ParametroBanco parametroDoValor(const QVariant &valor)
{
    ParametroBanco p;
    // Invalid and null values leave nulo true, with empty data.
    if (!valor.isValid() || valor.isNull())
        return p;
    p.nulo = false;
    switch (valor.typeId()) {
    case QMetaType::Bool:
        p.dados = valor.toBool() ? "true" : "false";
        p.tipo = BOOLOID;
        break;
    // Numbers, dates and times go as text with type 0, so the server infers the type. The
    // timestamp text carries no zone.
    case QMetaType::Double:
    case QMetaType::Float:
        p.dados = textoDoNumero(valor.toDouble()).toLatin1();
        break;
    case QMetaType::QDate:
        p.dados = valor.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        break;
    case QMetaType::QDateTime:
        p.dados = valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        break;
    case QMetaType::QTime:
        p.dados = valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        break;
    case QMetaType::QByteArray:
        // Bytes go in binary format as bytea, so their content is sent as it is.
        p.dados = valor.toByteArray();
        p.tipo = BYTEAOID;
        p.formato = 1;
        break;
    default:
        // Integers and strings fall through to their text in UTF-8.
        p.dados = valor.toString().toUtf8();
        break;
    }
    return p;
}

QString textoDoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return textoDoNumero(valor.toDouble());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A timestamp exactly at midnight prints as a bare date, the same text a QDate gives.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        // Bytes map one to one onto Latin-1 characters.
        return QString::fromLatin1(valor.toByteArray());
    default:
        return valor.toString();
    }
}

} // namespace kavro::db
