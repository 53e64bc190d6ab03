// The port dialog and the stored-graphics dialogs offscreen, over the real database and the
// printer sink on loopback. Each screen is also saved as a picture.

#include "banco_grf.h"
#include "common/guarda.h"
#include "impressora_teste.h"
#include "labels/f_impressao_etiqueta_interna_grf.h"
#include "labels/f_impressao_etiqueta_interna_grf_enviar.h"
#include "labels/f_porta_impressao.h"
#include "support/modal.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace kavro;
using namespace kavro::labels;
using namespace kavro::test;

namespace {

// Column `coluna` of every row of a grid whose first column is the tick; only ticked rows when
// soMarcadas.
QStringList coluna(const QTableWidget *grade, int coluna, bool soMarcadas = false)
{
    // Expects every row to have items in column 0 and in `coluna`, since both are read without a
    // check.
    QStringList textos;
    for (int r = 0; r < grade->rowCount(); ++r)
        if (!soMarcadas || grade->item(r, 0)->checkState() == Qt::Checked)
            textos << grade->item(r, coluna)->text();
    return textos;
}

// Ticks or unticks a row as the operator does.
void marca(QTableWidget *grade, const QString &texto, bool marcado)
{
    // Sets the tick on every row whose column 1 equals `texto`, so duplicate names are all
    // changed.
    for (int r = 0; r < grade->rowCount(); ++r)
        if (grade->item(r, 1)->text() == texto)
            grade->item(r, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

// Joins each button's text and tooltip with "|" so one comparison checks the mnemonic and the hint
// together.
QStringList textoDosBotoes(const QList<QPushButton *> &botoes)
{
    QStringList t;
    for (const QPushButton *b : botoes)
        t << b->text() + QLatin1Char('|') + b->toolTip();
    return t;
}

class TelasGrf : public ImpressaoGrf {
protected:
    void SetUp() override
    {
        ImpressaoGrf::SetUp();
        // Errors that the screens raise are collected in erros_ instead of being shown, so tests
        // can compare them.
        instalaTratadorExcecao([this](const QString &m) { erros_ << m; });
    }
    // Removes the handler so it does not outlive erros_.
    void TearDown() override { instalaTratadorExcecao({}); }

    // A port file as an older station wrote it.
    void escrevePortaPorFora(const QByteArray &linha)
    {
        // Opening WriteOnly truncates the file, so `linha` becomes its whole content. The tests
        // show le() reading "LPT2" back from "[PORTA] LPT2\r\n".
        QFile f(arquivoPorta_->caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha);
    }

    // The package dialog for the layouts 920 and 921, shown.
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF> pacotes(bool operadorVerificado = true)
    {
        // The layouts in use must be defined before the dialog is built, because they decide which
        // packages start ticked.
        DefineLayoutsUtilizados(db(), {920, 921});
        // operadorVerificado decides whether the port dialog opened from this screen may store a
        // new port.
        auto f = std::make_unique<TF_ImpressaoEtiquetaInternaGRF>(db(), operadorVerificado, nullptr, &dialogos_,
                                                                  *arquivoPorta_);
        f->show();
        return f;
    }

    // Presses "&Arquivos" and runs acao on the file dialog it opens, which is then closed.
    void naTelaDeArquivos(TF_ImpressaoEtiquetaInternaGRF &f,
                          const std::function<void(TF_ImpressaoEtiquetaInternaGRF_Enviar &)> &acao)
    {
        bool aberta = false;
        // The modal handler is registered before the click because the click blocks until the
        // modal closes. Closing it inside the handler is what lets the click return.
        quandoModal([&](QWidget *modal) {
            aberta = true;
            auto *envio = qobject_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar *>(modal);
            EXPECT_NE(envio, nullptr);
            if (envio)
                acao(*envio);
            modal->close();
        });
        f.btnConfirmar->click();
        // Fails when the click opened no modal, for instance because validation stopped it first.
        EXPECT_TRUE(aberta);
    }

    QStringList erros_;
};

TEST_F(TelasGrf, PortDialogShowsTheStoredPortAndStoresOnlyAPort)
{
    escrevePortaPorFora("[PORTA] LPT2\r\n");
    // The stored port is taken from the file written in the older format.
    TF_PortaImpressao f(true, nullptr, &dialogos_, *arquivoPorta_);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Porta Impressão"));
    EXPECT_EQ(f.cbPorta->currentText(), QStringLiteral("LPT2"));
    EXPECT_EQ(f.cbPorta->count(), 11);
    EXPECT_EQ(textoDosBotoes({f.b_OK}), QStringList(QStringLiteral("&OK|Confirma a Porta de Impressão")));
    fotografa(&f, QStringLiteral("F_PortaImpressao"));

    const struct {
        const char *digitada;
        const char *erro; // empty: stored and closed
        const char *gravada;
    } casos[] = {
        {"", "A porta de impressão não foi selecionada!", "LPT2"},
        {"../PORT.INI", "Porta inválida! (../PORT.INI)", "LPT2"},
        {"127.0.0.1:9100", "", "127.0.0.1:9100"},
    };
    // Cases run in order on the same dialog, and f.show() reopens it after a case that closed it.
    for (const auto &c : casos) {
        erros_.clear();
        f.show();
        f.cbPorta->setCurrentText(QString::fromUtf8(c.digitada));
        f.b_OK->click();
        EXPECT_EQ(erros_.join(QLatin1Char('|')).toStdString(), c.erro) << c.digitada;
        // A non-empty expected error means the dialog must stay open and the file must keep its
        // previous port.
        EXPECT_EQ(f.isVisible(), *c.erro != 0) << "closes only once stored: " << c.digitada;
        EXPECT_EQ(arquivoPorta_->le().toStdString(), c.gravada);
    }
}

TEST_F(TelasGrf, PortStaysForAnOperatorTheStationDidNotVerify)
{
    // Written through grava in the current format, unlike the helper above.
    arquivoPorta_->grava(QStringLiteral("LPT1"));
    auto f = pacotes(false);
    bool aberta = false;
    quandoModal([&](QWidget *modal) {
        aberta = true;
        auto *porta = qobject_cast<TF_PortaImpressao *>(modal);
        ASSERT_NE(porta, nullptr);
        EXPECT_EQ(porta->cbPorta->currentText(), QStringLiteral("LPT1"));
        porta->cbPorta->setCurrentText(QStringLiteral("LPT3"));
        porta->b_OK->click();
        // The dialog refuses the change and stays open, so the file keeps LPT1.
        EXPECT_TRUE(porta->isVisible());
        modal->close();
    });
    f->btnPorta->click();
    EXPECT_TRUE(aberta);
    EXPECT_EQ(erros_, QStringList(QStringLiteral("Somente um operador verificado pode alterar a porta de impressão!")));
    EXPECT_EQ(arquivoPorta_->le(), QStringLiteral("LPT1"));
}

TEST_F(TelasGrf, PackagesOfTheLayoutsInUseAreTickedAndTheButtonsSelect)
{
    auto f = pacotes();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Selecionar Pacotes GRF"));
    EXPECT_EQ(textoDosBotoes({f->btnConfirmar, f->btnPorta}),
              QStringList({QStringLiteral("&Arquivos|Envia .GRF para a Impressora"), QStringLiteral("&Porta|Porta Impressora")}));
    // The buttons must appear left to right as Arquivos, Porta, Sair.
    EXPECT_LT(f->btnConfirmar->x(), f->btnPorta->x());
    EXPECT_LT(f->btnPorta->x(), f->B_Sair->x());
    EXPECT_TRUE(f->btnConfirmar->isEnabled());
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsPacotes);
    EXPECT_EQ(f->PageControl1->tabText(0), QStringLiteral("Pacotes"));
    EXPECT_EQ(f->PageControl1->tabText(1), QStringLiteral("Layouts Utilizados"));
    EXPECT_EQ(f->gridPacotes->horizontalHeaderItem(1)->text(), QStringLiteral("Código Pacote"));
    EXPECT_EQ(f->gridPacotes->horizontalHeaderItem(2)->text(), QStringLiteral("Descrição Pacote"));
    EXPECT_EQ(f->gridLayouts->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
    EXPECT_EQ(f->gridLayouts->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));

    // Two layouts share package 901: ticked once; the packages of no listed layout stay unticked.
    EXPECT_EQ(coluna(f->gridPacotes, 1, true), QStringList(QStringLiteral("901")));
    EXPECT_EQ(coluna(f->gridLayouts, 1), QStringList({QStringLiteral("Caixa"), QStringLiteral("Pallet")}));
    fotografa(f.get(), QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));

    const QStringList todos = coluna(f->gridPacotes, 1);
    QStringList semO901 = todos;
    semO901.removeAll(QStringLiteral("901"));
    // Cases run in sequence and each starts from the ticks left by the one before. Inverting {901}
    // therefore gives every package but 901, and the final inversion of all packages leaves none.
    const struct {
        QPushButton *botao;
        const char *texto;
        QStringList marcados;
    } casos[] = {
        {f->b_InverterSelecao, "Inverter Seleção", semO901},
        {f->b_DesmarcarTodos, "Desmarcar Todos", {}},
        {f->b_SelecionarTodos, "Selecionar Todos", todos},
        {f->b_InverterSelecao, "Inverter Seleção", {}},
    };
    for (const auto &c : casos) {
        c.botao->click();
        EXPECT_EQ(c.botao->text().toStdString(), c.texto);
        EXPECT_EQ(coluna(f->gridPacotes, 1, true), c.marcados) << c.texto;
    }

    f->B_Sair->click();
    EXPECT_FALSE(f->isVisible());
    // After the dialog closes, kavro.clausula_in must hold no rows under chave 99.
    EXPECT_EQ(db::Query(db(), QStringLiteral("SELECT count(*) FROM kavro.clausula_in WHERE chave = 99")).exec().scalar().toInt(), 0);
}

TEST_F(TelasGrf, FilesNeedAPortFileAndAPackageWithFiles)
{
    auto f = pacotes();
    // No port file exists yet, so the screen stops with the port error and opens nothing.
    f->btnConfirmar->click();
    EXPECT_EQ(erros_, QStringList(QStringLiteral("A porta de impressão não foi selecionada!")));

    // The operator's ticks are what "&Arquivos" takes: only the package without files.
    escrevePortaPorFora("[PORTA] LPT2\n");
    f->b_DesmarcarTodos->click();
    marca(f->gridPacotes, QStringLiteral("903"), true);
    f->btnConfirmar->click();
    // Package 903 has no files, so a warning is shown through dialogos_ and no file dialog opens.
    EXPECT_EQ(dialogos_.mostrados(), QStringList(QStringLiteral("warning: É Necessário selecionar ao menos um pacote com arquivo!")));

    // The port of the port file goes to the file dialog with the files of the ticked packages.
    marca(f->gridPacotes, QStringLiteral("901"), true);
    naTelaDeArquivos(*f, [](TF_ImpressaoEtiquetaInternaGRF_Enviar &envio) {
        EXPECT_EQ(envio.sPorta(), QStringLiteral("LPT2"));
        EXPECT_EQ(coluna(envio.gridArquivos, 1, true),
                  QStringList({QStringLiteral("A.GRF"), QStringLiteral("B.GRF"), QStringLiteral("C.GRF")}));
    });
}

TEST_F(TelasGrf, GenericPortFailsEveryTickedFileAndLogsNothing)
{
    // Counts log records before sending, to show that failed sends add none.
    const int antes = registros();
    arquivoPorta_->grava(QStringLiteral("GENERIC"));
    auto f = pacotes();
    naTelaDeArquivos(*f, [&](TF_ImpressaoEtiquetaInternaGRF_Enviar &envio) {
        EXPECT_EQ(envio.windowTitle(), QStringLiteral("Selecionar Arquivos"));
        EXPECT_EQ(textoDosBotoes({envio.btnConfirmar}), QStringList(QStringLiteral("&Enviar|Envia .GRF para a Impressora")));
        QStringList titulos;
        for (int c = 1; c < envio.gridArquivos->columnCount(); ++c)
            titulos << envio.gridArquivos->horizontalHeaderItem(c)->text();
        EXPECT_EQ(titulos, QStringList({QStringLiteral("Arquivo GRF"), QStringLiteral("ID"), QStringLiteral("Pacote"),
                                        QStringLiteral("Status")}));
        // An unticked file is skipped entirely: it gets no memo line and its status stays empty.
        marca(envio.gridArquivos, QStringLiteral("C.GRF"), false);
        envio.btnConfirmar->click();
        EXPECT_EQ(envio.Memo1->toPlainText(), QStringLiteral("FALHA: Porta inválida! (GENERIC). Arquivo A.GRF\n"
                                                             "FALHA: Porta inválida! (GENERIC). Arquivo B.GRF"));
        // Column 4 is the status. Failed rows stay ticked, ready for a retry.
        EXPECT_EQ(coluna(envio.gridArquivos, 4), QStringList({QStringLiteral("Falhou"), QStringLiteral("Falhou"), QString()}));
        EXPECT_EQ(coluna(envio.gridArquivos, 1, true), QStringList({QStringLiteral("A.GRF"), QStringLiteral("B.GRF")}));
        fotografa(&envio, QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    });
    EXPECT_EQ(dialogos_.mostrados(),
              QStringList(QStringLiteral("warning: Procedimento de Envio concluído com falhas, verifique e tente novamente!")));
    EXPECT_EQ(registros(), antes);
}

TEST_F(TelasGrf, FailureMidListLeavesTheOthersSentAndASecondSendRetriesOnlyIt)
{
    const int antes = registros();
    // B.GRF is longer than this printer takes before it drops the connection.
    std::optional<ImpressoraTeste> impressora(std::in_place, QStringList{QStringLiteral("--drop-after"), QStringLiteral("1000")});
    const quint16 numero = impressora->numeroPorta();
    // The sink's port is stored as the station port, and the dialog passes it on to the file
    // dialog.
    arquivoPorta_->grava(impressora->porta());
    auto f = pacotes();
    naTelaDeArquivos(*f, [&](TF_ImpressaoEtiquetaInternaGRF_Enviar &envio) {
        // Files are sent in grid order. B.GRF fails, yet C.GRF is still attempted after it.
        envio.btnConfirmar->click();
        const QStringList linhas = envio.Memo1->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas[0], QStringLiteral("SUCESSO: Arquivo A.GRF OK!"));
        EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("FALHA: ")) && linhas[1].endsWith(QStringLiteral(". Arquivo B.GRF")))
            << linhas[1].toStdString();
        EXPECT_EQ(linhas[2], QStringLiteral("SUCESSO: Arquivo C.GRF OK!"));
        EXPECT_EQ(coluna(envio.gridArquivos, 4), QStringList({QStringLiteral("Enviado com sucesso!"), QStringLiteral("Falhou"),
                                                              QStringLiteral("Enviado com sucesso!")}));
        EXPECT_EQ(coluna(envio.gridArquivos, 1, true), QStringList(QStringLiteral("B.GRF")));
        // The current row returns to the first row once the send finishes.
        EXPECT_EQ(envio.gridArquivos->currentRow(), 0);
        // One log record is added per file sent successfully: A.GRF and C.GRF.
        EXPECT_EQ(registros(), antes + 2);

        // The printer is back: pressing "&Enviar" again sends only the file that failed.
        impressora.reset();
        // Recreated on the same number so the port already passed to the dialog reaches it again.
        impressora.emplace(QStringList(), numero);
        // Only B.GRF is still ticked, so the second press sends it alone.
        envio.btnConfirmar->click();
        EXPECT_EQ(envio.Memo1->toPlainText(), QStringLiteral("SUCESSO: Arquivo B.GRF OK!"));
        EXPECT_EQ(coluna(envio.gridArquivos, 1, true), QStringList());
        const QByteArrayList jobs = impressora->jobs(1);
        ASSERT_EQ(jobs.size(), 1);
        // The job starts with B.GRF's download-graphic header.
        EXPECT_TRUE(jobs[0].startsWith("~DGR:B.GRF,02000,010,"));
    });
    // Two messages: the warning after the partial failure and the completion notice after the
    // retry.
    ASSERT_EQ(dialogos_.mostrados().size(), 2);
    EXPECT_EQ(dialogos_.mostrados()[1], QStringLiteral("information: Procedimento de Envio concluído!"));
    // The retry adds B.GRF's record, for three in total.
    EXPECT_EQ(registros(), antes + 3);
}

} // namespace
