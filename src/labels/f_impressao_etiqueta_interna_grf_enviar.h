#pragma once

#include "common/c_form5.h"
#include "labels/impressao_etiqueta_interna_grf.h"

class QPlainTextEdit;
class QTableWidget;

namespace kavro::labels {

// "Selecionar Arquivos": the files of the chosen packages, all ticked; "&Enviar" sends the
// ticked ones to the port, one result line per file in the memo. Sent files are unticked, so
// sending again retries only those that failed.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(db::Database &db, const QString &sPorta, QList<ArquivoGrf> arquivos,
                                          QWidget *parent = nullptr, Dialogs *dialogos = nullptr);

    const QString &sPorta() const { return envio_.sPorta(); }
    // How long the port may take (tests shorten it).
    void defineTempos(const TemposPorta &tempos) { envio_.defineTempos(tempos); }

    QPushButton *btnConfirmar;
    QTableWidget *gridArquivos;
    QPlainTextEdit *Memo1;

private:
    void btnConfirmarClick();
    void mostraArquivos();

    EnvioArquivosGrf envio_;
};

} // namespace kavro::labels
