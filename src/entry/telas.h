#pragma once

class QWidget;

namespace kavro {

// The screens the entry points open; each call creates a new instance and points the screen's
// global reference at it.
QWidget *criaTF_ProgramacaoOrdemProducao();
QWidget *criaTF_ImpressaoEtiquetasLogin();

} // namespace kavro
