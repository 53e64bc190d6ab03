// The base forms and dialogs offscreen, over a test table: a list screen with its editor and
// filter, the search dialogs, the error and message dialogs. Each screen is also saved as a
// picture to the build's screenshots folder.

#include "common/c_detail_grid5.h"
#include "common/c_entry_grid5.h"
#include "common/c_filter5.h"
#include "common/c_filtro_global2.h"
#include "common/c_pesquisa_global5.h"
#include "common/c_pesquisa_multipla_selecao5.h"
#include "common/guarda.h"
#include "common/listagem5.h"
#include "common/preview.h"
#include "common/relatorio.h"
#include "common/u_erro.h"
#include "common/u_mensagem_padrao.h"
#include "common/u_processar_contabilizacao_inconsistencia.h"
#include "common/widgets_kavro.h"
#include "db/dataset.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"
#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::test;
using kavro::db::Query;

namespace {

// Typed into an edit and left.
void digita(QLineEdit *edit, const QString &texto)
{
    // setText clears the modified flag, so it is set again, as real typing would leave it;
    // emitting editingFinished then acts as leaving the field.
    edit->setText(texto);
    edit->setModified(true);
    emit edit->editingFinished();
}

// The editor of the test list: three bound edits; the description's exit handler counts.
class F_TesteDetalhe : public TF_DetailGrid5 {
public:
    // The three edits are created inside Panel_Client and found again by object name, so the names
    // here must match the ones passed to filho below.
    explicit F_TesteDetalhe(Dialogs *d) : TF_DetailGrid5(nullptr, d)
    {
        setObjectName(QStringLiteral("F_TesteDetalhe"));
        setWindowTitle(QStringLiteral("Produto de Teste"));
        for (const char *nome : {"edtCodigo", "edtDescricao", "edtPeso"}) {
            auto *e = new QLineEdit(Panel_Client());
            e->setObjectName(QString::fromLatin1(nome));
            layoutClient()->addWidget(e);
        }
        ligaCampo(filho<QLineEdit>(this, "edtCodigo"), QStringLiteral("codigo"));
        // Only the description gets an exit handler; it bumps saidas, which the close-after-typing
        // test expects to be exactly 1.
        ligaCampo(filho<QLineEdit>(this, "edtDescricao"), QStringLiteral("descricao"), [this] { ++saidas; });
        ligaCampo(filho<QLineEdit>(this, "edtPeso"), QStringLiteral("peso"));
        // FirstTabField is the description, not the code.
        FirstTabField = filho<QLineEdit>(this, "edtDescricao");
        resize(360, 200);
    }
    int saidas = 0;
};

class F_TesteLista : public TF_EntryGrid5 {
public:
    // The editor is a member built with the same dialogs, so its confirmations are scripted and
    // recorded by the test's DialogosRoteirizados.
    F_TesteLista(db::Database &db, Dialogs *d) : TF_EntryGrid5(db, nullptr, d), detalhe(d)
    {
        setObjectName(QStringLiteral("F_TesteLista"));
        setWindowTitle(QStringLiteral("Produtos de Teste"));
        // The filter test checks that, after filtering, this text still ends in "ORDER BY codigo".
        MainTable().setSql(QStringLiteral("SELECT codigo, descricao, peso FROM kavro.teste_produto\n"
                                          "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY codigo"));
        // The insert, update and delete statements, in that order. Update and delete match the row
        // on :OLD_CODIGO, the key as it was before editing.
        MainTable().setSqlAtualizacao(
            {QStringLiteral("INSERT INTO kavro.teste_produto (codigo, descricao, peso) VALUES (:CODIGO, :DESCRICAO, :PESO)"),
             QStringLiteral("UPDATE kavro.teste_produto SET descricao = :DESCRICAO, peso = :PESO WHERE codigo = :OLD_CODIGO"),
             QStringLiteral("DELETE FROM kavro.teste_produto WHERE codigo = :OLD_CODIGO")});
        DS_MainTable().setFormato(QStringLiteral("peso"), QStringLiteral(",0.000"));
        ligaGrid(new QTableView(Panel_Client()));
        Grid->setObjectName(QStringLiteral("DBGrid1"));
        layoutClient()->addWidget(Grid);
        resize(640, 360);
    }
    F_TesteDetalhe detalhe;

protected:
    // A new row first goes through the base class's own handling, then opens the editor on
    // MainTable.
    void B_NovoClick() override
    {
        TF_EntryGrid5::B_NovoClick();
        detalhe.NovoRegistro(MainTable());
    }
    void B_AlteraClick() override { detalhe.AlteraRegistro(MainTable()); }
    // Passes true and a fresh Resposta; on this path the delete test sees a "Deseja excluir
    // registro?" confirmation before anything is deleted.
    void B_ExcluiClick() override
    {
        Resposta r;
        detalhe.ExcluiRegistro(MainTable(), true, r);
    }
};

// Fixture over the test database. The table is created once per suite, and its CHECK on peso is
// what makes a negative weight fail on save. Each test starts from the same three rows and the
// same rights call, and any exception message reaching the handler is collected in erros.
class Formularios : public BancoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        admin().executa(QStringLiteral("CREATE TABLE kavro.teste_produto (codigo integer PRIMARY KEY,"
                                       " descricao varchar(40) NOT NULL, peso numeric(12,3) CHECK (peso >= 0))"));
        admin().executa(QStringLiteral("GRANT ALL ON kavro.teste_produto TO kavro_user"));
    }
    void SetUp() override
    {
        admin().executa(QStringLiteral("TRUNCATE kavro.teste_produto"));
        admin().executa(QStringLiteral("INSERT INTO kavro.teste_produto VALUES (1, 'PICANHA', 1.5),"
                                       " (2, 'ALCATRA', 2.25), (3, 'CUPIM D''ÁGUA', 1234.5)"));
        // Rights are reset before every test with zeros; the rights test calls the same function
        // with ones and then finds the buttons off.
        Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_direitos(0, 0, 0)")).exec();
        erros.clear();
        // Collects the exception messages the screens report instead of showing them, so tests can
        // count failures. TearDown installs an empty handler so later tests do not write into a
        // destroyed fixture.
        instalaTratadorExcecao([this](const QString &m) { erros << m; });
    }
    void TearDown() override { instalaTratadorExcecao({}); }
    // Reads through admin(), not the screen's connection, and returns "description|weight" with an
    // empty weight for null, e.g. "MAMINHA|". The delete test expects an empty string once the row
    // is gone.
    static QString descricao(int codigo)
    {
        return Query(admin(), QStringLiteral("SELECT descricao || '|' || coalesce(peso::text, '') FROM kavro.teste_produto"
                                             " WHERE codigo = :c"))
            .bind(QStringLiteral("c"), codigo)
            .exec()
            .scalar()
            .toString();
    }
    QStringList erros;
    DialogosRoteirizados dialogos;
};

