#pragma once

#include "common/c_form5.h"
#include "labels/porta_impressao.h"

class QComboBox;

namespace kavro::labels {

// "Porta Impressão": the workstation's printer port for stored graphics, one of the offered
// names or a typed one. Shown modally. Only an operator the station has verified may change
// the port: the caller says whether it verified the one at the station.
class TF_PortaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(bool operadorVerificado, QWidget *parent = nullptr, Dialogs *dialogos = nullptr,
                               const ArquivoPortaImpressao &arquivoPorta = ArquivoPortaImpressao());

    QComboBox *cbPorta;
    QPushButton *b_OK;

protected:
    // Shows the port of the port file, when there is one.
    void FormShow() override;

private:
    void b_OKClick();

    bool operadorVerificado_;
    ArquivoPortaImpressao arquivoPorta_;
};

} // namespace kavro::labels
