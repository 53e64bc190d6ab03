/*
 * Implements the base list screen: it owns MainTable and its model, which the derived screen's
 * grid shows through ligaGrid, and keeps the toolbar buttons and their menu items enabled
 * according to the user's rights and whether the dataset has rows. FormShow clears the filter
 * criteria, reads the rights, opens the dataset and refreshes the buttons; a dataset observer
 * refreshes them again on events other than row edits and current-row moves. Filtering, printing
 * and exporting work on MainTable and Grid.
 */
#include "common/widgets_kavro.h"
#include "common/c_entry_grid5.h"

#include "common/c_filtro_global2.h"
#include "common/erro.h"
#include "common/grid.h"
#include "common/listagem5.h"
#include "common/preview.h"
#include "common/u_kavro.h"
#include "db/dataset.h"
#include "db/dataset_model.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace kavro {

// The model is built over the dataset, so mainTable_ must stay declared before dsMainTable_ for
// this initialization order to hold.
TF_EntryGrid5::TF_EntryGrid5(db::Database &db, QWidget *parent, Dialogs *dialogos)
    : TF_Global_Form5(parent, dialogos), db_(db), mainTable_(std::make_unique<db::Dataset>(db)),
      dsMainTable_(std::make_unique<db::DatasetModel>(*mainTable_))
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    MarcaEntryGridCriado();

    B_Novo = criaBotao(QStringLiteral("B_Novo"), QCoreApplication::translate("TF_EntryGrid5", "&Novo"), QCoreApplication::translate("TF_EntryGrid5", "Cria um novo registro"), 0);
    B_Altera = criaBotao(QStringLiteral("B_Altera"), QCoreApplication::translate("TF_EntryGrid5", "&Altera"), QCoreApplication::translate("TF_EntryGrid5", "Altera o registro corrente"), 1);
    B_Exclui = criaBotao(QStringLiteral("B_Exclui"), QCoreApplication::translate("TF_EntryGrid5", "&Exclui"), QCoreApplication::translate("TF_EntryGrid5", "Exclui o registro corrente"), 2);
    B_Localiza = criaBotao(QStringLiteral("B_Localiza"), QCoreApplication::translate("TF_EntryGrid5", "&Localiza"), QCoreApplication::translate("TF_EntryGrid5", "Localiza um registro"), 3);
    B_Pesquisa_Principal = criaBotao(QStringLiteral("B_Pesquisa_Principal"), QCoreApplication::translate("TF_EntryGrid5", "&Pesquisa"),
                                     QCoreApplication::translate("TF_EntryGrid5", "Localiza um registro"), 4);
    // Created and placed like the others but hidden at once.
    B_Pesquisa_Principal->hide();
    B_Filtro = criaBotao(QStringLiteral("B_Filtro"), QCoreApplication::translate("TF_EntryGrid5", "&Filtro"), QCoreApplication::translate("TF_EntryGrid5", "Filtra os dados"), 5);
    B_Print = criaBotao(QStringLiteral("B_Print"), QCoreApplication::translate("TF_EntryGrid5", "&Imprime"), QCoreApplication::translate("TF_EntryGrid5", "Imprime relatório de conferência"), 6);
    B_Sair = criaBotao(QStringLiteral("B_Sair"), QCoreApplication::translate("TF_EntryGrid5", "&Sair"), QCoreApplication::translate("TF_EntryGrid5", "Fechar a janela"), 7);
    OrganizaBotoes(ToolBar1());

    aoClicar(B_Novo, [this] { B_NovoClick(); });
    aoClicar(B_Altera, [this] { B_AlteraClick(); });
    aoClicar(B_Exclui, [this] { B_ExcluiClick(); });
    aoClicar(B_Localiza, [this] { B_LocalizaClick(); });
    aoClicar(B_Filtro, [this] { B_FiltroClick(); });
    aoClicar(B_Print, [this] { B_PrintClick(); });
    aoClicar(B_Sair, [this] { close(); });

    Novo1 = criaItemMenu(QStringLiteral("Novo1"), QCoreApplication::translate("TF_EntryGrid5", "&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = criaItemMenu(QStringLiteral("Altera1"), QCoreApplication::translate("TF_EntryGrid5", "&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = criaItemMenu(QStringLiteral("Exclui1"), QCoreApplication::translate("TF_EntryGrid5", "&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    Filtro1 = criaItemMenu(QStringLiteral("Filtro1"), QCoreApplication::translate("TF_EntryGrid5", "&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = criaItemMenu(QStringLiteral("Imprime1"), QCoreApplication::translate("TF_EntryGrid5", "&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    Sair1 = criaItemMenu(QStringLiteral("Sair1"), QCoreApplication::translate("TF_EntryGrid5", "&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);

    mainTable_->observa([this](const db::Dataset::Evento &e) {
        // Row edits and current-row moves are skipped, since they do not change whether the
        // dataset is open or empty.
        if (e.tipo != db::Dataset::Evento::LinhaAlterada && e.tipo != db::Dataset::Evento::LinhaAtualMudou)
            Ativa_Desativa_Botoes();
    });
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The model is freed first so it never outlives the dataset it reads; the dataset is then
    // closed before its unique_ptr frees it.
    dsMainTable_.reset();
    mainTable_->close();
}

void TF_EntryGrid5::FormShow()
{
    // Criteria from an earlier showing are dropped, and pending events are handled before the
    // rights query and the dataset open.
    Q_Criterio_Filtro2.clear();
    QApplication::processEvents();
    direitos_ = leDireitos(db_);
    if (!mainTable_->isOpen())
        mainTable_->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    TF_Global_Form5::closeEvent(event);
    // Criteria are cleared only when the close was accepted; a refused close keeps them.
    if (event->isAccepted())
        Q_Criterio_Filtro2.clear();
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    // Plain Esc is swallowed here; Esc with modifiers and every other key go on to the base form.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_EntryGrid5::ligaGrid(QTableView *grade)
{
    Grid = grade;
    ligaGradeAoDataset(grade, dsMainTable_.get());
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // The second argument is true only for an open, non-empty dataset.
    const EstadoBotoes estado = estadoBotoes(direitos_, mainTable_->isOpen() && !mainTable_->isEmpty());
    B_Novo->setEnabled(estado.novo);
    for (auto [botao, habilita] : {std::pair{B_Altera, estado.altera}, {B_Exclui, estado.exclui}, {B_Print, estado.imprime}})
        if (!botao->isHidden())
            botao->setEnabled(habilita);
    // Menu items copy their buttons' state, so they must be set after the buttons.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::ImprimeListagem()
{
    // Without a grid set through ligaGrid there is nothing to print.
    if (!Grid)
        return;
    // The logo is passed as a callback, so the database is queried for it only when the listing
    // calls it.
    TF_Listagem5 listagem([this] { return LogotipoEmpresa(db_); });
    listagem.CriaRelatorio(Grid);
    listagem.QRLabel1 = QCoreApplication::translate("TF_EntryGrid5", "Listagem ") + windowTitle();
    TF_Preview preview(this);
    preview.Execute(listagem);
}

void TF_EntryGrid5::ExportaGrid()
{
    kavro::ExportaGrid(Grid, dialogos());
}

void TF_EntryGrid5::B_NovoClick()
{
    if (direitos_.NO_Insert)
        throw Abort();
}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget *focado = QApplication::focusWidget(); focado && focado->window() == this)
        focado->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    // Libera deletes the dialog when this method returns, even if Filtro throws; F_FiltroGlobal2
    // is a QPointer and becomes null at that point.
    auto *dialogo = new TF_FiltroGlobal2(this, &dialogos());
    F_FiltroGlobal2 = dialogo;
    struct Libera {
        TF_FiltroGlobal2 *d;
        ~Libera() { delete d; }
    } libera{dialogo};
    // The dialog starts from the kept criteria, and they are replaced only when it reports OK, so
    // a cancelled filter keeps the earlier ones.
    dialogo->criterios = Q_Criterio_Filtro2;
    dialogo->Filtro(*mainTable_);
    if (dialogo->OK)
        Q_Criterio_Filtro2 = dialogo->criterios;
}

} // namespace kavro