TEST_F(Formularios, ListOpensFiltersEditsAndSurvivesAFailingSave)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    fotografa(&lista, QStringLiteral("F_TesteLista"));
    ASSERT_EQ(lista.MainTable().rowCount(), 3);
    for (const char *b : {"B_Novo", "B_Altera", "B_Exclui", "B_Print", "B_Sair"})
        EXPECT_TRUE(filho<QPushButton>(&lista, b)->isEnabled()) << b;
    // B_Pesquisa_Principal must be hidden on a plain list.
    EXPECT_FALSE(filho<QPushButton>(&lista, "B_Pesquisa_Principal")->isVisible());
    EXPECT_EQ(filho<QPushButton>(&lista, "B_Filtro")->toolTip(), QStringLiteral("Filtra os dados"));

    // Filter: the typed text is data, never SQL.
    auto filtra = [&](const QString &operador, const QString &valor) {
        quandoModal([&](QWidget *m) {
            fotografa(m, QStringLiteral("F_FiltroGlobal2"));
            if (lista.Q_Criterio_Filtro2.isEmpty())
                filho<QPushButton>(m, "DBNavigator1_Insert")->click();
            auto *grade = filho<QTableWidget>(m, "DBCtrlGrid1");
            static_cast<QComboBox *>(grade->cellWidget(0, 1))->setCurrentText(QStringLiteral("descricao"));
            static_cast<QComboBox *>(grade->cellWidget(0, 2))->setCurrentText(operador);
            static_cast<QLineEdit *>(grade->cellWidget(0, 3))->setText(valor);
            fotografa(m, QStringLiteral("F_FiltroGlobal2"));
            filho<QPushButton>(m, "B_OK")->click();
        });
        filho<QPushButton>(&lista, "B_Filtro")->click();
    };
    // The injection text must be searched as data: no row contains it, so the list is empty and
    // its row actions are off, while the table keeps its rows (row 2 is still edited below).
    filtra(QStringLiteral("CONTENDO"), QStringLiteral("' OR 1=1; DELETE FROM kavro.teste_produto; --"));
    EXPECT_EQ(lista.MainTable().rowCount(), 0);
    EXPECT_FALSE(filho<QPushButton>(&lista, "B_Altera")->isEnabled());
    EXPECT_FALSE(lista.findChild<QAction *>(QStringLiteral("Exclui1"))->isEnabled());
    // A lone quote matches only "CUPIM D'ÁGUA", row 3 of the data.
    filtra(QStringLiteral("CONTENDO"), QStringLiteral("'"));
    ASSERT_EQ(lista.MainTable().rowCount(), 1) << "the quote is searched as written";
    // "ALC" matches only ALCATRA, code 2. The filter stays active for the rest of the test.
    filtra(QStringLiteral("INICIADO"), QStringLiteral("ALC"));
    ASSERT_EQ(lista.MainTable().rowCount(), 1);
    EXPECT_EQ(lista.MainTable().valor(QStringLiteral("codigo")).toInt(), 2);
    EXPECT_EQ(lista.Q_Criterio_Filtro2.size(), 1) << "criteria kept between filter sessions";
    EXPECT_TRUE(lista.MainTable().sql().endsWith(QStringLiteral("ORDER BY codigo")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // A failing save: the row stays in edit with the user's values, nothing is written.
    bool editorAberto = false;
    // The save with weight -5 breaks the table's CHECK. Exactly one error must be collected, the
    // editor must stay open with the row in Edicao and the typed description, no transaction may
    // be left open, and the stored row must still be "ALCATRA|2.250". A second save with "3,5"
    // goes through and closes the editor.
    quandoModal([&](QWidget *m) {
        editorAberto = true;
        auto *peso = filho<QLineEdit>(m, "edtPeso");
        // The weight is shown with a comma decimal separator, and the editor reads "3,5" back as
        // 3.5.
        EXPECT_EQ(peso->text(), QStringLiteral("2,25"));
        digita(filho<QLineEdit>(m, "edtDescricao"), QStringLiteral("ALCATRA NOVA"));
        digita(peso, QStringLiteral("-5"));
        fotografa(m, QStringLiteral("F_TesteDetalhe"));
        filho<QPushButton>(m, "B_Grava")->click();
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(m->isVisible()) << "the editor stays open";
        EXPECT_EQ(lista.MainTable().estado(), db::Dataset::Estado::Edicao);
        EXPECT_EQ(lista.MainTable().valor(QStringLiteral("descricao")).toString(), QStringLiteral("ALCATRA NOVA"));
        EXPECT_FALSE(db().emTransacao());
        EXPECT_EQ(descricao(2), QStringLiteral("ALCATRA|2.250"));
        digita(peso, QStringLiteral("3,5"));
        filho<QPushButton>(m, "B_Grava")->click();
        EXPECT_FALSE(m->isVisible());
    });
    filho<QPushButton>(&lista, "B_Altera")->click();
    EXPECT_TRUE(editorAberto);
    EXPECT_EQ(descricao(2), QStringLiteral("ALCATRA NOVA|3.500"));
    EXPECT_EQ(lista.MainTable().valor(QStringLiteral("descricao")).toString(), QStringLiteral("ALCATRA NOVA"));

    // Delete asks first; No keeps the row.
    dialogos.responde(Resposta::Nao);
    filho<QPushButton>(&lista, "B_Exclui")->click();
    EXPECT_EQ(descricao(2), QStringLiteral("ALCATRA NOVA|3.500"));
    dialogos.responde(Resposta::Sim);
    filho<QPushButton>(&lista, "B_Exclui")->click();
    EXPECT_EQ(descricao(2), QString());
    EXPECT_EQ(lista.MainTable().rowCount(), 0);
    EXPECT_EQ(dialogos.mostrados().last(), QStringLiteral("confirm: Deseja excluir registro?"));
}

TEST_F(Formularios, PrintShowsTheListingOfTheGridInThePreview)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    // Hiding descricao in the grid must drop it from the listing, which then has only codigo and
    // peso.
    lista.Grid->setColumnHidden(1, true);
    QString titulo;
    QStringList colunas;
    int paginas = 0;
    // The preview runs modally; accept closes it once its listing has been inspected. The title is
    // "Listagem " followed by the list's window title.
    quandoModal([&](QWidget *w) {
        auto *preview = qobject_cast<TF_Preview *>(w);
        ASSERT_NE(preview, nullptr);
        auto *listagem = dynamic_cast<TF_Listagem5 *>(preview->relatorio());
        titulo = listagem->QRLabel1;
        for (const auto &c : listagem->colunas())
            colunas << c.titulo;
        paginas = preview->totalPaginas();
        preview->accept();
    });
    lista.B_Print->click();
    EXPECT_EQ(titulo, QStringLiteral("Listagem Produtos de Teste"));
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("codigo"), QStringLiteral("peso")}));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Formularios, InvalidDateOrCriterionLeavesTheListAsItWas)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    quandoModal([&](QWidget *m) {
        filho<QPushButton>(m, "DBNavigator1_Insert")->click();
        auto *grade = filho<QTableWidget>(m, "DBCtrlGrid1");
        // "abc" against the numeric peso column makes the criterion invalid. The list must keep
        // its 3 rows, and the failed criterion must not be kept.
        static_cast<QComboBox *>(grade->cellWidget(0, 1))->setCurrentText(QStringLiteral("peso"));
        static_cast<QLineEdit *>(grade->cellWidget(0, 3))->setText(QStringLiteral("abc"));
        filho<QPushButton>(m, "B_OK")->click();
    });
    filho<QPushButton>(&lista, "B_Filtro")->click();
    EXPECT_EQ(dialogos.mostrados(), QStringList{QStringLiteral("error: Erro no Critério de Seleção!")});
    EXPECT_EQ(lista.MainTable().rowCount(), 3);
    EXPECT_TRUE(lista.Q_Criterio_Filtro2.isEmpty()) << "criteria of a failed filter are not kept";
}

