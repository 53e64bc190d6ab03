/*
 * Implements a modal record editor over a dataset owned by the caller: NovoRegistro and
 * AlteraRegistro read the user's rights, put the dataset into insert or edit, copy the current row
 * into the bound line edits and run the dialog, cancelling any edit still open when it returns.
 * Bound edits write their parsed text back to the field when left, and ExecutaOnExit does the same
 * for the focused edit before a save, so a change typed but not yet left still counts. Without the
 * update right, buttons, actions and grids are disabled on show, their states saved and restored
 * on the next entry.
 */
#include "common/c_detail_grid5.h"

#include "common/erro.h"
#include "common/guarda.h"
#include "db/dataset.h"
#include "db/dataset_model.h"
#include "db/values.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

namespace kavro {

namespace {

// The typed text as a value of the field's type; text that does not read as one is kept as
// typed, and the database refuses it when the row is saved.
QVariant valorDigitado(const db::Campo &campo, const QString &texto)
{
    const QString t = texto.trimmed();
    // Text fields keep the untrimmed text, so leading and trailing spaces are stored as typed.
    if (campo.tipo == db::TipoCampo::Texto)
        return texto;
    // A blank entry in any non-text field becomes a null value.
    if (t.isEmpty())
        return QVariant();
    if (campo.numerico()) {
        QString n = t;
        // Only the group separator that is not the decimal one is dropped, then a comma becomes a
        // dot: with ',' as decimal, "1.234,5" becomes "1234,5" then "1234.5"; with '.' as decimal,
        // "1,234.5" becomes "1234.5".
        n.remove(db::separadorDecimal() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = n.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(t);
    }
    if (campo.tipo == db::TipoCampo::Data || campo.tipo == db::TipoCampo::DataHora) {
        // The day comes first, then the month and a four-digit year, leading zeros optional; a
        // date-time field gets midnight of that day, and a text that does not parse falls through
        // as trimmed text.
        const QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (d.isValid())
            return campo.tipo == db::TipoCampo::Data ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    return t;
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent, Dialogs *dialogos) : TF_Global_Form5(parent, dialogos)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    B_Novo = criaBotao(QStringLiteral("B_Novo"), QCoreApplication::translate("TF_DetailGrid5", "&Novo"), QString(), 0);
    B_Grava = criaBotao(QStringLiteral("B_Grava"), QCoreApplication::translate("TF_DetailGrid5", "&Grava"), QString(), 1);
    B_Sair = criaBotao(QStringLiteral("B_Sair"), QCoreApplication::translate("TF_DetailGrid5", "&Sair"), QString(), 2);
    aoClicar(B_Novo, [this] { B_NovoClick(); });
    aoClicar(B_Grava, [this] { B_GravaClick(); });
    aoClicar(B_Sair, [this] { B_SairClick(); });
    Novo1 = criaItemMenu(QStringLiteral("Novo1"), QCoreApplication::translate("TF_DetailGrid5", "&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = criaItemMenu(QStringLiteral("Grava1"), QCoreApplication::translate("TF_DetailGrid5", "&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    Sair1 = criaItemMenu(QStringLiteral("Sair1"), QCoreApplication::translate("TF_DetailGrid5", "&Sair"), QKeySequence(Qt::Key_Escape), B_Sair);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addAction(QCoreApplication::translate("TF_DetailGrid5", "&Adiciona"));
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Adiciona1->setShortcut(QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addAction(QCoreApplication::translate("TF_DetailGrid5", "&Modifica"));
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addAction(QCoreApplication::translate("TF_DetailGrid5", "&Exclui"));
    Exclui1->setObjectName(QStringLiteral("Exclui1"));
    Exclui1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    for (QAction *a : {Adiciona1, Modifica1, Exclui1})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // No-op defaults, so OnCommit and OnCancel can be called without checking for an empty
    // std::function.
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::leDireitosDe(db::Dataset &MTable)
{
    MainTable = &MTable;
    // Rights are read again from MTable's database on each entry point, and MainTable is repointed
    // to the dataset of the current call.
    direitos = leDireitos(MTable.database());
}

void TF_DetailGrid5::NovoRegistro(db::Dataset &MTable)
{
    leDireitosDe(MTable);
    if (direitos.NO_Insert)
        throw Abort(); // no new row without the insert right
    // Undoes a read-only state left by a previous AlteraRegistro before the new row is prepared.
    restauraObjetos();
    Novo();
    mostraModal();
}

void TF_DetailGrid5::AlteraRegistro(db::Dataset &MTable)
{
    leDireitosDe(MTable);
    restauraObjetos();
    // Without the update right the form turns read-only on show; the insert and delete flags then
    // decide which popup actions aplicaSomenteLeitura enables again.
    SaveObjectsNow = SaveObjectsUpd = direitos.NO_Update;
    SaveObjectsIns = direitos.NO_Insert;
    SaveObjectsDel = direitos.NO_Delete;
    Altera();
    mostraModal();
}

void TF_DetailGrid5::mostraModal()
{
    // Novo stays disabled when inserting is not allowed or when the form is about to become
    // read-only.
    B_Novo->setEnabled(!direitos.NO_Insert && !SaveObjectsNow);
    Novo1->setEnabled(B_Novo->isEnabled());
    // exec blocks until the dialog closes; an edit still open then is cancelled, e.g. after a
    // read-only view, where FormCloseQuery closes without saving the edit Altera began.
    exec();
    if (MainTable && MainTable->editando())
        MainTable->cancel();
}

void TF_DetailGrid5::ExcluiRegistro(db::Dataset &MTable, bool Pergunta, Resposta &Retorno)
{
    leDireitosDe(MTable);
    // Without the delete right the answer is Nao and nothing is asked or deleted.
    if (direitos.NO_Delete) {
        Retorno = Resposta::Nao;
        return;
    }
    Retorno = Resposta::Sim;
    if (Pergunta)
        Retorno = dialogos().confirm(QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?")) ? Resposta::Sim : Resposta::Nao;
    if (Retorno != Resposta::Sim)
        return;
    kavro::ExcluiRegistro(MTable, false, direitos, dialogos(), OnCommit);
}

void TF_DetailGrid5::Grava()
{
    if (!MainTable)
        return;
    try {
        // On failure the edits are reloaded from the dataset so they show what it now holds, and
        // the exception goes on to the caller.
        kavro::Grava(*MainTable, OnCommit);
    } catch (...) {
        carregaCampos();
        throw;
    }
}

void TF_DetailGrid5::Novo()
{
    // Novo, Altera and Cancela dereference MainTable, which the Registro entry points set first.
    MainTable->insert();
    carregaCampos();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
    carregaCampos();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
    carregaCampos();
}

void TF_DetailGrid5::ligaCampo(QLineEdit *edit, const QString &campo, std::function<void()> aoSair)
{
    campos_.insert(edit, CampoLigado{campo, std::move(aoSair)});
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // editingFinished also fires on Return and on focus loss without any change, so isModified
        // keeps untouched edits from writing to the dataset.
        Guarda([&] {
            // Left after a change: the text goes to the field and the exit handler runs.
            if (!edit->isModified())
                return;
            escreveCampo(edit);
            edit->setModified(false);
            const CampoLigado &ligado = campos_[edit];
            // suspenso is set by ExecutaOnExit while it clears focus, so the handler does not run
            // a second time from this path.
            if (!ligado.suspenso && ligado.aoSair)
                ligado.aoSair();
        });
    });
}

void TF_DetailGrid5::escreveCampo(QLineEdit *edit)
{
    const auto it = campos_.constFind(edit);
    // Nothing is written for an unbound or read-only edit or a missing or closed dataset.
    if (it == campos_.cend() || !MainTable || !MainTable->isOpen() || edit->isReadOnly())
        return;
    const db::Campo &campo = MainTable->campo(it->campo);
    const QVariant novo = valorDigitado(campo, edit->text());
    // An unchanged value does not put a browsing dataset into edit; values are compared through
    // their text from textoDoValor.
    if (!MainTable->editando()) {
        if (db::textoDoValor(novo) == db::textoDoValor(MainTable->valor(it->campo)))
            return;
        MainTable->edit();
    }
    // The null check catches a change where both text forms match but only one side is null.
    if (db::textoDoValor(novo) != db::textoDoValor(MainTable->valor(it->campo)) || novo.isNull() != MainTable->valor(it->campo).isNull())
        MainTable->setValor(it->campo, novo);
}

void TF_DetailGrid5::carregaCampos()
{
    if (!MainTable || !MainTable->isOpen())
        return;
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        // A field name the dataset lacks gives an index below 0 and shows as an empty edit.
        const int c = MainTable->indiceCampo(it->campo);
        it.key()->setText(c < 0 ? QString() : db::formataValor(MainTable->valor(MainTable->linhaAtual(), c)));
        // The loaded text counts as unchanged, so leaving the edit without typing writes nothing
        // back.
        it.key()->setModified(false);
    }
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget *focado = QApplication::focusWidget();
    auto *edit = qobject_cast<QLineEdit *>(focado);
    // Only a bound edit inside this form is handled; focus in another window or on an unbound
    // widget leaves nothing to write.
    if (!edit || !campos_.contains(edit) || edit->window() != this)
        return;
    CampoLigado &ligado = campos_[edit];
    ligado.suspenso = true;
    // Runs even when aoSair throws: it lifts the suspension and gives focus back if the edit can
    // still take it.
    auto retoma = qScopeGuard([&] {
        campos_[edit].suspenso = false;
        if (edit->isEnabled() && edit->isVisible())
            edit->setFocus();
    });
    // The text is written and isModified cleared before focus is cleared, so an editingFinished
    // emitted by the focus loss finds nothing to write.
    escreveCampo(edit);
    edit->setModified(false);
    edit->clearFocus(); // the edit's own exit is suspended: the handler runs once, here
    if (ligado.aoSair)
        ligado.aoSair();
}

void TF_DetailGrid5::B_NovoClick()
{
    if (direitos.NO_Insert)
        throw Abort();
    // Order matters: write the focused edit, save the row, start a new row, then run FormShow.
    ExecutaOnExit();
    Grava();
    Novo();
    FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    // A failing Grava throws before this line, so the form stays open with the edits reloaded.
    close();
}

bool TF_DetailGrid5::FormCloseQuery()
{
    // Read-only editors and unset or closed datasets close without asking.
    if (!MainTable || direitos.NO_Update || !MainTable->isOpen())
        return true;
    if (MainTable->editando())
        ExecutaOnExit();
    // Asks only when changes exist: Sim saves, Nao discards them with Cancela, and any other
    // answer keeps the form open.
    if (!MainTable->temAtualizacoesPendentes() && !db::RegistroAlterado(MainTable))
        return true;
    switch (dialogos().confirmYesNoCancel(QCoreApplication::translate("TF_DetailGrid5", "Dados alterados. Deseja gravar o registro?"))) {
    case Resposta::Sim:
        Grava();
        return true;
    case Resposta::Nao:
        Cancela();
        return true;
    default:
        return false;
    }
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only a show started by the program applies read-only and initial focus.
    if (event->spontaneous())
        return;
    if (SaveObjectsNow)
        aplicaSomenteLeitura();
    if (FirstTabField && FirstTabField->isEnabled())
        FirstTabField->setFocus();
}

void TF_DetailGrid5::aplicaSomenteLeitura()
{
    // Every toolbar button except B_Sair and every action except Sair1 is disabled, with its
    // earlier enabled state saved first so restauraObjetos can put it back.
    for (QPushButton *b : ToolBar1()->findChildren<QPushButton *>()) {
        if (b == B_Sair)
            continue;
        SavedObjects.push_back({b, b->isEnabled()});
        b->setEnabled(false);
    }
    QList<QAction *> itens = actions();
    itens += PopupMenu2->actions();
    for (QAction *a : itens) {
        if (a == Sair1)
            continue;
        SavedObjects.push_back({a, a->isEnabled()});
        a->setEnabled(false);
    }
    // The popup's add, modify and delete actions then follow the separate rights, overriding the
    // blanket disable above.
    Adiciona1->setEnabled(!SaveObjectsIns);
    Modifica1->setEnabled(!SaveObjectsUpd);
    Exclui1->setEnabled(!SaveObjectsDel);
    for (QAbstractItemView *grade : findChildren<QAbstractItemView *>()) {
        // A grid's edit triggers are stored as an int in the same list and read back as flags on
        // restore.
        SavedObjects.push_back({grade, int(grade->editTriggers())});
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Clearing the flags keeps a later non-spontaneous show from applying read-only again until
    // the next AlteraRegistro sets them.
    SaveObjectsNow = SaveObjectsIns = SaveObjectsUpd = SaveObjectsDel = false;
}

void TF_DetailGrid5::restauraObjetos()
{
    // Restores in reverse order of saving, so an object saved more than once ends with its
    // earliest saved state; objects already destroyed are skipped through the QPointer check.
    for (auto it = SavedObjects.rbegin(); it != SavedObjects.rend(); ++it) {
        if (!it->objeto)
            continue;
        if (auto *grade = qobject_cast<QAbstractItemView *>(it->objeto.data()))
            grade->setEditTriggers(QAbstractItemView::EditTriggers(it->estado));
        else if (auto *b = qobject_cast<QPushButton *>(it->objeto.data()))
            b->setEnabled(it->estado);
        else if (auto *a = qobject_cast<QAction *>(it->objeto.data()))
            a->setEnabled(it->estado);
    }
    SavedObjects.clear();
}

} // namespace kavro
