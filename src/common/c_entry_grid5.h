#pragma once

#include "common/c_form5.h"
#include "common/edicao_registro.h"
#include "common/filtro_sql.h"

#include <QPointer>
#include <memory>

class QTableView;

namespace kavro {

namespace db {
class Database;
class Dataset;
class DatasetModel;
} // namespace db
class TF_FiltroGlobal2;

// A list screen over MainTable with "&Novo", "&Altera", "&Exclui", "&Localiza", "&Filtro",
// "&Imprime" and "&Sair", the user's rights, and the criteria filter. A derived screen:
//
//   - sets MainTable's statement (with the "/* Clausula WHERE */" and "/* Clausula ORDER BY */"
//     marker lines where the filter goes) and its update statements (setSqlAtualizacao);
//   - adds its grid with ligaGrid and its controls to layoutClient();
//   - overrides B_NovoClick (calling this one first), B_AlteraClick and B_ExcluiClick, usually
//     handing MainTable to its TF_DetailGrid5 editor;
//   - connects any further handler with aoClicar / criaItemMenu, so it runs through Guarda.
class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(db::Database &db, QWidget *parent = nullptr, Dialogs *dialogos = nullptr);
    ~TF_EntryGrid5() override;

    db::Dataset &MainTable() const { return *mainTable_; }
    db::DatasetModel &DS_MainTable() const { return *dsMainTable_; }
    const Direitos &direitos() const { return direitos_; }
    // The filter criteria kept between filter sessions.
    QVector<Criterio> Q_Criterio_Filtro2;
    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
    // The grid over MainTable that the listing prints; set by the derived screen with ligaGrid.
    QTableView *Grid = nullptr;
    void ligaGrid(QTableView *grade);

    QPushButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Pesquisa_Principal, *B_Filtro, *B_Print, *B_Sair;
    QAction *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1;

    void Ativa_Desativa_Botoes();

protected:
    // Refuses without the insert right; the derived screen opens its editor after it.
    virtual void B_NovoClick();
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick() { ImprimeListagem(); }
    // The printed listing of Grid ("Listagem " and the caption), shown in the preview.
    virtual void ImprimeListagem();
    // Grid's visible columns and all its rows to a spreadsheet the user chooses.
    virtual void ExportaGrid();

    void FormShow() override;
    bool mantemEnter(QWidget *) const override { return false; }
    void closeEvent(QCloseEvent *event) override;
    // Esc does not close a list screen ("&Sair" is Alt+F4).
    void keyPressEvent(QKeyEvent *event) override;

    db::Database &db_;

private:
    std::unique_ptr<db::Dataset> mainTable_;
    std::unique_ptr<db::DatasetModel> dsMainTable_;
    Direitos direitos_;
};

} // namespace kavro