TEST_F(Formularios, WithoutRightsTheButtonsAreOffAndTheEditorIsReadOnly)
{
    // With these rights New and Delete are off while Alter stays on, and the editor opens
    // read-only.
    Query(db(), QStringLiteral("SELECT kavro.pkg_kavro__set_direitos(1, 1, 1)")).exec();
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    EXPECT_FALSE(filho<QPushButton>(&lista, "B_Novo")->isEnabled());
    EXPECT_FALSE(lista.findChild<QAction *>(QStringLiteral("Novo1"))->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(&lista, "B_Exclui")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(&lista, "B_Altera")->isEnabled());
    bool aberto = false;
    quandoModal([&](QWidget *m) {
        aberto = true;
        EXPECT_FALSE(filho<QPushButton>(m, "B_Grava")->isEnabled());
        fotografa(m, QStringLiteral("F_TesteDetalhe_SomenteLeitura"));
        EXPECT_FALSE(filho<QPushButton>(m, "B_Novo")->isEnabled());
        EXPECT_TRUE(filho<QPushButton>(m, "B_Sair")->isEnabled());
        // Typing in a read-only editor and leaving with Sair must ask nothing and leave the
        // dataset value as it was.
        digita(filho<QLineEdit>(m, "edtDescricao"), QStringLiteral("X"));
        filho<QPushButton>(m, "B_Sair")->click(); // asks nothing
        EXPECT_FALSE(m->isVisible());
    });
    filho<QPushButton>(&lista, "B_Altera")->click();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(dialogos.mostrados().isEmpty());
    EXPECT_EQ(lista.MainTable().valor(QStringLiteral("descricao")).toString(), QStringLiteral("PICANHA"));
    // Neither the editor nor the delete works around a missing right.
    EXPECT_FALSE(Guarda([&] { lista.detalhe.NovoRegistro(lista.MainTable()); }));
    Resposta r = Resposta::Sim;
    lista.detalhe.ExcluiRegistro(lista.MainTable(), false, r);
    EXPECT_EQ(descricao(1), QStringLiteral("PICANHA|1.500"));
}

