// kavro-screenshots DIR: renders every screen and dialog of the module offscreen, over the
// database the PG* variables name, into DIR as PNG files named after the form.

#include "common/c_filter5.h"
#include "common/c_form5.h"
#include "common/c_pesquisa_global5.h"
#include "common/c_pesquisa_multipla_selecao5.h"
#include "common/listagem5.h"
#include "common/preview.h"
#include "common/u_erro.h"
#include "common/qt_dialogs.h"
#include "common/u_kavro.h"
#include "common/u_mensagem_padrao.h"
#include "common/u_processar_contabilizacao_inconsistencia.h"
#include "db/database.h"
#include "db/query.h"
#include "entry/telas.h"
#include "labels/f_impressao_etiqueta_interna_grf.h"
#include "labels/f_impressao_etiqueta_interna_grf_enviar.h"
#include "labels/f_porta_impressao.h"

#include <QApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

using kavro::db::Database;

namespace {

// A screen to render: cria builds it (shown by the tool), or opens it modally and gives back
// nothing, in which case the tool grabs the modal window and closes it.
struct Tela {
    const char *nome;
    std::function<std::unique_ptr<QWidget>(Database &)> cria;
};

// Runs `abre`, which opens a modal window; grabs that window into `arquivo` and closes it.
bool fotografaModal(const std::function<void()> &abre, const QString &arquivo)
{
    // Becomes true only when the timer finds a modal window and its grab is written; it stays
    // false when `abre` returns without ever opening one.
    bool salvo = false;
    // Polled every 20 ms. The timeout can only fire inside the event loop a modal window runs, so
    // a `cria` that just builds a widget returns before any tick.
    QTimer espera;
    espera.setInterval(20);
    // Until the modal window is active, each tick returns and waits for the next one.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopping before the grab keeps a later tick from grabbing again while the dialog is
        // still closing.
        espera.stop();
        // Rejecting or closing the window ends its event loop, which is what lets `abre` return.
        salvo = modal->grab().save(arquivo);
        if (auto *dialogo = qobject_cast<QDialog *>(modal))
            dialogo->reject();
        else
            modal->close();
    });
    espera.start();
    // Blocks for as long as the modal window stays open, and the timer handler is what closes it.
    abre();
    return salvo;
}

// The quoted column aliases are the headers both search dialogs show.
const QString SqlEmpresas = QStringLiteral(
    "select codigo_empresa \"Código\", razao_social \"Razão Social\", uf \"UF\" from kavro_fis.empresa");

// A small grid of the demo companies, for the listing's preview.
std::unique_ptr<QStandardItemModel> modeloEmpresas(Database &db)
{
    auto modelo = std::make_unique<QStandardItemModel>();
    modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Razão social"), QStringLiteral("UF")});
    // Three columns, in the order the grid below copies them by index 0 to 2.
    const auto r = kavro::db::Query(db, QStringLiteral("SELECT codigo_empresa, razao_social, uf FROM kavro_fis.empresa "
                                                       "ORDER BY codigo_empresa"))
                       .exec();
    for (int i = 0; i < r.rowCount(); ++i) {
        QList<QStandardItem *> linha;
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem;
            // Stores the raw database value under EditRole rather than as a formatted string.
            item->setData(r.value(i, c), Qt::EditRole);
            linha << item;
        }
        modelo->appendRow(linha);
    }
    return modelo;
}

// A preview that owns the listing it shows.
class PreviewListagem : public kavro::TF_Preview {
public:
    // `relatorio_` gets a callable over `db`, so `db` has to outlive the preview.
    explicit PreviewListagem(Database &db) : relatorio_([&db] { return kavro::LogotipoEmpresa(db); })
    {
        // The model and the grid are set up before `CriaRelatorio`, which is handed the grid to
        // build the listing from.
        modelo_ = modeloEmpresas(db);
        grid_.setModel(modelo_.get());
        grid_.setColumnWidth(1, 320);
        relatorio_.QRLabel1 = QStringLiteral("Listagem Empresas");
        relatorio_.CriaRelatorio(&grid_);
        anexa(relatorio_);
    }

private:
    // Members are destroyed in reverse order of declaration, so `relatorio_` goes first, then the
    // grid, then the model the grid points at.
    std::unique_ptr<QStandardItemModel> modelo_;
    QTableView grid_;
    kavro::TF_Listagem5 relatorio_;
};

