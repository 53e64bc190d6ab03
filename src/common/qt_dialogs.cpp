/*
 * Implements the Dialogs interface with modal QMessageBox windows titled in Portuguese. Each
 * public method passes an icon, a title, the text and a list of Resposta values to mostra. mostra
 * adds one labelled button per value, in the list's order, runs the box and maps the clicked
 * button back to its Resposta.
 */
#include "common/qt_dialogs.h"

#include "common/u_mensagem_padrao.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kavro {

namespace {

// When no parent was given, the box is parented to the application's active window so it sits over
// the window in use; activeWindow can itself be null.
QWidget *pai(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }

Resposta mostra(QWidget *parent, QMessageBox::Icon icone, const QString &titulo, const QString &texto,
                QList<Resposta> botoes)
{
    // NoButton starts the box with no buttons, so only the ones added below appear.
    QMessageBox box(icone, titulo, texto, QMessageBox::NoButton, pai(parent));
    // Pairs each created button with the answer it stands for, because clickedButton gives back
    // only the button pointer.
    QList<QPair<QAbstractButton *, Resposta>> mapa;
    for (Resposta r : botoes) {
        switch (r) {
        case Resposta::Ok:
            mapa.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), r});
            break;
        case Resposta::Sim:
            mapa.append({box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole), r});
            break;
        case Resposta::Nao:
            mapa.append({box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole), r});
            break;
        case Resposta::Cancelar:
            mapa.append({box.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole), r});
            break;
        }
    }
    box.exec();
    for (const auto &[botao, resposta] : mapa)
        if (box.clickedButton() == botao)
            return resposta;
    // Reached when clickedButton matches none of the added buttons. It falls back to Cancelar when
    // that was offered, else to the last answer: for {Sim, Nao} that is Nao, so confirm reads it
    // as a refusal.
    return botoes.contains(Resposta::Cancelar) ? Resposta::Cancelar : botoes.last();
}

} // namespace

void QtDialogs::information(const QString &texto)
{
    mostra(parent_, QMessageBox::Information, QStringLiteral("Informação"), texto, {Resposta::Ok});
}

void QtDialogs::warning(const QString &texto)
{
    mostra(parent_, QMessageBox::Warning, QStringLiteral("Aviso"), texto, {Resposta::Ok});
}

void QtDialogs::error(const QString &texto)
{
    mostra(parent_, QMessageBox::Critical, QStringLiteral("Erro"), texto, {Resposta::Ok});
}

bool QtDialogs::confirm(const QString &texto)
{
    // True only when Sim was clicked; Nao, or a close that falls back to Nao, gives false.
    return mostra(parent_, QMessageBox::Question, QStringLiteral("Confirmação"), texto,
                  {Resposta::Sim, Resposta::Nao})
        == Resposta::Sim;
}

Resposta QtDialogs::confirmYesNoCancel(const QString &texto)
{
    return mostra(parent_, QMessageBox::Question, QStringLiteral("Confirmação"), texto,
                  {Resposta::Sim, Resposta::Nao, Resposta::Cancelar});
}

void QtDialogs::mensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro)
{
    MensagemPadrao(texto, tamanhoFonte, disparaSomErro);
}

} // namespace kavro
