/*
 * Builds the file-sending dialog over an EnvioArquivosGrf, which owns the file list, the port and
 * the memo lines. The grid only mirrors that list. Ticking a row writes straight into the matching
 * ArquivoGrf. After each file the send calls back to redraw the grid and the memo, so the screen
 * follows the send file by file.
 */
#include "labels/f_impressao_etiqueta_interna_grf_enviar.h"

#include "common/widgets_kavro.h"
#include "labels/grade_selecao.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavro::labels {

namespace {

// Texts are marked with QT_TRANSLATE_NOOP so that the translation tools find them.
QString t(const char *texto) { return QCoreApplication::translate("TF_ImpressaoEtiquetaInternaGRF_Enviar", texto); }

} // namespace

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(db::Database &db, const QString &sPorta,
                                                                             QList<ArquivoGrf> arquivos,
                                                                             QWidget *parent, Dialogs *dialogos)
    : TF_Single_Form5(parent, dialogos), envio_(db, this->dialogos(), sPorta, std::move(arquivos))
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "Selecionar Arquivos")));
    setWindowModality(Qt::ApplicationModal);

    btnConfirmar = criaBotao(QStringLiteral("btnConfirmar"), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "&Enviar")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "Envia .GRF para a Impressora")), 0);
    B_Sair->setProperty("Tag", 1);
    OrganizaBotoes(ToolBar1());
    aoClicar(btnConfirmar, [this] { btnConfirmarClick(); });

    gridArquivos = criaGradeSelecao(Panel_Client(), QStringLiteral("gridArquivos"),
                                    {t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "Arquivo GRF")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "ID")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "Pacote")), t(QT_TRANSLATE_NOOP("TF_ImpressaoEtiquetaInternaGRF_Enviar", "Status"))});
    gridArquivos->setColumnWidth(1, 150);
    gridArquivos->setColumnWidth(2, 60);
    gridArquivos->setColumnWidth(3, 180);
    // The row number indexes arquivos() directly. This holds because mostraArquivos writes rows in
    // list order, and preencheLinhaSelecao blocks signals, so redrawing never feeds back into this
    // handler.
    aoMarcarLinha(gridArquivos, [this](int linha, bool marcado) { envio_.arquivos()[linha].selecionado = marcado ? 1 : 0; });
    layoutClient()->addWidget(gridArquivos, 3);

    Memo1 = new QPlainTextEdit(Panel_Client());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layoutClient()->addWidget(Memo1, 2);

    // Runs inside enviar after each file and before the next, so the grid and memo repaint while
    // the send is still going.
    envio_.aoProcessarArquivo([this] {
        mostraArquivos();
        Memo1->setPlainText(envio_.memo().join(QLatin1Char('\n')));
    });
    // Fills the grid before the first show, with ticks as the list arrived.
    mostraArquivos();
    resize(640, 420);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::mostraArquivos()
{
    const QList<ArquivoGrf> &arquivos = envio_.arquivos();
    // Row count follows the list exactly, so rows left from a longer earlier list cannot remain.
    gridArquivos->setRowCount(int(arquivos.size()));
    for (int i = 0; i < arquivos.size(); ++i) {
        const ArquivoGrf &a = arquivos[i];
        preencheLinhaSelecao(gridArquivos, i, a.selecionado == 1,
                             {a.nomeArquivo, QString::number(qint64(a.id)), a.descricaoPacote, a.status});
    }
    // Back on the first row, where the operator starts reading the outcome.
    if (!arquivos.isEmpty())
        gridArquivos->setCurrentCell(0, 1);
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick()
{
    // Clears the memo so the previous send's lines disappear at once. If enviar throws Abort
    // because nothing is ticked, the memo stays empty.
    Memo1->clear();
    envio_.enviar();
}

} // namespace kavro::labels
