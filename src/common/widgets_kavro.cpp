/*
 * Widget helpers shared by forms: switching a form's controls on or off recursively, placing
 * tool-bar buttons by their Tag property, binding a table view to a dataset model with the current
 * row synchronised both ways, and creating tool-bar buttons. criaBotaoBarra sets the Tag that
 * OrganizaBotoes reads.
 */
#include "common/widgets_kavro.h"

#include "common/guarda.h"
#include "db/dataset.h"
#include "db/dataset_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

namespace kavro {

void HabilitaControles(QWidget *container, bool habilita)
{
    if (!container)
        return;
    // Only direct children are visited here; deeper controls are reached through the recursion
    // below. Line edits become read-only rather than disabled, so their text stays readable.
    for (QWidget *w : container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setReadOnly(!habilita);
        } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                   || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
                   || qobject_cast<QTextEdit *>(w)) {
            w->setEnabled(habilita);
        } else {
            // Any other widget, labels included, is treated as a container, and the recursion ends
            // at widgets without children.
            HabilitaControles(w, habilita); // a panel: its controls
        }
    }
}

void OrganizaBotoes(QWidget *toolbar)
{
    if (!toolbar)
        return;
    const auto controles = toolbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    int x = 0;
    // Tags from 0 to count-1 are looked up in order, taking the first child with each tag.
    // Children with no tag, a duplicate tag or a tag of count or more are not moved. For example,
    // children tagged 0 and 1 with width 72 land at x 0 and 72; one tagged 5 among three children
    // stays where it is.
    for (int t = 0; t < controles.size(); ++t) {
        const auto it = std::find_if(controles.cbegin(), controles.cend(), [t](QWidget *w) {
            bool ok = false;
            // Checking ok keeps a child with no Tag, whose toInt gives 0, from matching tag 0.
            return w->property("Tag").toInt(&ok) == t && ok;
        });
        // Hidden buttons take no space, so the next visible one moves up into their place.
        if (it == controles.cend() || (*it)->isHidden())
            continue;
        (*it)->move(x, (*it)->y());
        x += (*it)->width();
    }
}

void ligaGradeAoDataset(QTableView *grade, db::DatasetModel *modelo)
{
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    db::Dataset &dataset = modelo->dataset();
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [&dataset](const QModelIndex &atual) {
                         // Skipping the row the dataset already has keeps this handler and the
                         // observer below from setting each other's row back and forth.
                         if (atual.isValid() && atual.row() != dataset.linhaAtual())
                             Guarda([&] { dataset.setLinhaAtual(atual.row()); });
                     });
    // The QPointer empties when the view is destroyed, so the observer then does nothing.
    QPointer<QTableView> vista(grade);
    const int observador = dataset.observa([vista, modelo, &dataset](const db::Dataset::Evento &e) {
        if (!vista || (e.tipo != db::Dataset::Evento::LinhaAtualMudou && e.tipo != db::Dataset::Evento::Reaberto))
            return;
        QTableView *grade = vista;
        const int linha = dataset.linhaAtual();
        // A negative row means the dataset has no current row. A row the grid already shows needs
        // no move.
        if (linha < 0 || grade->currentIndex().row() == linha)
            return;
        // Rows the model has not loaded yet are fetched until the target row exists or nothing
        // more can be fetched.
        while (linha >= modelo->rowCount() && modelo->canFetchMore({}))
            modelo->fetchMore({});
        // Keeps the grid's current column, or uses 0 when there is none (-1).
        const int coluna = qMax(0, grade->currentIndex().column());
        grade->setCurrentIndex(modelo->index(linha, coluna));
    });
    // The model never outlives its dataset: its end is the observer's end.
    QObject::connect(modelo, &QObject::destroyed, [&dataset, observador] { dataset.paraDeObservar(observador); });
}

QPushButton *criaBotaoBarra(QWidget *toolbar, const QString &nome, const QString &texto, const QString &dica, int tag)
{
    auto *b = new QPushButton(texto, toolbar);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setFlat(true);
    // With no focus and no auto-default, clicking a button leaves focus, and Enter, with the
    // form's fields.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false); // Enter belongs to the fields, never to a tool-bar button
    b->setProperty("Tag", tag);
    QFont fonte(QStringLiteral("MS Sans Serif"), 8, QFont::Bold);
    b->setFont(fonte);
    b->setStyleSheet(QStringLiteral("QPushButton { color: navy; border: none; padding: 2px; }"
                                    "QPushButton:hover { background: #e8eef8; }"
                                    "QPushButton:disabled { color: #a0a0a0; }"));
    // OrganizaBotoes changes only x, so the y of 2 and the 72×38 size remain.
    b->setGeometry(0, 2, 72, 38);
    return b;
}

} // namespace kavro
