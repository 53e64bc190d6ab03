/*
 * Dialog for choosing GRF packages to send to a label printer. The constructor builds a toolbar
 * with Arquivos and Porta buttons and two tabs: a checkable package grid and a read-only list of
 * layouts used. FormShow opens the PacotesGrf model in pacotes_ and fills both tabs. Checking a
 * row or pressing a selection button updates the model's selecionado flags and redraws the grid.
 * Arquivos gets the files and port from the model and opens the sending dialog on them. Porta
 * opens the port setup, and Sair calls the model's sair before closing.
 */
#include "labels/f_impressao_etiqueta_interna_grf.h"

#include "common/widgets_kavro.h"
#include "labels/f_impressao_etiqueta_interna_grf_enviar.h"
#include "labels/f_porta_impressao.h"
#include "labels/grade_selecao.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavro::labels {

namespace {

// Texts are marked with QT_TRANSLATE_NOOP so that the translation tools find them.
QString t(const char *texto) { return QCoreApplication::translate("TF_ImpressaoEtiquetaInternaGRF", texto); }

// Truncates the id through qint64, so 12.9 shows as "12".
QString textoId(double id) { return QString::number(qint64(id)); }

} // namespace

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(db::Database &db, bool operadorVerificado,
                                                               QWidget *parent, Dialogs *dialogos,
                                                               const ArquivoPortaImpressao &arquivoPorta)
    : TF_Single_Form5(parent, dialogos), db_(db), operadorVerificado_(operadorVerificado), arquivoPorta_(arquivoPorta),
      pacotes_(db)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Selecionar Pacotes GRF")));
    // Application modality blocks input to every other window while this one is open.
    setWindowModality(Qt::ApplicationModal);

    btnConfirmar = criaBotao(QStringLiteral("btnConfirmar"), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "&Arquivos")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Envia .GRF para a Impressora")), 0);
    btnPorta = criaBotao(QStringLiteral("btnPorta"), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "&Porta")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Porta Impressora")), 1);
    B_Sair->setProperty("Tag", 2);
    OrganizaBotoes(ToolBar1());
    aoClicar(btnConfirmar, [this] { btnConfirmarClick(); });
    aoClicar(btnPorta, [this] { btnPortaClick(); });

    PageControl1 = new QTabWidget(Panel_Client());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layoutClient()->addWidget(PageControl1);

    tsPacotes = new QWidget;
    tsPacotes->setObjectName(QStringLiteral("tsPacotes"));
    auto *layoutPacotes = new QVBoxLayout(tsPacotes);
    gridPacotes = criaGradeSelecao(tsPacotes, QStringLiteral("gridPacotes"), {t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Código Pacote")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Descrição Pacote"))});
    gridPacotes->setColumnWidth(1, 110);
    // The grid row index is used directly as an index into the model's list, so grid rows must
    // keep the model's order, which mostraPacotes keeps. Checked stores 1, unchecked 0.
    aoMarcarLinha(gridPacotes, [this](int linha, bool marcado) { pacotes_.pacotes()[linha].selecionado = marcado ? 1 : 0; });
    layoutPacotes->addWidget(gridPacotes);
    auto *botoes = new QHBoxLayout;
    // Each selection button calls one PacotesGrf member through a member pointer, then redraws the
    // grid so the checkboxes follow the model.
    const auto botaoSelecao = [&](const char *nome, const QString &texto, void (PacotesGrf::*acao)()) {
        auto *b = new QPushButton(texto, tsPacotes);
        b->setObjectName(QString::fromLatin1(nome));
        // Auto-default is off so these buttons do not act as the dialog's default button when
        // focused.
        b->setAutoDefault(false);
        // The click handler captures this and acao by value, since it outlives the constructor
        // whose locals the outer lambda references.
        aoClicar(b, [this, acao] {
            (pacotes_.*acao)();
            mostraPacotes();
        });
        botoes->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botaoSelecao("b_SelecionarTodos", t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Selecionar Todos")), &PacotesGrf::selecionarTodos);
    b_DesmarcarTodos = botaoSelecao("b_DesmarcarTodos", t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Desmarcar Todos")), &PacotesGrf::desmarcarTodos);
    b_InverterSelecao = botaoSelecao("b_InverterSelecao", t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Inverter Seleção")), &PacotesGrf::inverterSelecao);
    botoes->addStretch();
    layoutPacotes->addLayout(botoes);
    PageControl1->addTab(tsPacotes, t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Pacotes")));

    tsLayouts = new QWidget;
    tsLayouts->setObjectName(QStringLiteral("tsLayouts"));
    auto *layoutLayouts = new QVBoxLayout(tsLayouts);
    // This grid has no model; FormShow fills it with plain items.
    gridLayouts = new QTableWidget(0, 2, tsLayouts);
    gridLayouts->setObjectName(QStringLiteral("gridLayouts"));
    gridLayouts->setHorizontalHeaderLabels({t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Código")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Descrição"))});
    gridLayouts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLayouts->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLayouts->horizontalHeader()->setStretchLastSection(true);
    gridLayouts->verticalHeader()->hide();
    gridLayouts->verticalHeader()->setDefaultSectionSize(20);
    layoutLayouts->addWidget(gridLayouts);
    PageControl1->addTab(tsLayouts, t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF", "Layouts Utilizados")));

    resize(560, 400);
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    // The model is opened first because the button state and both grids read from it.
    pacotes_.abre();
    btnConfirmar->setEnabled(pacotes_.arquivosHabilitado());
    mostraPacotes();
    const QList<LayoutUtilizado> &layouts = pacotes_.layouts();
    // setRowCount drops earlier rows, so a repeated show rebuilds the list instead of appending.
    gridLayouts->setRowCount(int(layouts.size()));
    for (int i = 0; i < layouts.size(); ++i) {
        gridLayouts->setItem(i, 0, new QTableWidgetItem(textoId(layouts[i].id)));
        gridLayouts->setItem(i, 1, new QTableWidgetItem(layouts[i].descricao));
    }
    PageControl1->setCurrentWidget(tsPacotes);
}

void TF_ImpressaoEtiquetaInternaGRF::mostraPacotes()
{
    const QList<PacoteGrf> &pacotes = pacotes_.pacotes();
    // The row count follows the model, then every row is rewritten, so each checkbox mirrors
    // selecionado == 1.
    gridPacotes->setRowCount(int(pacotes.size()));
    for (int i = 0; i < pacotes.size(); ++i)
        preencheLinhaSelecao(gridPacotes, i, pacotes[i].selecionado == 1, {textoId(pacotes[i].id), pacotes[i].descricao});
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick()
{
    QString porta;
    // porta is filled by arquivos and, with the files, passed to the sending dialog, which runs
    // modally and is destroyed on return.
    QList<ArquivoGrf> arquivos = pacotes_.arquivos(dialogos(), arquivoPorta_, porta);
    TF_ImpressaoEtiquetaInternaGRF_Enviar envio(db_, porta, std::move(arquivos), this, &dialogos());
    envio.exec();
}

void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick()
{
    // The port dialog gets the operator flag and the same port-file settings that the Arquivos
    // path uses.
    TF_PortaImpressao porta(operadorVerificado_, this, &dialogos(), arquivoPorta_);
    porta.exec();
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // The model's sair runs before the window closes.
    pacotes_.sair();
    close();
}

} // namespace kavro::labels
