/*
 * Base dialog for every screen: a white tool bar panel is stacked over a client panel, buttons
 * from criaBotao go into ToolBar1, and handlers run through Guarda. An application-wide event
 * filter catches Enter for widgets in this window. A cell being edited keeps it, a focused grid
 * moves to its next visible column, and a control that mantemEnter keeps is left alone; in any
 * other case trataEnter runs, which moves to the next control by default. done asks
 * FormCloseQuery, so accept, reject and Esc can all be vetoed. The single-screen and search
 * subclasses add window flags and an Esc menu item.
 */
#include "common/c_form5.h"

#include "common/guarda.h"
#include "common/qt_dialogs.h"
#include "common/widgets_kavro.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kavro {

namespace {

QWidget *painelBranco(QWidget *pai, const QString &nome)
{
    auto *p = new QWidget(pai);
    p->setObjectName(nome);
    // Without auto-fill, the white Window colour of the palette would not be painted.
    p->setAutoFillBackground(true);
    QPalette paleta = p->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    p->setPalette(paleta);
    return p;
}

// The grid Enter is pressed in, when the focus is on a grid that is not editing a cell.
QTableView *gradeDoFoco(QWidget *focado)
{
    // Anything that is not a table view, such as a line edit, gives null, and Enter then skips
    // grid navigation.
    return qobject_cast<QTableView *>(focado);
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent, Dialogs *dialogos) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QCoreApplication::translate("TF_Global_Form5", "<Inserir um Título>"));
    setDialogos(dialogos);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *panelToolBar = painelBranco(this, QStringLiteral("Panel_ToolBar"));
    auto *layoutBarra = new QVBoxLayout(panelToolBar);
    layoutBarra->setContentsMargins(0, 0, 0, 0);
    layoutBarra->setSpacing(0);
    QWidget *topo = painelBranco(panelToolBar, QStringLiteral("Panel_TopToolBar"));
    topo->setFixedHeight(3);
    toolBar1_ = painelBranco(panelToolBar, QStringLiteral("ToolBar1"));
    toolBar1_->setFixedHeight(42);
    auto *separador = new QFrame(panelToolBar);
    separador->setObjectName(QStringLiteral("Panel_Separator_1"));
    separador->setFixedHeight(1);
    separador->setStyleSheet(QStringLiteral("background: #d8d8d8;"));
    auto *bevel = new QFrame(panelToolBar);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layoutBarra->addWidget(topo);
    layoutBarra->addWidget(toolBar1_);
    layoutBarra->addWidget(separador);
    layoutBarra->addWidget(bevel);
    layout->addWidget(panelToolBar);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Panel_Client"));
    layoutClient_ = new QVBoxLayout(client_);
    layout->addWidget(client_, 1);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    // A filter on the application sees key presses for every widget in every window, so
    // eventFilter must check that the widget belongs to this one.
    qApp->installEventFilter(this);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::setDialogos(Dialogs *dialogos)
{
    // A dialogs object passed in is only used, not owned. Without one, the form creates and owns a
    // QtDialogs, so dialogos() always has something to return.
    if (dialogos) {
        dialogos_ = dialogos;
        return;
    }
    dialogosProprios_ = std::make_unique<QtDialogs>(this);
    dialogos_ = dialogosProprios_.get();
}

QPushButton *TF_Global_Form5::criaBotao(const QString &nome, const QString &texto, const QString &dica, int tag)
{
    QPushButton *b = criaBotaoBarra(toolBar1_, nome, texto, dica, tag);
    // OrganizaBotoes runs on the tool bar after every new button, so it sees all the buttons
    // created so far.
    OrganizaBotoes(toolBar1_);
    return b;
}

QAction *TF_Global_Form5::criaItemMenu(const QString &nome, const QString &texto, const QKeySequence &atalho,
                                      QPushButton *botao)
{
    QAction *item = criaItemMenu(nome, texto, atalho, [botao] {
        // A shortcut for a disabled button does nothing, so keys cannot bypass a button that has
        // been turned off.
        if (botao->isEnabled())
            botao->click();
    });
    return item;
}

QAction *TF_Global_Form5::criaItemMenu(const QString &nome, const QString &texto, const QKeySequence &atalho,
                                      const std::function<void()> &acao)
{
    auto *item = new QAction(texto, this);
    item->setObjectName(nome);
    item->setShortcut(atalho);
    // The shortcut is active whenever this window is active, not only when a given child has
    // focus.
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this, [acao] { Guarda(acao); });
    addAction(item);
    return item;
}

