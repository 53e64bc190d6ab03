#pragma once

#include <QString>
#include <ostream>

// Readable Qt texts in the failures of these tests.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
