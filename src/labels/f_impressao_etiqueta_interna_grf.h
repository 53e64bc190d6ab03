#pragma once

#include "common/c_form5.h"
#include "labels/impressao_etiqueta_interna_grf.h"
#include "labels/porta_impressao.h"

class QTabWidget;
class QTableWidget;

namespace kavro::labels {

// "Selecionar Pacotes GRF": the stored-graphics packages, those of the layouts in use (IN-clause
// key 99, filled by the caller) ticked; "&Arquivos" opens the file dialog for the ticked
// packages and the port of the port file; "&Porta" changes the port (only for a verified
// operator, as the caller says).
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF(db::Database &db, bool operadorVerificado, QWidget *parent = nullptr,
                                   Dialogs *dialogos = nullptr,
                                   const ArquivoPortaImpressao &arquivoPorta = ArquivoPortaImpressao());

    QPushButton *btnConfirmar;
    QPushButton *btnPorta;
    QTabWidget *PageControl1;
    QWidget *tsPacotes;
    QWidget *tsLayouts;
    QTableWidget *gridPacotes;
    QTableWidget *gridLayouts;
    QPushButton *b_SelecionarTodos;
    QPushButton *b_DesmarcarTodos;
    QPushButton *b_InverterSelecao;

protected:
    void FormShow() override;
    void B_SairClick() override;

private:
    void btnConfirmarClick();
    void btnPortaClick();
    void mostraPacotes();

    db::Database &db_;
    bool operadorVerificado_;
    ArquivoPortaImpressao arquivoPorta_;
    PacotesGrf pacotes_;
};

} // namespace kavro::labels
