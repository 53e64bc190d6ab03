#pragma once

#include <QDialog>
#include <QPointer>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace kavro {

namespace db {
class Database;
}

// The error dialog that shows every unhandled exception, in the database's words.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The connection that translates messages; none: messages are shown as they are.
    void setDatabase(db::Database *db) { db_ = db; }
    // Shows the message translated, or, for an on-line accounting error, the accounting
    // inconsistencies (without this dialog). Never throws.
    void Translate(const QString &mensagem);
    // Fills the dialog for a message without showing it.
    void preparaMensagem(const QString &mensagem);

    QString sMensagemTecnica;
    QPlainTextEdit *Memo1;
    QPushButton *SpeedButton1;
    QAction *Copiarinformaestcnicas1, *Fechar1;

private:
    void mostraInconsistencias(const QString &mensagem);
    db::Database *db_ = nullptr;
};

// The global instance, from module load to LibExit.
extern QPointer<TF_Erro> F_Erro;

} // namespace kavro
