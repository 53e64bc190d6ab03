#pragma once

#include "common/c_form5.h"
#include "common/dialogs.h"
#include "common/edicao_registro.h"

#include <QHash>
#include <QPointer>
#include <vector>

class QLineEdit;
class QMenu;

namespace kavro {

namespace db {
class Dataset;
}

// The modal record editor: NovoRegistro / AlteraRegistro show it over the caller's dataset;
// "&Novo" saves and starts a new row, "&Grava" saves and closes, "&Sair" closes. Saving is one
// transaction (Grava). Without the update right the editor opens read-only.
class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    ~TF_DetailGrid5() override;

    void NovoRegistro(db::Dataset &MTable);
    void AlteraRegistro(db::Dataset &MTable);
    // Deletes MTable's current row (asking "Deseja excluir registro?" when Pergunta); the
    // editor is not shown. Retorno is the answer.
    void ExcluiRegistro(db::Dataset &MTable, bool Pergunta, Resposta &Retorno);
    void Grava();
    void Novo();
    void Altera();
    void Cancela();
    // Makes the pending edit of the focused field count, running its exit handler once.
    void ExecutaOnExit();

    db::Dataset *MainTable = nullptr;
    Direitos direitos;
    AoGravar OnCommit;
    std::function<void()> OnCancel;
    QWidget *FirstTabField = nullptr;
    bool SaveObjectsNow = false, SaveObjectsIns = false, SaveObjectsUpd = false, SaveObjectsDel = false;

    QPushButton *B_Novo, *B_Grava, *B_Sair;
    QAction *Novo1, *Grava1, *Sair1;
    QMenu *PopupMenu2;
    QAction *Adiciona1, *Modifica1, *Exclui1;

    // Binds an edit to a field of MainTable: it shows the field, writes the typed text into it
    // when left, then runs aoSair (the field's exit handler).
    void ligaCampo(QLineEdit *edit, const QString &campo, std::function<void()> aoSair = {});
    // Shows the current row's values in the bound edits.
    void carregaCampos();

protected:
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick() { close(); }
    bool FormCloseQuery() override;
    void showEvent(QShowEvent *event) override;

private:
    struct CampoLigado {
        QString campo;
        std::function<void()> aoSair;
        bool suspenso = false;
    };
    struct ObjetoSalvo {
        QPointer<QObject> objeto;
        int estado;
    };
    void leDireitosDe(db::Dataset &MTable);
    void aplicaSomenteLeitura();
    void restauraObjetos();
    void escreveCampo(QLineEdit *edit);
    void mostraModal();

    QHash<QLineEdit *, CampoLigado> campos_;
    std::vector<ObjetoSalvo> SavedObjects;
};

} // namespace kavro
