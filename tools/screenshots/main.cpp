// kavro-screenshots DIR: renders every screen and dialog of the module offscreen, over the
// database the PG* variables name, into DIR as PNG files named after the form.

#include "common/listagem5.h"
#include "common/preview.h"
#include "common/qt_dialogs.h"
#include "common/u_kavro.h"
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
#include <cstdio>
#include <functional>
#include <memory>

using kavro::db::Database;

namespace {

struct Tela {
    const char *nome;
    std::function<std::unique_ptr<QWidget>(Database &)> cria;
};

// A small grid of the demo companies, for the listing's preview.
std::unique_ptr<QStandardItemModel> modeloEmpresas(Database &db)
{
    auto modelo = std::make_unique<QStandardItemModel>();
    modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Razão social"), QStringLiteral("UF")});
    const auto r = kavro::db::Query(db, QStringLiteral("SELECT codigo_empresa, razao_social, uf FROM kavro_fis.empresa "
                                                       "ORDER BY codigo_empresa"))
                       .exec();
    for (int i = 0; i < r.rowCount(); ++i) {
        QList<QStandardItem *> linha;
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem;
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
    explicit PreviewListagem(Database &db) : relatorio_([&db] { return kavro::LogotipoEmpresa(db); })
    {
        modelo_ = modeloEmpresas(db);
        grid_.setModel(modelo_.get());
        grid_.setColumnWidth(1, 320);
        relatorio_.QRLabel1 = QStringLiteral("Listagem Empresas");
        relatorio_.CriaRelatorio(&grid_);
        anexa(relatorio_);
    }

private:
    std::unique_ptr<QStandardItemModel> modelo_;
    QTableView grid_;
    kavro::TF_Listagem5 relatorio_;
};

// A port file of the tool's own, so the pictures never depend on the workstation's.
const kavro::labels::ArquivoPortaImpressao &arquivoPorta()
{
    static QTemporaryDir pasta;
    static const kavro::labels::ArquivoPortaImpressao arquivo(pasta.filePath(QStringLiteral("porta_impressao.ini")));
    if (!arquivo.existe())
        arquivo.grava(QStringLiteral("LPT1"));
    return arquivo;
}

// The stored-graphics packages of the demo's box layout, as the station opens them.
std::unique_ptr<QWidget> pacotesGrf(Database &db)
{
    kavro::labels::DefineLayoutsUtilizados(db, {100});
    return std::make_unique<kavro::labels::TF_ImpressaoEtiquetaInternaGRF>(db, true, nullptr, nullptr, arquivoPorta());
}

// The file dialog for every demo package.
std::unique_ptr<QWidget> arquivosGrf(Database &db)
{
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
    static const QList<Tela> lista = {
        {"F_ProgramacaoOrdemProducao", [](Database &) { return std::unique_ptr<QWidget>(kavro::criaTF_ProgramacaoOrdemProducao()); }},
        {"F_ImpressaoEtiquetasLogin", [](Database &) { return std::unique_ptr<QWidget>(kavro::criaTF_ImpressaoEtiquetasLogin()); }},
        {"F_Preview", [](Database &db) { return std::unique_ptr<QWidget>(new PreviewListagem(db)); }},
        {"F_PortaImpressao", [](Database &) { return std::unique_ptr<QWidget>(new kavro::labels::TF_PortaImpressao(true, nullptr, nullptr, arquivoPorta())); }},
        {"F_ImpressaoEtiquetaInternaGRF", pacotesGrf},
        {"F_ImpressaoEtiquetaInternaGRF_Enviar", arquivosGrf},
    };
    return lista;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavro-screenshots DIR\n");
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    if (!pasta.mkpath(QStringLiteral(".")))
        return 1;
    std::unique_ptr<Database> db;
    try {
        db = Database::conectar(QString());
        kavro::db::Query(*db, QStringLiteral("SELECT kavro.set_nls_parameters(), kavro.pkg_kavro__set_empresa(1)")).exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kavro-screenshots: %s\n", e.what());
        return 1;
    }
    int falhas = 0;
    for (const Tela &tela : telas()) {
        try {
            std::unique_ptr<QWidget> w = tela.cria(*db);
            w->show();
            QApplication::processEvents();
            const QString arquivo = pasta.filePath(QString::fromLatin1(tela.nome) + QStringLiteral(".png"));
            if (!w->grab().save(arquivo))
                throw std::runtime_error("cannot write " + arquivo.toStdString());
            std::printf("%s\n", qPrintable(arquivo));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "kavro-screenshots: %s: %s\n", tela.nome, e.what());
            ++falhas;
        }
    }
    return falhas == 0 ? 0 : 1;
}
