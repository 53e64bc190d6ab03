/*
 * Shows a screen created by an entry point and controls its lifetime. Modeless screens are handed
 * to Qt to delete on close; a modal one is owned for the call, refused when the server and local
 * clocks differ by more than three hours, and either run with QDialog::exec or kept modal by a
 * local event loop that FimDaTela ends when the widget closes, hides or is destroyed.
 */
#include "entry/exibe_tela.h"

#include "common/dialogs.h"
#include "common/u_kavro.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kavro {

namespace {

// Three hours in milliseconds: 10,800,000.
constexpr qint64 TresHorasMs = 3LL * 60 * 60 * 1000;

// Ends an event loop when the watched widget closes or goes away.
class FimDaTela : public QObject {
public:
    FimDaTela(QWidget *tela, QEventLoop *loop) : loop_(loop)
    {
        tela->installEventFilter(this);
        // Deletion sends no Close or Hide to the filter, so the destroyed signal also ends the
        // loop.
        connect(tela, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            loop_->quit();
        // Returning false lets the Close or Hide event reach the widget normally.
        return false;
    }

private:
    QEventLoop *loop_;
};

} // namespace

bool clockOk(const QDateTime &servidor, const QDateTime &local)
{
    // qAbs makes the order irrelevant: a server two hours ahead or behind passes alike.
    return qAbs(servidor.msecsTo(local)) <= TresHorasMs;
}

Relogios relogiosReais(db::Database &db)
{
    // The server lambda captures db by reference, so the returned Relogios must not outlive db.
    return {[&db] { return DataServidor(db); }, [] { return QDateTime::currentDateTime(); }};
}

void ExibeTela(QWidget *form, bool modal, Dialogs &dialogs, const Relogios &relogios)
{
    // Owning the modal form here deletes it on every return, including the clock refusal below.
    std::unique_ptr<QWidget> dono(modal ? form : nullptr); // a modal screen never outlives the call
    const QDateTime servidor = relogios.servidor();
    if (!modal) {
        // Qt deletes the modeless screen when it closes, so no one else must delete it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return;
    }
    if (!clockOk(servidor, relogios.local())) {
        dialogs.warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> tela(form);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FimDaTela fim(form, &loop);
    form->show();
    loop.exec();
    // When the screen destroyed itself, ownership is released to avoid deleting it a second time.
    if (!tela)
        dono.release(); // it deleted itself on close
}

} // namespace kavro
