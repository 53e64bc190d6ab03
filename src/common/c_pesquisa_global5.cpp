/*
 * A pick-list dialog over a dataset. Open builds the statement with montaSqlPesquisa, binds the
 * parameters, opens it, sets up the search panel, runs modally and returns one column of the
 * current row. query_ feeds modelo_, which the grid shows, and every reopen fires an event that
 * hides the columns colunaOculta names. Localiza rewrites the condition and binds PESQUISA,
 * OrdenaPor rewrites the ordering, and both reopen the query. Enter in the search field runs the
 * search; anywhere else it clicks OK.
 */
#include "common/widgets_kavro.h"
#include "common/c_pesquisa_global5.h"

#include "common/guarda.h"
#include "db/dataset.h"
#include "db/dataset_model.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace kavro {

// Being a QPointer, it becomes null by itself when the dialog is destroyed.
QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(db::Database &db, QWidget *parent, Dialogs *dialogos)
    : TF_Global_Form5(parent, dialogos), query_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QCoreApplication::translate("TF_PesquisaGlobal5", "Pesquisa "));
    // The model is built on *query_, so query_ must already exist.
    modelo_ = std::make_unique<db::DatasetModel>(*query_);

    B_OK = criaBotao(QStringLiteral("B_OK"), QCoreApplication::translate("TF_PesquisaGlobal5", "&OK"), QString(), 0);
    B_Cancela = criaBotao(QStringLiteral("B_Cancela"), QCoreApplication::translate("TF_PesquisaGlobal5", "&Cancela"), QString(), 1);
    B_Localiza = criaBotao(QStringLiteral("B_Localiza"), QCoreApplication::translate("TF_PesquisaGlobal5", "&Localizar"), QCoreApplication::translate("TF_PesquisaGlobal5", "Localiza um registro"), 2);
    // The button starts disabled and is enabled only while the search text is not empty (see the
    // textChanged connection below).
    B_Localiza->setEnabled(false);
    B_Tabela = criaBotao(QStringLiteral("B_Tabela"), QCoreApplication::translate("TF_PesquisaGlobal5", "&Tabela"), QString(), 3);
    // Tabela is hidden and has no click handler.
    B_Tabela->hide();
    aoClicar(B_OK, [this] { accept(); });
    aoClicar(B_Cancela, [this] { reject(); });
    aoClicar(B_Localiza, [this] { Localiza(); });

    Panel1 = new QWidget(Panel_Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *painel = new QGridLayout(Panel1);
    painel->setContentsMargins(0, 0, 0, 0);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadoresPesquisa());
    RadioMaiuscula = new QRadioButton(QCoreApplication::translate("TF_PesquisaGlobal5", "&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QCoreApplication::translate("TF_PesquisaGlobal5", "Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QCoreApplication::translate("TF_PesquisaGlobal5", "&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    painel->addWidget(Word_Search, 0, 0, 1, 3);
    painel->addWidget(ComboBox1, 1, 0);
    painel->addWidget(ComboBox2, 1, 1);
    auto *caixas = new QHBoxLayout;
    for (QRadioButton *r : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        caixas->addWidget(r);
    painel->addLayout(caixas, 1, 2);
    layoutClient()->addWidget(Panel1);

    DBGrid1 = new QTableView(Panel_Client());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ligaGradeAoDataset(DBGrid1, modelo_.get());
    // With read-only cells and single-row selection, the current row is the row that Open returns.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    layoutClient()->addWidget(DBGrid1, 1);
    // A double-click accepts, and Open then reads the dataset's current row.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { Guarda([&] { OrdenaPor(coluna); }); });
    // The field list can change with each statement, so hidden columns are worked out again after
    // every reopen.
    query_->observa([this](const db::Dataset::Evento &e) {
        if (e.tipo == db::Dataset::Evento::Reaberto)
            ocultaRowid();
    });
    connect(Word_Search, &QLineEdit::textChanged, this, [this](const QString &texto) { B_Localiza->setEnabled(!texto.isEmpty()); });

    Pesquisar1 = criaItemMenu(QStringLiteral("Pesquisar1"), QCoreApplication::translate("TF_PesquisaGlobal5", "&Localizar"), QKeySequence(Qt::Key_F3), [this] {
        // F3 does nothing when the dialog was opened without word search.
        if (buscaPorPalavra_)
            Localiza();
    });
    OK1 = criaItemMenu(QStringLiteral("OK1"), QCoreApplication::translate("TF_PesquisaGlobal5", "OK"), QKeySequence(), B_OK);
    Cancela1 = criaItemMenu(QStringLiteral("Cancela1"), QCoreApplication::translate("TF_PesquisaGlobal5", "Cancela"), QKeySequence(Qt::Key_Escape), B_Cancela);
    // Localizar1 lives only in the search field's context menu, with no shortcut; trataEnter
    // triggers it for Enter.
    Localizar1 = new QAction(QCoreApplication::translate("TF_PesquisaGlobal5", "Localizar"), Word_Search);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Word_Search->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Localizar1, &QAction::triggered, this, [this] {
        Guarda([this] {
            Localiza();
            DBGrid1->setFocus();
        });
    });
    resize(620, 440);
}

// The model refers to query_, so it is released first.
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { modelo_.reset(); }

void TF_PesquisaGlobal5::ocultaRowid()
{
    for (int c = 0; c < query_->campos().size(); ++c)
        DBGrid1->setColumnHidden(c, colunaOculta(query_->campos()[c].nome));
}

void TF_PesquisaGlobal5::reabre()
{
    query_->open(); // the grid follows to the first row
}

bool TF_PesquisaGlobal5::executa(const QString &SQL, int DefaultField, int DefaultOperator, bool buscaPorPalavra,
                                 const QString &OrderField, const Parametros &params)
{
    // The dataset is closed before its SQL and parameters change, and reabre opens it again.
    query_->close();
    query_->setSqlLinhas(montaSqlPesquisa(SQL, OrderField));
    query_->setValoresParametros(params);
    reabre();
    campos_ = query_->campos();
    buscaPorPalavra_ = buscaPorPalavra;
    B_Localiza->setVisible(buscaPorPalavra);
    Panel1->setVisible(buscaPorPalavra);
    Pesquisar1->setEnabled(buscaPorPalavra);
    // The buttons are laid out again because Localizar may have just been shown or hidden.
    OrganizaBotoes(ToolBar1());
    if (buscaPorPalavra) {
        ComboBox1->clear();
        QStringList nomes;
        for (const db::Campo &c : query_->campos())
            nomes << c.nome;
        ComboBox1->addItems(nomes);
        // DefaultField is 1-based over all fields, hidden ones included, so it is turned into a
        // name before hidden items are removed. For fields ROWID, CODIGO, NOME, the value 3 gives
        // "NOME". Out of range gives an empty name, findText returns -1, and qMax picks item 0.
        const QString escolhido = nomes.value(DefaultField - 1);
        // Removing from the end keeps the indexes of items not yet checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (colunaOculta(ComboBox1->itemText(i)))
                ComboBox1->removeItem(i);
        ComboBox1->setCurrentIndex(qMax(0, ComboBox1->findText(escolhido)));
        // DefaultOperator is 1-based and clamped: 0 selects the first operator, and a value past
        // the list selects the last.
        ComboBox2->setCurrentIndex(qBound(0, DefaultOperator - 1, ComboBox2->count() - 1));
    }
    return exec() == QDialog::Accepted;
}

QVariant TF_PesquisaGlobal5::valorDaLinha(int linha, int ResultField) const
{
    // A closed dataset or a row outside it, such as -1 for an empty result, gives a null value.
    if (!query_->isOpen() || linha < 0 || linha >= query_->rowCount())
        return {};
    // ResultField counts from 1, and the dataset counts from 0.
    return query_->valor(linha, ResultField - 1);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField, const Parametros &params)
{
    QVariant resultado;
    if (executa(SQL, DefaultField, DefaultOperator, Style == pgStyle::pgWordSearch, OrderField, params))
        resultado = valorDaLinha(query_->linhaAtual(), ResultField);
    // The dataset is closed after both OK and cancel, so each Open starts from a closed query.
    query_->close();
    return resultado;
}

void TF_PesquisaGlobal5::FormShow()
{
    if (buscaPorPalavra_) {
        Word_Search->setFocus();
        // Selecting the old text lets new typing replace it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::trataEnter(QWidget *focado)
{
    if (focado == Word_Search) {
        // Enter in the search field runs the search, then moves the focus to the grid.
        Localizar1->trigger();
        return;
    }
    // Enter anywhere else accepts the current row.
    B_OK->click();
}

void TF_PesquisaGlobal5::Localiza()
{
    // The chosen name is looked up in the saved field list, not in the live dataset.
    const auto campo = std::find_if(campos_.cbegin(), campos_.cend(), [this](const db::Campo &c) {
        return c.nome == ComboBox1->currentText();
    });
    if (campo == campos_.cend())
        return; // only the listed columns are searched
    // Upper case wins if checked, then lower case; otherwise the search is exact.
    const CaixaPesquisa caixa = RadioMaiuscula->isChecked() ? CaixaPesquisa::Maiusculas
        : RadioMinuscula->isChecked()                        ? CaixaPesquisa::Minusculas
                                                             : CaixaPesquisa::Identico;
    QVariant valor;
    // The condition is rewritten into the current SQL text, and whatever defineCondicaoPesquisa
    // leaves in valor is bound as PESQUISA.
    query_->setSqlLinhas(defineCondicaoPesquisa(query_->sqlLinhas(), *campo, ComboBox2->currentText(), caixa,
                                                Word_Search->text(), valor));
    query_->bind(QStringLiteral("PESQUISA"), valor);
    reabre();
    // A search that finds exactly one row accepts it at once.
    if (query_->rowCount() == 1)
        B_OK->click();
}

void TF_PesquisaGlobal5::OrdenaPor(int coluna)
{
    // coluna counts every grid column, hidden ones included, and that matches the index in
    // campos_.
    if (coluna < 0 || coluna >= campos_.size())
        return;
    query_->setSqlLinhas(defineOrdemPesquisa(query_->sqlLinhas(), campos_[coluna].nome));
    reabre();
}

} // namespace kavro
