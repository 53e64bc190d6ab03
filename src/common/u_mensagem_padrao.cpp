/*
 * Shows a modal message in large bold red text with only Ok visible, and can play an error sound
 * when it appears. MensagemPadrao builds the dialog over the active window, calls prepara and then
 * exec. prepara must come before exec because showEvent reads DisparaSomErro when the dialog is
 * shown and stores the outcome of tocaSomErro in somTocado.
 */
#include "common/u_mensagem_padrao.h"

#include "common/sons.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>
#ifdef KAVRO_COM_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace kavro {

SomTocado tocaSomErro(QObject *dono)
{
    const QString arquivo = arquivoSom(QStringLiteral("Erro"));
    // A missing sound file falls back to the beep in every build, with or without multimedia.
    if (!QFile::exists(arquivo)) {
        QApplication::beep();
        return SomTocado::Bipe;
    }
#ifdef KAVRO_COM_MULTIMEDIA
    // Parenting the effect to dono deletes it with dono, so the sound stops if dono goes first.
    auto *efeito = new QSoundEffect(dono);
    efeito->setSource(QUrl::fromLocalFile(arquivo));
    efeito->play();
    return SomTocado::Arquivo;
#else
    Q_UNUSED(dono);
    QApplication::beep();
    return SomTocado::Bipe;
#endif
}

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QCoreApplication::translate("TF_MensagemPadrao", "Mensagem"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar has no close button, so the
    // operator has to answer with one of the buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(710, 295);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(pnlMsg);
    auto *interno = new QVBoxLayout(pnlMsg);
    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    QPalette paleta = lblMsg->palette();
    paleta.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(paleta);
    interno->addWidget(lblMsg, 1);
    auto *botoes = new QHBoxLayout;
    btnOk = new QPushButton(QCoreApplication::translate("TF_MensagemPadrao", "Ok"), pnlMsg);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnSim = new QPushButton(QCoreApplication::translate("TF_MensagemPadrao", "&Sim"), pnlMsg);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = new QPushButton(QCoreApplication::translate("TF_MensagemPadrao", "&Não"), pnlMsg);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    botoes->addStretch(1);
    for (QPushButton *b : {btnOk, btnSim, btnNao}) {
        b->setMinimumSize(90, 30);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    interno->addLayout(botoes);
    // Ok and Sim both accept and Não rejects, so exec returns Accepted or Rejected accordingly.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TF_MensagemPadrao::prepara(const QString &mensagem, int tamanhoFonte, bool disparaSomErro)
{
    QFont fonte(QStringLiteral("Verdana"), tamanhoFonte, QFont::Bold);
    lblMsg->setFont(fonte);
    lblMsg->setText(mensagem.trimmed());
    DisparaSomErro = disparaSomErro;
    // Visibility is set on every call, so the dialog shows only Ok whatever an earlier caller
    // showed.
    btnOk->show();
    btnSim->hide();
    btnNao->hide();
}

void TF_MensagemPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as a restore after minimizing, return here, so the
    // sound plays only on the show that exec triggers.
    if (event->spontaneous())
        return;
    // Reset on every show, so somTocado reports only this showing.
    somTocado = SomTocado::Nenhum;
    if (DisparaSomErro) {
        // Any exception from the sound is swallowed so the message is still displayed.
        try {
            somTocado = tocaSomErro(this);
        } catch (...) {
        }
    }
    // Handles pending events, painting among them, before exec's own loop takes over.
    QApplication::processEvents();
}

void MensagemPadrao(const QString &mensagem, int tamanhoFonte, bool disparaSomErro)
{
    // The parent may be null when no window is active. The unique_ptr deletes the dialog after
    // exec returns, and the sound effect parented to it goes with it.
    auto dialogo = std::make_unique<TF_MensagemPadrao>(QApplication::activeWindow());
    dialogo->prepara(mensagem, tamanhoFonte, disparaSomErro);
    dialogo->exec();
}

} // namespace kavro