TEST_F(Formularios, ClosingAfterTypingRunsTheExitHandlerOnceThenAsks)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    // The No is scripted in advance for the confirm3 question asked on leaving.
    dialogos.responde(Resposta::Nao);
    int saidas = -1;
    quandoModal([&](QWidget *m) {
        // The window is activated and the edit focused so the typed "Z" counts as typing in a
        // field still being edited. The click on Sair must run the exit handler exactly once
        // before the save question, and with No nothing is written and no update stays pending.
        QApplication::setActiveWindow(m);
        auto *edit = filho<QLineEdit>(m, "edtDescricao");
        edit->setFocus();
        edit->insert(QStringLiteral("Z")); // typed, the field not left
        filho<QPushButton>(m, "B_Sair")->click();
        saidas = lista.detalhe.saidas;
    });
    filho<QPushButton>(&lista, "B_Altera")->click();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(dialogos.mostrados(), QStringList{QStringLiteral("confirm3: Dados alterados. Deseja gravar o registro?")});
    EXPECT_EQ(descricao(1), QStringLiteral("PICANHA|1.500"));
    EXPECT_FALSE(lista.MainTable().temAtualizacoesPendentes());
}

TEST_F(Formularios, NewRowThroughTheEditor)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    quandoModal([&](QWidget *m) {
        // Weight is left blank, so the new row is stored with a null peso ("MAMINHA|"), and the
        // list grows from 3 to 4 rows.
        digita(filho<QLineEdit>(m, "edtCodigo"), QStringLiteral("9"));
        digita(filho<QLineEdit>(m, "edtDescricao"), QStringLiteral("MAMINHA"));
        filho<QPushButton>(m, "B_Grava")->click();
    });
    filho<QPushButton>(&lista, "B_Novo")->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(descricao(9), QStringLiteral("MAMINHA|"));
    EXPECT_EQ(lista.MainTable().rowCount(), 4);
}