void TF_Global_Form5::aoClicar(QPushButton *botao, const std::function<void()> &handler)
{
    connect(botao, &QPushButton::clicked, this, [handler] { Guarda(handler); });
}

bool TF_Global_Form5::mantemEnter(QWidget *focado) const
{
    return qobject_cast<QPlainTextEdit *>(focado) || qobject_cast<QTextEdit *>(focado);
}

void TF_Global_Form5::trataEnter(QWidget *) { focusNextChild(); }

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, so
    // FormShow runs only for shows the application starts.
    if (!event->spontaneous())
        Guarda([this] { FormShow(); });
}

void TF_Global_Form5::done(int resultado)
{
    bool fecha = false;
    // If FormCloseQuery throws, fecha stays false.
    Guarda([&] { fecha = FormCloseQuery(); });
    if (fecha)
        QDialog::done(resultado);
}

bool TF_Global_Form5::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    // A keypad modifier is allowed, so numpad Enter counts, but Shift+Enter or Ctrl+Enter falls
    // through to the widget.
    if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        || (tecla->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *focado = qobject_cast<QWidget *>(objeto);
    // Only the widget that really holds the focus in this window is handled; key events that
    // bubble up through its parents are ignored.
    if (!focado || focado != QApplication::focusWidget() || focado->window() != this)
        return false;
    // A cell being edited in a grid takes its own Enter (the grid writes the value).
    for (QWidget *w = focado->parentWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView *>(w))
            return false;
    // This branch is taken only when the focused widget is itself a table view; a cell editor has
    // already returned above.
    if (QTableView *grade = gradeDoFoco(focado); grade && moveColunaComEnter()) {
        // Enter in a grid moves to the next column, from the last back to the first.
        const QModelIndex atual = grade->currentIndex();
        if (atual.isValid() && grade->model()) {
            int coluna = atual.column();
            const int colunas = grade->model()->columnCount();
            for (int i = 0; i < colunas; ++i) {
                // The search wraps and skips hidden columns. With 4 columns, current 3 and column
                // 0 hidden, 3 goes to 0 (hidden) and then to 1. The loop is capped at the column
                // count, so it ends even if every column is hidden.
                coluna = (coluna + 1) % colunas;
                if (!grade->isColumnHidden(coluna))
                    break;
            }
            grade->setCurrentIndex(grade->model()->index(atual.row(), coluna));
        }
        // Enter is consumed even when the grid has no current cell.
        return true;
    }
    if (mantemEnter(focado))
        return false;
    // trataEnter runs inside Guarda, and returning true stops the key from reaching the widget.
    Guarda([&] { trataEnter(focado); });
    return true;
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent, Dialogs *dialogos) : TF_Global_Form5(parent, dialogos)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // The Window flags make the dialog a normal top-level window with minimize, maximize and close
    // buttons.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    B_Sair = criaBotao(QStringLiteral("B_Sair"), QCoreApplication::translate("TF_Single_Form5", "&Sair"), QCoreApplication::translate("TF_Single_Form5", "Fechar a tela"), 0);
    aoClicar(B_Sair, [this] { B_SairClick(); });
    // Esc fires Sair1, which clicks B_Sair only while it is enabled.
    Sair1 = criaItemMenu(QStringLiteral("Sair1"), QCoreApplication::translate("TF_Single_Form5", "&Sair"), QKeySequence(Qt::Key_Escape), B_Sair);
}

TF_Pesquisa5::TF_Pesquisa5(QWidget *parent, Dialogs *dialogos) : TF_Global_Form5(parent, dialogos)
{
    setObjectName(QStringLiteral("F_Pesquisa5"));
    // A tool window kept on top; the customized hints keep only the title bar, with no close or
    // size buttons.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Both items start with empty handlers, so their shortcuts do nothing until a derived screen
    // connects to them.
    Sair1 = criaItemMenu(QStringLiteral("Sair1"), QCoreApplication::translate("TF_Pesquisa5", "&Sair"), QKeySequence(Qt::Key_Escape), [] {});
    Localizar1 = criaItemMenu(QStringLiteral("Localizar1"), QCoreApplication::translate("TF_Pesquisa5", "&Localizar"), QKeySequence(Qt::Key_F9), [] {});
}

} // namespace kavro
