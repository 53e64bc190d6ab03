#pragma once

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QPushButton;
class QVBoxLayout;

namespace kavro {

class Dialogs;

// The look and the keyboard of every screen: a white tool bar on top (Panel_ToolBar with
// Panel_TopToolBar, ToolBar1 and Bevel_Panel), the screen's controls under it (Panel_Client),
// Enter moving to the next control, and every handler run through Guarda.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    ~TF_Global_Form5() override;

    QWidget *ToolBar1() const { return toolBar1_; }
    QWidget *Panel_Client() const { return client_; }
    QVBoxLayout *layoutClient() const { return layoutClient_; }
    Dialogs &dialogos() const { return *dialogos_; }
    void setDialogos(Dialogs *dialogos);

protected:
    QPushButton *criaBotao(const QString &nome, const QString &texto, const QString &dica, int tag);
    // A pop-up menu item with its shortcut that clicks its button (when the button is enabled).
    QAction *criaItemMenu(const QString &nome, const QString &texto, const QKeySequence &atalho, QPushButton *botao);
    QAction *criaItemMenu(const QString &nome, const QString &texto, const QKeySequence &atalho,
                          const std::function<void()> &acao);
    // Connects a button to a handler run through Guarda.
    void aoClicar(QPushButton *botao, const std::function<void()> &handler);

    // Which focused controls keep Enter for themselves (memos, in most forms).
    virtual bool mantemEnter(QWidget *focado) const;
    // Whether Enter in a grid moves to its next column (else trataEnter runs).
    virtual bool moveColunaComEnter() const { return true; }
    // Enter when the focus is outside a grid: next control.
    virtual void trataEnter(QWidget *focado);

    // The screen's show handler; runs through Guarda.
    virtual void FormShow() {}
    // Asked before the form closes; false keeps it open. Runs through Guarda (an exception
    // keeps it open).
    virtual bool FormCloseQuery() { return true; }

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

public:
    void done(int resultado) override;

private:
    QWidget *toolBar1_ = nullptr;
    QWidget *client_ = nullptr;
    QVBoxLayout *layoutClient_ = nullptr;
    Dialogs *dialogos_ = nullptr;
    std::unique_ptr<Dialogs> dialogosProprios_;
};

// A single screen: "&Sair" and Esc close it.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    QPushButton *B_Sair = nullptr;
    QAction *Sair1 = nullptr;

protected:
    virtual void B_SairClick() { close(); }
};

// A tool window that stays on top, with the menu items "&Sair" (Esc) and "&Localizar" (F9)
// for the derived screens to handle.
class TF_Pesquisa5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Pesquisa5(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    QAction *Sair1 = nullptr;
    QAction *Localizar1 = nullptr;
};

} // namespace kavro
