/*
 * Builds the port dialog: an editable combo box offering the standard names, filled on show from
 * the port file, and an OK button. OK hands the text to GravaPortaEscolhida, which checks the
 * operator flag, then validates and writes the port.
 */
#include "labels/f_porta_impressao.h"

#include "common/widgets_kavro.h"

#include <QComboBox>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace kavro::labels {

namespace {

// Texts are marked with QT_TRANSLATE_NOOP so that the translation tools find them.
QString t(const char *texto) { return QCoreApplication::translate("TF_PortaImpressao", texto); }

} // namespace

TF_PortaImpressao::TF_PortaImpressao(bool operadorVerificado, QWidget *parent, Dialogs *dialogos,
                                     const ArquivoPortaImpressao &arquivoPorta)
    : TF_Single_Form5(parent, dialogos), operadorVerificado_(operadorVerificado), arquivoPorta_(arquivoPorta)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(t(QT_TRANSLATE_NOOP("TF_PortaImpressao", "Porta Impressão")));
    setWindowModality(Qt::ApplicationModal);

    b_OK = criaBotao(QStringLiteral("b_OK"), t(QT_TRANSLATE_NOOP("TF_PortaImpressao", "&OK")), t(QT_TRANSLATE_NOOP("TF_PortaImpressao", "Confirma a Porta de Impressão")), 0);
    B_Sair->setProperty("Tag", 1);
    OrganizaBotoes(ToolBar1());
    aoClicar(b_OK, [this] { b_OKClick(); });

    auto *campos = new QFormLayout;
    cbPorta = new QComboBox(Panel_Client());
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    cbPorta->setEditable(true);
    // NoInsert: a typed name stays as the current text only and is never added to the offered
    // list.
    cbPorta->setInsertPolicy(QComboBox::NoInsert);
    cbPorta->addItems(ArquivoPortaImpressao::portasOferecidas());
    // Nothing is preselected, so without a port file the box starts empty rather than on the first
    // offered name.
    cbPorta->setCurrentIndex(-1);
    cbPorta->setMinimumWidth(220);
    auto *rotulo = new QLabel(t(QT_TRANSLATE_NOOP("TF_PortaImpressao", "Porta")), Panel_Client());
    rotulo->setObjectName(QStringLiteral("Label1"));
    campos->addRow(rotulo, cbPorta);
    layoutClient()->addLayout(campos);
    layoutClient()->addStretch();
    resize(320, 130);
}

void TF_PortaImpressao::FormShow()
{
    if (arquivoPorta_.existe())
        cbPorta->setCurrentText(arquivoPorta_.le());
    cbPorta->setFocus();
}

void TF_PortaImpressao::b_OKClick()
{
    // If GravaPortaEscolhida throws (operator not verified, empty or invalid port, write failure),
    // accept() is skipped and the dialog stays open.
    GravaPortaEscolhida(arquivoPorta_, cbPorta->currentText(), operadorVerificado_);
    accept();
}

} // namespace kavro::labels
