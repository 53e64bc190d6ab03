/*
 * Edits a list of filter criteria in a table whose rows hold live widgets: a connector combo, a
 * field combo, an operator combo and two value edits. criterios is the data; mostraCriterios
 * rebuilds every row from it, and leCriterios copies the widgets back into it. Because of this,
 * add, remove and OK each call leCriterios first, so nothing typed is lost. Filtro loads the field
 * names from the dataset, runs the dialog modally and, on accept, hands the criteria to
 * aplicaFiltro, storing its result in OK.
 */
#include "common/c_filtro_global2.h"

#include "db/dataset.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

namespace {

// These are the grid's column positions; mostraLinha places widgets and leCriterios casts them by
// the same numbers, so both must change together.
enum Coluna { ColConector, ColCampo, ColOperador, ColValor1, ColValor2 };

QComboBox *combo(const QString &nome, const QStringList &itens, const QString &atual)
{
    auto *c = new QComboBox;
    c->setObjectName(nome);
    c->addItems(itens);
    // indexOf gives -1 when the value is not listed, for example an empty connector on a new
    // criterion, and qMax turns that into the first item ("E").
    c->setCurrentIndex(qMax(0, itens.indexOf(atual)));
    return c;
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent, Dialogs *dialogos) : TF_Global_Form5(parent, dialogos)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QCoreApplication::translate("TF_FiltroGlobal2", "Filtro"));
    B_OK = criaBotao(QStringLiteral("B_OK"), QCoreApplication::translate("TF_FiltroGlobal2", "&OK"), QString(), 0);
    B_Cancela = criaBotao(QStringLiteral("B_Cancela"), QCoreApplication::translate("TF_FiltroGlobal2", "&Cancela"), QString(), 1);
    // Reading the widgets before accept copies the last typed values into criterios, and Filtro
    // passes those values on.
    aoClicar(B_OK, [this] {
        leCriterios();
        accept();
    });
    aoClicar(B_Cancela, [this] { reject(); });

    auto *titulo = new QLabel(QCoreApplication::translate("TF_FiltroGlobal2", "Critério de Seleção"), Panel_Client());
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layoutClient()->addWidget(titulo);

    DBCtrlGrid1 = new QTableWidget(0, 5, Panel_Client());
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setHorizontalHeaderLabels({QString(), QCoreApplication::translate("TF_FiltroGlobal2", "Campo"), QCoreApplication::translate("TF_FiltroGlobal2", "Operador"),
                                            QCoreApplication::translate("TF_FiltroGlobal2", "Valor"), QString()});
    DBCtrlGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches except the connector, which only takes the width of its contents.
    DBCtrlGrid1->horizontalHeader()->setSectionResizeMode(ColConector, QHeaderView::ResizeToContents);
    DBCtrlGrid1->verticalHeader()->hide();
    layoutClient()->addWidget(DBCtrlGrid1, 1);

    auto *navegador = new QHBoxLayout;
    B_Adiciona = new QPushButton(QStringLiteral("+"), Panel_Client());
    B_Adiciona->setObjectName(QStringLiteral("DBNavigator1_Insert"));
    B_Remove = new QPushButton(QStringLiteral("-"), Panel_Client());
    B_Remove->setObjectName(QStringLiteral("DBNavigator1_Delete"));
    for (QPushButton *b : {B_Adiciona, B_Remove}) {
        b->setFixedWidth(32);
        navegador->addWidget(b);
    }
    navegador->addStretch(1);
    layoutClient()->addLayout(navegador);
    aoClicar(B_Adiciona, [this] { adicionaCriterio(); });
    aoClicar(B_Remove, [this] {
        leCriterios();
        // currentRow is -1 when no row is current, and the bounds check then makes the click do
        // nothing.
        const int linha = DBCtrlGrid1->currentRow();
        if (linha >= 0 && linha < criterios.size()) {
            criterios.removeAt(linha);
            mostraCriterios();
        }
    });
    resize(640, 300);
}

