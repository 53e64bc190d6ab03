#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kavro {

enum class SomTocado { Nenhum, Arquivo, Bipe };
// Plays the error sound file when it exists, else the system's beep; errors are ignored. The
// sound lives as long as dono.
SomTocado tocaSomErro(QObject *dono);

// The large red message of the shop floor.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget *parent = nullptr);
    // Text trimmed, font size in points, error sound at show; only "Ok" shown.
    void prepara(const QString &mensagem, int tamanhoFonte, bool disparaSomErro);

    QFrame *pnlMsg;
    QLabel *lblMsg;
    QPushButton *btnOk, *btnSim, *btnNao;
    bool DisparaSomErro = false;
    SomTocado somTocado = SomTocado::Nenhum;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the message modally and returns when the operator presses Ok.
void MensagemPadrao(const QString &mensagem, int tamanhoFonte, bool disparaSomErro);

} // namespace kavro