TEST_F(Formularios, SearchReturnsTheChosenValue)
{
    TF_PesquisaGlobal5 pesquisa(db(), nullptr, &dialogos);
    const QString sql = QStringLiteral("select codigo \"Código\", descricao \"Descrição\" from kavro.teste_produto");
    // One match closes the dialog at once.
    quandoModal([&](QWidget *m) {
        // By default the search field is Descrição with "Contendo". The lower-case "d'água"
        // matches only "CUPIM D'ÁGUA", and a single match closes the dialog and returns code 3.
        EXPECT_EQ(filho<QComboBox>(m, "ComboBox1")->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(filho<QComboBox>(m, "ComboBox2")->currentText(), QStringLiteral("Contendo"));
        fotografa(m, QStringLiteral("F_PesquisaGlobal5"));
        filho<QLineEdit>(m, "Word_Search")->setText(QStringLiteral("d'água"));
        filho<QPushButton>(m, "B_Localiza")->click();
    });
    EXPECT_EQ(pesquisa.Open(sql, 1, 2, 3, pgStyle::pgWordSearch).toInt(), 3);

    // Letters against a number: the error is shown, the dialog stays; a title click sort is
    // kept by a later search; Cancel gives null.
    quandoModal([&](QWidget *m) {
        // Letters against the numeric Código with "=" must produce one collected error and leave
        // the dialog open for another try.
        filho<QComboBox>(m, "ComboBox1")->setCurrentText(QStringLiteral("Código"));
        filho<QComboBox>(m, "ComboBox2")->setCurrentText(QStringLiteral("="));
        filho<QRadioButton>(m, "RadioIdentico")->setChecked(true);
        filho<QLineEdit>(m, "Word_Search")->setText(QStringLiteral("abc"));
        filho<QPushButton>(m, "B_Localiza")->click();
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(m->isVisible());
        filho<QComboBox>(m, "ComboBox1")->setCurrentText(QStringLiteral("Descrição"));
        filho<QComboBox>(m, "ComboBox2")->setCurrentText(QStringLiteral("Contendo"));
        filho<QRadioButton>(m, "RadioMaiuscula")->setChecked(true);
        filho<QLineEdit>(m, "Word_Search")->setText(QStringLiteral("a"));
        filho<QPushButton>(m, "B_Localiza")->click();
        // After sorting on column 1, a new search for "A" must keep that order: ALCATRA first and
        // PICANHA last among the 3 matches.
        EXPECT_TRUE(Guarda([&] { pesquisa.OrdenaPor(1); }));
        filho<QLineEdit>(m, "Word_Search")->setText(QStringLiteral("A"));
        filho<QPushButton>(m, "B_Localiza")->click();
        EXPECT_EQ(pesquisa.Query().rowCount(), 3);
        EXPECT_EQ(pesquisa.Query().valor(0, 1).toString(), QStringLiteral("ALCATRA"));
        EXPECT_EQ(pesquisa.Query().valor(2, 1).toString(), QStringLiteral("PICANHA"));
        // Cancel ends the search and Open returns a null value.
        filho<QPushButton>(m, "B_Cancela")->click();
    });
    EXPECT_TRUE(pesquisa.Open(sql, 1, 2, 3, pgStyle::pgWordSearch).isNull());

    // ROWID is hidden and not searched, yet DefaultField counts it; no match: OK gives null.
    quandoModal([&](QWidget *m) {
        // The rowid column is hidden and cannot be chosen as a field; "999" matches nothing, so OK
        // returns null.
        EXPECT_TRUE(filho<QTableView>(m, "DBGrid1")->isColumnHidden(0));
        EXPECT_EQ(filho<QComboBox>(m, "ComboBox1")->findText(QStringLiteral("rowid")), -1);
        EXPECT_EQ(filho<QComboBox>(m, "ComboBox1")->currentText(), QStringLiteral("Código"));
        filho<QLineEdit>(m, "Word_Search")->setText(QStringLiteral("999"));
        filho<QPushButton>(m, "B_Localiza")->click();
        filho<QPushButton>(m, "B_OK")->click();
    });
    EXPECT_TRUE(pesquisa.Open(QStringLiteral("select codigo rowid, codigo \"Código\" from kavro.teste_produto"), 2, 2, 4,
                              pgStyle::pgWordSearch).isNull());
    // Values of the caller are bound.
    quandoModal([&](QWidget *m) { filho<QPushButton>(m, "B_OK")->click(); });
    // The bound name "C" fills the query's ":c", so parameter names match regardless of case; code
    // 2 gives ALCATRA.
    EXPECT_EQ(pesquisa.Open(QStringLiteral("select descricao from kavro.teste_produto where codigo = :c"), 1, 1, 1,
                            pgStyle::pgSingle, {}, {{QStringLiteral("C"), 2}})
                  .toString(),
              QStringLiteral("ALCATRA"));
}

TEST_F(Formularios, MultipleSelectionReturnsTheSelectedRows)
{
    TF_PesquisaMultiplaSelecao5 pesquisa(db(), nullptr, &dialogos);
    const QString sql = QStringLiteral("select codigo, descricao from kavro.teste_produto");
    quandoModal([&](QWidget *m) {
        fotografa(m, QStringLiteral("F_PesquisaMultiplaSelecao5"));
        auto *grade = filho<QTableView>(m, "DBGrid1");
        // The current row (0) differs from the selected row (2); only the selection counts, so the
        // result is code "3".
        grade->setCurrentIndex(grade->model()->index(0, 0));
        grade->selectionModel()->select(grade->model()->index(2, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        filho<QPushButton>(m, "B_OK")->click();
    });
    EXPECT_EQ(pesquisa.Open(sql, 1, 2, 3, pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao),
              QStringList{QStringLiteral("3")}) << "the selected row, not the current one";
    quandoModal([&](QWidget *m) {
        // Select all returns all 3 rows as a list; Cancel returns no list at all.
        filho<QPushButton>(m, "B_SelecionarTudo")->click();
        filho<QPushButton>(m, "B_OK")->click();
    });
    EXPECT_EQ(pesquisa.Open(sql, 2, 2, 3, pgStyleMultiplaSelecao::pgSingleMultiplaSelecao)->size(), 3);
    quandoModal([&](QWidget *m) { filho<QPushButton>(m, "B_Cancela")->click(); });
    EXPECT_FALSE(pesquisa.Open(sql, 1, 2, 3, pgStyleMultiplaSelecao::pgSingleMultiplaSelecao).has_value());
}

TEST_F(Formularios, ErrorDialogTranslatesAndCopiesTheTechnicalText)
{
    TF_Erro erro;
    erro.setDatabase(&db());
    // The handler is registered before Translate because the error dialog runs modally. The memo
    // shows the message without its "ERROR:  " prefix, the copy action puts both texts under their
    // headers on the clipboard, and SpeedButton1 closes the dialog.
    quandoModal([&](QWidget *m) {
        EXPECT_EQ(filho<QPlainTextEdit>(m, "Memo1")->toPlainText(), QStringLiteral("Valor inválido\nsegunda linha"));
        fotografa(m, QStringLiteral("F_Erro"));
        m->findChild<QAction *>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
        filho<QPushButton>(m, "SpeedButton1")->click();
    });
    erro.Translate(QStringLiteral("ERROR:  Valor inválido\nsegunda linha"));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\nValor inválido\nsegunda linha\n\n"
                             "****** Mensagem Técnica ******\nERROR:  Valor inválido\nsegunda linha"));

    // The accounting path: with no inconsistency nothing is shown; with some, their screen.
    erro.Translate(QStringLiteral("ERRO CTB_ONLINE: lançamento"));
    // One inconsistency row is inserted, so the next Translate opens the inconsistency screen with
    // "Total:1" and a one-row, one-page report.
    db().executa(QStringLiteral("INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie,"
                                " documento, descricao_erro) VALUES (1, localtimestamp(0), '123', 'NF', '4567', 'Conta sem plano')"));
    bool mostrada = false;
    quandoModal([&](QWidget *m) {
        mostrada = m->objectName() == QLatin1String("F_ProcessarContabilizacaoInconsistencia");
        EXPECT_EQ(filho<QLabel>(m, "lblTotal")->text(), QStringLiteral("Total:1"));
        fotografa(m, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
        const auto relatorio = static_cast<TF_ProcessarContabilizacaoInconsistencia *>(m)->Relatorio();
        EXPECT_EQ(relatorio->QRLabel1, QStringLiteral("Relação Inconsistências Contabilização"));
        ASSERT_EQ(relatorio->linhasCabecalho.size(), 2);
        EXPECT_EQ(relatorio->linhasCabecalho[0].first, QStringLiteral("Empresa:"));
        EXPECT_EQ(relatorio->linhasCabecalho[1].first, QStringLiteral("Período:"));
        QStringList titulos;
        for (const auto &c : relatorio->colunas())
            titulos << c.titulo;
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                        QStringLiteral("Espécie"), QStringLiteral("Documento")}));
        EXPECT_EQ(relatorio->linhas(), 1);
        EXPECT_EQ(relatorio->prepara(), 1);
        QImage pagina(QSize(827, 1169), QImage::Format_RGB32);
        QPainter pintor(&pagina);
        // Page 1 is drawn into an image and saved as a picture, like the screens.
        desenhaPaginaEm(*relatorio, 1, pintor, QRectF(0, 0, 827, 1169));
        pintor.end();
        QLabel foto;
        foto.setPixmap(QPixmap::fromImage(pagina));
        foto.resize(pagina.size());
        fotografa(&foto, QStringLiteral("Relatorio_Inconsistencias"));
        filho<QPushButton>(m, "B_Sair")->click();
    });
    erro.Translate(QStringLiteral("CTB_ONLINE"));
    EXPECT_TRUE(mostrada);
    // After the screen closes, the test expects the inconsistency table to be empty.
    EXPECT_EQ(Query(db(), QStringLiteral("SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao")).exec().scalar().toInt(), 0);
}

