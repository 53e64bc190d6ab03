#pragma once

#include <QStringList>
#include <functional>

class QTableWidget;
class QWidget;

namespace kavro::labels {

// A read-only grid whose first column is each row's tick, the one cell the operator changes.
QTableWidget *criaGradeSelecao(QWidget *pai, const QString &nome, const QStringList &titulos);

// Writes a row (tick and texts) without reporting it as the operator's change.
void preencheLinhaSelecao(QTableWidget *grade, int linha, bool marcado, const QStringList &textos);

// Calls aoMarcar(row, ticked) when the operator ticks or unticks a row; runs through Guarda.
void aoMarcarLinha(QTableWidget *grade, const std::function<void(int linha, bool marcado)> &aoMarcar);

} // namespace kavro::labels
