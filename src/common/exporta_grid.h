#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAbstractItemModel;

namespace kavro {

// Writes the model's rows to a spreadsheet chosen by the file's extension (.xlsx or .xls, any
// case): a bold header row with the column captions, then every row (a lazy model is read to
// its end), numbers and dates as native cells. colunasELarguras: model columns in the order to
// write, with their widths in screen pixels. Another extension raises
// "Extensão de arquivo não suportada!" and writes nothing.
void exportaPlanilha(QAbstractItemModel &modelo, const QList<QPair<int, int>> &colunasELarguras, const QString &arquivo);

} // namespace kavro