void TF_FiltroGlobal2::adicionaCriterio()
{
    leCriterios();
    Criterio novo;
    novo.campo = CampoDefault;
    criterios.append(novo);
    mostraCriterios();
    // The new row is the last one, index size()-1, and the cursor lands on its first value cell.
    DBCtrlGrid1->setCurrentCell(criterios.size() - 1, ColValor1);
}

void TF_FiltroGlobal2::mostraCriterios()
{
    // setRowCount trims or extends the table, then every row gets fresh widgets; a widget set on a
    // cell replaces the one that was there.
    DBCtrlGrid1->setRowCount(int(criterios.size()));
    for (int i = 0; i < criterios.size(); ++i)
        mostraLinha(i);
}

void TF_FiltroGlobal2::mostraLinha(int linha)
{
    const Criterio &c = criterios[linha];
    DBCtrlGrid1->setCellWidget(linha, ColConector, combo(QStringLiteral("DBComboBox3"), {QStringLiteral("E"), QStringLiteral("OU")}, c.conector));
    DBCtrlGrid1->setCellWidget(linha, ColCampo, combo(QStringLiteral("DBComboBox1"), campos_, c.campo));
    auto *operador = combo(QStringLiteral("DBComboBox2"), operadoresFiltro(), c.operador);
    DBCtrlGrid1->setCellWidget(linha, ColOperador, operador);
    auto *valor1 = new QLineEdit(c.valor1);
    valor1->setObjectName(QStringLiteral("DBEdit1"));
    auto *valor2 = new QLineEdit(c.valor2);
    valor2->setObjectName(QStringLiteral("DBEdit2"));
    DBCtrlGrid1->setCellWidget(linha, ColValor1, valor1);
    DBCtrlGrid1->setCellWidget(linha, ColValor2, valor2);
    // Only "NULO" locks the first value, and only "ENTRE" unlocks the second. For example, "IGUAL"
    // leaves value 1 editable and value 2 read-only.
    auto ajusta = [valor1, valor2](const QString &op) {
        valor1->setReadOnly(op == QLatin1String("NULO"));
        valor2->setReadOnly(op != QLatin1String("ENTRE"));
    };
    ajusta(c.operador);
    // When the operator changes, values the new operator does not use are cleared before they are
    // locked, so no stale text is read back.
    connect(operador, &QComboBox::currentTextChanged, this, [valor1, valor2, ajusta](const QString &op) {
        if (op == QLatin1String("NULO"))
            valor1->clear();
        if (op != QLatin1String("ENTRE"))
            valor2->clear();
        ajusta(op);
    });
}

void TF_FiltroGlobal2::leCriterios()
{
    // The loop runs only to the shorter of the list and the table, so no row index past either one
    // is read.
    for (int i = 0; i < criterios.size() && i < DBCtrlGrid1->rowCount(); ++i) {
        Criterio &c = criterios[i];
        c.conector = static_cast<QComboBox *>(DBCtrlGrid1->cellWidget(i, ColConector))->currentText();
        c.campo = static_cast<QComboBox *>(DBCtrlGrid1->cellWidget(i, ColCampo))->currentText();
        c.operador = static_cast<QComboBox *>(DBCtrlGrid1->cellWidget(i, ColOperador))->currentText();
        c.valor1 = static_cast<QLineEdit *>(DBCtrlGrid1->cellWidget(i, ColValor1))->text();
        c.valor2 = static_cast<QLineEdit *>(DBCtrlGrid1->cellWidget(i, ColValor2))->text();
        ajustaValoresAoOperador(c);
    }
}

void TF_FiltroGlobal2::Filtro(db::Dataset &MTable)
{
    // OK is reset first, so a cancel or an early return leaves it false.
    OK = false;
    campos_.clear();
    for (const db::Campo &c : MTable.campos())
        campos_ << c.nome;
    // With no fields, value(0) gives an empty string instead of failing.
    CampoDefault = campos_.value(0);
    // criterios is not cleared here, so a reused dialog shows the criteria from its previous run.
    mostraCriterios();
    if (exec() != QDialog::Accepted)
        return;
    OK = aplicaFiltro(MTable, criterios, dialogos());
}

} // namespace kavro
