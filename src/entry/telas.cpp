/*
 * Builds placeholder dialogs for screens. Each creator makes a new parentless QDialog holding a
 * notice and a close button, and stores it in a QPointer global. The QPointer becomes null when
 * that dialog is destroyed.
 */
#include "entry/telas.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavro {

QPointer<QWidget> F_ProgramacaoOrdemProducao;
QPointer<QWidget> F_ImpressaoEtiquetasLogin;

namespace {

// Stands for a screen this version of the module does not have yet.
QDialog *telaIndisponivel(const QString &objectName, const QString &titulo)
{
    // No parent is given, so the caller owns the dialog; the label and button are parented to it
    // and are destroyed with it.
    auto *tela = new QDialog;
    tela->setObjectName(objectName);
    tela->setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(tela);
    auto *aviso = new QLabel(QCoreApplication::translate("TelaIndisponivel", "Esta tela ainda não está disponível nesta versão do módulo."), tela);
    aviso->setObjectName(QStringLiteral("lblIndisponivel"));
    layout->addWidget(aviso);
    auto *fechar = new QPushButton(QCoreApplication::translate("TelaIndisponivel", "&Fechar"), tela);
    fechar->setObjectName(QStringLiteral("B_Fechar"));
    // Fechar accepts the dialog, so exec() returns Accepted when it is used.
    QObject::connect(fechar, &QPushButton::clicked, tela, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    tela->resize(420, 120);
    return tela;
}

} // namespace

QWidget *criaTF_ProgramacaoOrdemProducao()
{
    // Reassigning the global only repoints the QPointer; a dialog created by an earlier call is
    // not deleted here.
    F_ProgramacaoOrdemProducao =
        telaIndisponivel(QStringLiteral("F_ProgramacaoOrdemProducao"), QStringLiteral("Programação de Ordem de Produção"));
    return F_ProgramacaoOrdemProducao;
}

QWidget *criaTF_ImpressaoEtiquetasLogin()
{
    F_ImpressaoEtiquetasLogin =
        telaIndisponivel(QStringLiteral("F_ImpressaoEtiquetasLogin"), QStringLiteral("Impressão de Etiquetas"));
    return F_ImpressaoEtiquetasLogin;
}

} // namespace kavro
