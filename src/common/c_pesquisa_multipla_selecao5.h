#pragma once

#include "common/c_pesquisa_global5.h"

namespace kavro {

enum class pgStyleMultiplaSelecao { pgSingleMultiplaSelecao, pgWordSearchMultiplaSelecao };

// The pick list for several rows: "Selecionar &Tudo" and a selection of many rows.
class TF_PesquisaMultiplaSelecao5 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao5(db::Database &db, QWidget *parent = nullptr, Dialogs *dialogos = nullptr);

    // On OK the text of column ResultField of every selected row, in the order they were
    // selected; nothing on cancel.
    std::optional<QStringList> Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyleMultiplaSelecao Style, const QString &OrderField = {},
                                    const Parametros &params = {});
    void SelecionarTudo();

    QPushButton *B_SelecionarTudo;
};

} // namespace kavro