TEST_F(Formularios, StandardMessageIsTrimmedAndBeepsWithoutItsSoundFile)
{
    QTemporaryDir dados;
    // Data and config homes point at an empty temporary folder, so no user setting or sound file
    // is found until the test writes one.
    qputenv("XDG_DATA_HOME", dados.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dados.path().toUtf8());
    TF_MensagemPadrao mensagem;
    // The text is trimmed of leading and trailing blanks, and the label takes the given point
    // size. With false no sound is played and btnSim stays hidden.
    mensagem.prepara(QStringLiteral("  Caixa fora do peso!\nPese novamente.  "), 25, false);
    quandoModal([&](QWidget *m) {
        fotografa(m, QStringLiteral("F_MensagemPadrao"));
        filho<QPushButton>(m, "btnOk")->click();
    });
    mensagem.exec();
    EXPECT_EQ(mensagem.lblMsg->text(), QStringLiteral("Caixa fora do peso!\nPese novamente."));
    EXPECT_EQ(mensagem.lblMsg->font().pointSize(), 25);
    EXPECT_EQ(mensagem.somTocado, SomTocado::Nenhum);
    EXPECT_FALSE(mensagem.btnSim->isVisible());
    // With true and no sound file, the message falls back to a beep.
    mensagem.prepara(QStringLiteral("x"), 15, true);
    quandoModal([&](QWidget *m) { filho<QPushButton>(m, "btnOk")->click(); });
    mensagem.exec();
    EXPECT_EQ(mensagem.somTocado, SomTocado::Bipe);

    // The sound file of the setting's default place, when it is there.
    QDir(dados.path()).mkpath(QStringLiteral("kavro-pcp"));
    QFile wav(dados.filePath(QStringLiteral("kavro-pcp/Erro.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(QByteArray::fromHex("524946462400000057415645666d74201000000001000100401f0000803e000002001000646174610000000000"));
    wav.close();
    quandoModal([&](QWidget *m) { filho<QPushButton>(m, "btnOk")->click(); });
    mensagem.exec();
    EXPECT_EQ(mensagem.somTocado, SomTocado::Arquivo);
}

TEST_F(Formularios, GridFollowsTheDatasetAndEnterMovesAcrossColumns)
{
    F_TesteLista lista(db(), &dialogos);
    lista.show();
    QApplication::setActiveWindow(&lista);
    QTableView *grade = lista.Grid;
    // The current grid row and the dataset row follow each other both ways: choosing grid row 2
    // moves the dataset, and setting dataset row 1 moves the grid.
    grade->setCurrentIndex(grade->model()->index(2, 1));
    EXPECT_EQ(lista.MainTable().linhaAtual(), 2);
    lista.MainTable().setLinhaAtual(1);
    EXPECT_EQ(grade->currentIndex().row(), 1);
    grade->setFocus();
    // Enter moves one column right and wraps within the same row: from column 1 it goes to 2, then
    // to 0, then to 1, and the row stays 1.
    for (int esperado : {2, 0, 1}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grade, &enter);
        EXPECT_EQ(grade->currentIndex().column(), esperado);
    }
    EXPECT_EQ(grade->currentIndex().row(), 1);
}

TEST_F(Formularios, AListOfAHundredThousandRowsOpensAtOnce)
{
    TF_EntryGrid5 lista(db(), nullptr, &dialogos);
    // 100000 rows generated by the server. Showing the list and painting the grid once must take
    // under 3000 ms, and moving the dataset to the last row must bring the grid to row 99999.
    lista.MainTable().setSql(QStringLiteral("SELECT g codigo, 'PRODUTO ' || g descricao, g * 1.5 peso"
                                            " FROM generate_series(1, 100000) g"));
    lista.ligaGrid(new QTableView(lista.Panel_Client()));
    lista.layoutClient()->addWidget(lista.Grid);
    lista.resize(640, 400);
    QElapsedTimer relogio;
    relogio.start();
    lista.show();
    lista.Grid->grab(); // painted once
    const qint64 ms = relogio.elapsed();
    std::printf("list of 100000 rows shown in %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 3000);
    lista.MainTable().setLinhaAtual(99999);
    EXPECT_EQ(lista.Grid->currentIndex().row(), 99999) << "rows are fetched as the dataset moves";
}

TEST(RotinasDeTela, HabilitaControlesAndOrganizaBotoes)
{
    QWidget tela;
    auto *edit = new QLineEdit(&tela);
    auto *botao = new QPushButton(&tela);
    auto *combo = new QComboBox(&tela);
    auto *rotulo = new QLabel(&tela);
    auto *painel = new QWidget(&tela);
    auto *radio = new QRadioButton(painel);
    auto *memo = new QPlainTextEdit(painel);
    // Disabling turns single-line edits read-only but keeps them enabled. Buttons, combos, radios
    // and plain-text edits are disabled, including those inside the child panel, while labels and
    // the panel itself stay enabled. Enabling undoes both.
    HabilitaControles(&tela, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled()) << "a single-line edit only turns read-only";
    for (QWidget *w : std::initializer_list<QWidget *>{botao, combo, radio, memo})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(rotulo->isEnabled());
    EXPECT_TRUE(painel->isEnabled());
    HabilitaControles(&tela, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(radio->isEnabled());

    QWidget barra;
    struct Botao {
        QVariant tag;
        int largura;
        bool oculto;
        int x;
    };
    // Expected x per button: tags 0, 1 and 2 are packed from the left in tag order, at 0, 60 (0 +
    // 60) and 130 (60 + 70). The hidden tag 3 and the tag 9 button keep their x.
    const Botao botoes[] = {{2, 50, false, 130}, {0, 60, false, 0}, {1, 70, false, 60}, {3, 40, true, 500}, {9, 30, false, 700}};
    QList<QWidget *> criados;
    for (const Botao &b : botoes) {
        auto *w = new QPushButton(&barra);
        w->setProperty("Tag", b.tag);
        // The button expected at x 0 starts at 999, so the check proves it was moved.
        w->setGeometry(b.x == 0 ? 999 : b.x, 0, b.largura, 20);
        w->setHidden(b.oculto);
        criados << w;
    }
    OrganizaBotoes(&barra);
    for (int i = 0; i < criados.size(); ++i)
        EXPECT_EQ(criados[i]->x(), botoes[i].x) << i;
}

TEST_F(Formularios, EnterMovesOnAndSmallFormsLookRight)
{
    TCF_Login login(nullptr, &dialogos);
    login.show();
    QApplication::setActiveWindow(&login);
    login.Edit1->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the first login edit moves the focus to the second, which shows a password.
    QApplication::sendEvent(login.Edit1, &enter);
    EXPECT_EQ(QApplication::focusWidget(), login.Edit2);
    EXPECT_EQ(login.Edit2->echoMode(), QLineEdit::Password);
    fotografa(&login, QStringLiteral("CF_Login"));
    TF_Single_Form5 single(nullptr, &dialogos);
    single.resize(400, 200);
    single.show();
    fotografa(&single, QStringLiteral("F_Single_Form5"));
    EXPECT_EQ(single.windowTitle(), QStringLiteral("<Inserir um Título>"));
    TFilter5 filtro(nullptr, &dialogos);
    filtro.resize(300, 150);
    filtro.show();
    fotografa(&filtro, QStringLiteral("F_Filter5"));
    TF_Pesquisa5 ferramenta(nullptr, &dialogos);
    ferramenta.resize(300, 150);
    ferramenta.show();
    fotografa(&ferramenta, QStringLiteral("F_Pesquisa5"));
    // The search tool binds F9 to Localizar1, and a plain form keeps its default title and the
    // "Fechar a tela" tooltip on B_Sair.
    EXPECT_EQ(ferramenta.findChild<QAction *>(QStringLiteral("Localizar1"))->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(filho<QPushButton>(&single, "B_Sair")->toolTip(), QStringLiteral("Fechar a tela"));
}

} // namespace
