#pragma once

#include "common/c_form5.h"

class QLabel;
class QLineEdit;

namespace kavro {

// A small modal dialog with "&OK" and "&Cancela"; both write the pending edit first.
class TFilter5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TFilter5(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    QPushButton *SpeedButton2 = nullptr; // &OK
    QPushButton *SpeedButton1 = nullptr; // &Cancela

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Every control but a grid passes Enter on, memos too.
    bool mantemEnter(QWidget *focado) const override;
};

// The user-and-password layout of the login dialogs. The password keeps the case it is typed
// in (operators' passwords are case-sensitive).
class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
};

} // namespace kavro
