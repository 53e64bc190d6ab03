/*
 * Builds the frameless error dialog and routes each message either to it or to the accounting
 * inconsistency screen. Translate picks the path: accounting errors go through
 * processaInconsistenciaContabil when a database is set. Other messages are filled in by
 * preparaMensagem, which keeps the raw text for copying and shows the translated text, and are
 * then shown modally.
 */
#include "common/u_erro.h"

#include "common/traducao_erro.h"
#include "common/u_processar_contabilizacao_inconsistencia.h"
#include "db/dataset.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace kavro {

// A QPointer becomes null when the dialog is deleted, so code can test it before use.
QPointer<TF_Erro> F_Erro;

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    // With no frame there is no title-bar close button; the dialog closes through the OK button or
    // the Fechar action.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    auto *icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Image2"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icone->setGeometry(16, 16, 32, 32);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: white; }"));
    Memo1->setGeometry(64, 16, 399, 140);
    // ActionsContextMenu makes the actions added to the memo below form its right-click menu.
    Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    SpeedButton1 = new QPushButton(QCoreApplication::translate("TF_Erro", "&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setStyleSheet(QStringLiteral("QPushButton { color: navy; font-weight: bold; border: 1px solid #c0c0c0; }"));
    SpeedButton1->setGeometry(383, 168, 80, 28);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

    Copiarinformaestcnicas1 = new QAction(QCoreApplication::translate("TF_Erro", "Copiar informações técnicas"), this);
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] {
        // Copies the shown, translated text together with the untranslated message kept in
        // sMensagemTecnica.
        QApplication::clipboard()->setText(textoInformacoesTecnicas(Memo1->toPlainText(), sMensagemTecnica));
    });
    Fechar1 = new QAction(QCoreApplication::translate("TF_Erro", "Fechar"), this);
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return closes the dialog. The action is also added to the dialog itself, so with
    // WindowShortcut the key works wherever focus is in the window, including the read-only memo.
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    connect(Fechar1, &QAction::triggered, this, &QDialog::accept);
    Memo1->addAction(Copiarinformaestcnicas1);
    Memo1->addAction(Fechar1);
    addAction(Fechar1);
}

void TF_Erro::preparaMensagem(const QString &mensagem)
{
    sMensagemTecnica = mensagem;
    // sMensagemTecnica always keeps the raw text; the memo shows it untranslated when no database
    // is set.
    Memo1->setPlainText(db_ ? traduzMensagemErro(*db_, mensagem) : mensagem);
}

void TF_Erro::Translate(const QString &mensagem)
{
    try {
        // The inconsistency path queries the database, so without db_ an accounting error is shown
        // as an ordinary message.
        if (ehErroContabil(mensagem) && db_) {
            mostraInconsistencias(mensagem);
            return;
        }
        preparaMensagem(mensagem);
        // exec blocks until OK, Return or the Fechar action accepts the dialog.
        exec();
    } catch (const std::exception &e) {
        // Showing the error failed as well: the original text is all there is to say.
        qCritical().noquote() << mensagem << e.what();
    }
}

void TF_Erro::mostraInconsistencias(const QString &)
{
    // The screen is built inside the callback, so it exists only while the inconsistencies are
    // recorded; it is shown only when its query returns rows.
    processaInconsistenciaContabil(*db_, [this] {
        TF_ProcessarContabilizacaoInconsistencia tela(*db_, parentWidget());
        tela.Q_Inconsistencia().open();
        if (!tela.Q_Inconsistencia().isEmpty())
            tela.exec();
    });
}

} // namespace kavro