// A port file of the tool's own, so the pictures never depend on the workstation's.
const kavro::labels::ArquivoPortaImpressao &arquivoPorta()
{
    // Static, so the temporary folder and its file stay alive until the program exits and every
    // screen shares them.
    static QTemporaryDir pasta;
    static const kavro::labels::ArquivoPortaImpressao arquivo(pasta.filePath(QStringLiteral("porta_impressao.ini")));
    // Only the first call finds no file and writes "LPT1" to it. Later calls return the same file
    // unchanged.
    if (!arquivo.existe())
        arquivo.grava(QStringLiteral("LPT1"));
    return arquivo;
}

// The stored-graphics packages of the demo's box layout, as the station opens them.
std::unique_ptr<QWidget> pacotesGrf(Database &db)
{
    // Chooses the layouts the packages screen will list before the screen is built.
    kavro::labels::DefineLayoutsUtilizados(db, {100});
    return std::make_unique<kavro::labels::TF_ImpressaoEtiquetaInternaGRF>(db, true, nullptr, nullptr, arquivoPorta());
}

// The file dialog for every demo package.
std::unique_ptr<QWidget> arquivosGrf(Database &db)
{
    // The packages are opened, then all are selected, before `arquivos` collects their files.
    // `porta` is filled through the reference and passed on to the dialog.
    kavro::labels::PacotesGrf pacotes(db);
    pacotes.abre();
    pacotes.selecionarTodos();
    kavro::QtDialogs dialogos;
    QString porta;
    auto arquivos = pacotes.arquivos(dialogos, arquivoPorta(), porta);
    return std::make_unique<kavro::labels::TF_ImpressaoEtiquetaInternaGRF_Enviar>(db, porta, arquivos);
}

