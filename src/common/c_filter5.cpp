/*
 * Builds a small modal dialog with OK and Cancel buttons on the shared form's tool bar, and a
 * login variant that lays out a user field and a masked password field. Both buttons take the
 * focus away from the control being edited in this window before they accept or reject, so callers
 * can read the fields once the dialog returns. Enter is never kept by a control here, so the base
 * form always handles it.
 */
#include "common/c_filter5.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavro {

// OK is created first with tag 0 and Cancel second with tag 1. Each click handler is connected
// through aoClicar, so it runs inside Guarda.
TFilter5::TFilter5(QWidget *parent, Dialogs *dialogos) : TF_Global_Form5(parent, dialogos)
{
    setObjectName(QStringLiteral("F_Filter5"));
    SpeedButton2 = criaBotao(QStringLiteral("SpeedButton2"), QCoreApplication::translate("TFilter5", "&OK"), QString(), 0);
    SpeedButton1 = criaBotao(QStringLiteral("SpeedButton1"), QCoreApplication::translate("TFilter5", "&Cancela"), QString(), 1);
    aoClicar(SpeedButton2, [this] { SpeedButton2Click(); });
    aoClicar(SpeedButton1, [this] { SpeedButton1Click(); });
}

void TFilter5::SpeedButton2Click()
{
    // The window check means a focused widget in another window is never touched.
    if (QWidget *focado = QApplication::focusWidget(); focado && focado->window() == this)
        focado->clearFocus(); // the field being typed in writes its text
    accept();
}

void TFilter5::SpeedButton1Click()
{
    // Cancel clears the focus in the same way, so a field's focus-out handling runs on both paths
    // before the dialog closes.
    if (QWidget *focado = QApplication::focusWidget(); focado && focado->window() == this)
        focado->clearFocus();
    reject();
}

// Returning false replaces the base check for plain and rich text edits, so eventFilter goes on to
// trataEnter for them as well.
bool TFilter5::mantemEnter(QWidget *) const { return false; }

// The grid stacks title, label, edit, label and edit in rows 0 to 4 of column 0; the title spans
// both columns.
TCF_Login::TCF_Login(QWidget *parent, Dialogs *dialogos) : TFilter5(parent, dialogos)
{
    setObjectName(QStringLiteral("CF_Login"));
    auto *grade = new QGridLayout;
    Label1 = new QLabel(QCoreApplication::translate("TFilter5", "Digite o nome e a Senha do Usuário"), Panel_Client());
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    Label2 = new QLabel(QCoreApplication::translate("TFilter5", "Usuário"), Panel_Client());
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(Panel_Client());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label3 = new QLabel(QCoreApplication::translate("TFilter5", "Senha"), Panel_Client());
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = new QLineEdit(Panel_Client());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Edit1, 2, 0);
    grade->addWidget(Label3, 3, 0);
    grade->addWidget(Edit2, 4, 0);
    // Only the title reaches column 1, so its stretch takes the spare width and the edits keep
    // their natural width.
    grade->setColumnStretch(1, 1);
    layoutClient()->addLayout(grade);
    // The trailing stretch keeps the grid at the top when the dialog is taller than its contents.
    layoutClient()->addStretch(1);
    resize(340, 220);
}

} // namespace kavro
