#pragma once

#include <QPointer>
#include <QWidget>

namespace kavro {

// The global references of the screens; each entry-point call replaces them.
extern QPointer<QWidget> F_ProgramacaoOrdemProducao;
extern QPointer<QWidget> F_ImpressaoEtiquetasLogin;

// The screens the entry points open; each call creates a new instance and points the screen's
// global reference at it.
QWidget *criaTF_ProgramacaoOrdemProducao();
QWidget *criaTF_ImpressaoEtiquetasLogin();

} // namespace kavro