const QList<Tela> &telas()
{
    // Rendered in this order. A screen that throws is counted as a failure, and the rest still
    // run.
    static const QList<Tela> lista = {
        {"F_ProgramacaoOrdemProducao", [](Database &) { return std::unique_ptr<QWidget>(kavro::criaTF_ProgramacaoOrdemProducao()); }},
        {"F_ImpressaoEtiquetasLogin", [](Database &) { return std::unique_ptr<QWidget>(kavro::criaTF_ImpressaoEtiquetasLogin()); }},
        {"F_Preview", [](Database &db) { return std::unique_ptr<QWidget>(new PreviewListagem(db)); }},
        {"F_PesquisaGlobal5",
         [](Database &db) {
             // `Open` runs the search modally. It returns an empty pointer, so `main` relies on
             // the grab `fotografaModal` made.
             kavro::TF_PesquisaGlobal5 pesquisa(db);
             pesquisa.Open(SqlEmpresas, 1, 2, 1, kavro::pgStyle::pgSingle);
             return std::unique_ptr<QWidget>();
         }},
        {"F_PesquisaMultiplaSelecao5",
         [](Database &db) {
             kavro::TF_PesquisaMultiplaSelecao5 pesquisa(db);
             pesquisa.Open(SqlEmpresas, 1, 2, 1, kavro::pgStyleMultiplaSelecao::pgSingleMultiplaSelecao);
             return std::unique_ptr<QWidget>();
         }},
        {"F_Erro",
         [](Database &db) {
             // The error text is prepared before the tool shows and grabs the form.
             auto erro = std::make_unique<kavro::TF_Erro>();
             erro->setDatabase(&db);
             erro->preparaMensagem(QStringLiteral("ERROR:  O lote 4711 já foi encerrado.\nCONTEXT:  PL/pgSQL function"));
             return std::unique_ptr<QWidget>(std::move(erro));
         }},
        {"F_MensagemPadrao",
         [](Database &) {
             auto mensagem = std::make_unique<kavro::TF_MensagemPadrao>();
             mensagem->prepara(QStringLiteral("Caixa fora do peso!\nPese novamente."), 25, false);
             return std::unique_ptr<QWidget>(std::move(mensagem));
         }},
        {"F_ProcessarContabilizacaoInconsistencia",
         [](Database &db) {
             // Inserts one sample inconsistency for company 1 before the screen exists, so its
             // grid has a row to show.
             kavro::db::Query(db, QStringLiteral(
                 "INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento,"
                 " descricao_erro) VALUES (1, localtimestamp(0), '2026/000123', 'NF', '4567',"
                 " 'Conta contábil 3.1.01.002 sem plano de contas vigente')")).exec();
             auto tela = std::make_unique<kavro::TF_ProcessarContabilizacaoInconsistencia>(db);
             // The query is opened after the insert, so it picks up the new row.
             tela->Q_Inconsistencia().open();
             return std::unique_ptr<QWidget>(std::move(tela));
         }},
        {"CF_Login", [](Database &) { return std::unique_ptr<QWidget>(new kavro::TCF_Login); }},
        {"F_PortaImpressao", [](Database &) { return std::unique_ptr<QWidget>(new kavro::labels::TF_PortaImpressao(true, nullptr, nullptr, arquivoPorta())); }},
        {"F_ImpressaoEtiquetaInternaGRF", pacotesGrf},
        {"F_ImpressaoEtiquetaInternaGRF_Enviar", arquivosGrf},
    };
    return lista;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before the `QApplication` is built, since the platform is chosen then. A platform the
    // caller has already set is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exactly one argument is accepted, the output folder. Anything else exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavro-screenshots DIR\n");
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    // `mkpath(".")` creates DIR and any missing parents. If that fails, the tool exits with 1
    // before it connects.
    if (!pasta.mkpath(QStringLiteral(".")))
        return 1;
    std::unique_ptr<Database> db;
    try {
        // A failed connection or session setup throws, which ends the tool with 1 before any
        // screen is rendered.
        db = Database::conectar(QString());
        // Fixes the session's formatting parameters and company 1 for every screen that follows.
        kavro::db::Query(*db, QStringLiteral("SELECT kavro.set_nls_parameters(), kavro.pkg_kavro__set_empresa(1)")).exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kavro-screenshots: %s\n", e.what());
        return 1;
    }
    int falhas = 0;
    for (const Tela &tela : telas()) {
        try {
            // Each screen overwrites `<nome>.png` in DIR.
            const QString arquivo = pasta.filePath(QString::fromLatin1(tela.nome) + QStringLiteral(".png"));
            std::unique_ptr<QWidget> w;
            // `cria` runs under `fotografaModal`, so a screen that opens modally is grabbed there.
            // Otherwise `w` receives the widget.
            const bool salvo = fotografaModal([&] { w = tela.cria(*db); }, arquivo);
            if (w) {
                w->show();
                // Processing pending events lets the newly shown widget lay out and paint before
                // it is grabbed.
                QApplication::processEvents();
                if (!w->grab().save(arquivo))
                    throw std::runtime_error("cannot write " + arquivo.toStdString());
            } else if (!salvo) {
                throw std::runtime_error("no window to grab");
            }
            // The path of each written picture goes to stdout. Errors go to stderr.
            std::printf("%s\n", qPrintable(arquivo));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "kavro-screenshots: %s: %s\n", tela.nome, e.what());
            ++falhas;
        }
    }
    // Exits with 1 if even one screen failed, after all of them have been tried.
    return falhas == 0 ? 0 : 1;
}
