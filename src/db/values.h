#pragma once

#include <QByteArray>
#include <QVariant>

typedef unsigned int Oid;

namespace kavro::db {

// The server's type numbers the module reads.
enum TipoOid : Oid {
    BOOLOID = 16,
    BYTEAOID = 17,
    INT8OID = 20,
    INT2OID = 21,
    INT4OID = 23,
    OIDOID = 26,
    FLOAT4OID = 700,
    FLOAT8OID = 701,
    DATEOID = 1082,
    TIMEOID = 1083,
    TIMESTAMPOID = 1114,
    TIMESTAMPTZOID = 1184,
    NUMERICOID = 1700,
};


// A value read from the server in text format, typed by the column's type:
// int2/int4 -> int; int8, numeric and floats -> double (the suite's NUMBER); bool -> bool;
// date and timestamp -> QDateTime (local, date at midnight); time -> QTime; bytea -> QByteArray;
// everything else -> QString. SQL NULL -> a null QVariant.
QVariant valorDoBanco(const char *text, int length, Oid type);

// A parameter as sent to the server. Most values go as text of unknown type so the server
// infers the type from where the parameter stands, as the original database converted bound
// values; booleans and bytes keep their own type.
struct ParametroBanco {
    bool nulo = true;
    QByteArray dados;
    Oid tipo = 0;
    int formato = 0; // 0 text, 1 binary
};
ParametroBanco parametroDoValor(const QVariant &valor);

// The text form of a value, as the module writes values into texts, files and labels:
// "." as the decimal separator with no thousands separator, dates "dd/mm/yyyy" (with
// " hh:mm:ss" only when the time is not midnight), booleans "True"/"False", null -> "".
QString textoDoValor(const QVariant &valor);

// True for integer and floating-point values (the cells a grid aligns right and a spreadsheet
// stores as numbers).
bool ehNumero(const QVariant &valor);

// Number of a double with the shortest text that reads back as the same double.
QString textoDoNumero(double valor);

} // namespace kavro::db
