/*
 * Builds a window with a bold title, one button for each module screen and a gray footer holding
 * the session text it is given. Each button hands the matching ModuleLoader entry point to abre,
 * which calls it with the modal flag fixed at construction. An exception thrown by the module
 * becomes a critical message box instead of leaving the click handler.
 */
#include "launcher.h"

#include "module_loader.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// module is kept by reference, so the ModuleLoader must outlive this widget; modal is stored once
// and passed to every screen opened from here.
Launcher::Launcher(ModuleLoader &module, bool modal, const QString &sessao, QWidget *parent)
    : QWidget(parent), module_(module), modal_(modal)
{
    setObjectName(QStringLiteral("Launcher"));
    setWindowTitle(QStringLiteral("Kavro - Produção"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("<b>Produção</b>"), this);
    layout->addWidget(titulo);

    auto *pcp = new QPushButton(QStringLiteral("&Programação de Ordem de Produção"), this);
    pcp->setObjectName(QStringLiteral("B_ProgramacaoOrdemProducao"));
    connect(pcp, &QPushButton::clicked, this, [this] { abre(&ModuleLoader::openProgramacao); });
    layout->addWidget(pcp);

    auto *estacao = new QPushButton(QStringLiteral("&Impressão de Etiquetas"), this);
    estacao->setObjectName(QStringLiteral("B_ImpressaoEtiquetas"));
    connect(estacao, &QPushButton::clicked, this, [this] { abre(&ModuleLoader::openEstacao); });
    layout->addWidget(estacao);

    auto *rodape = new QLabel(sessao, this);
    rodape->setObjectName(QStringLiteral("lblSessao"));
    rodape->setStyleSheet(QStringLiteral("color: gray"));
    layout->addStretch();
    layout->addWidget(rodape);
    resize(360, 180);
}

void Launcher::abre(void (ModuleLoader::*entrada)(bool))
{
    try {
        (module_.*entrada)(modal_);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}
