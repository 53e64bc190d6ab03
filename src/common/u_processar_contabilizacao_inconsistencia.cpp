/*
 * Lists the rows of kavro_fis.inconsistencia_contabilizacao in a read-only grid with a row count,
 * and prints them as a report. The constructor builds the Imprime button, the dataset query, the
 * titled model and the grid bound through ligaGradeAoDataset. Each time the dataset reopens, an
 * observer hides the full-description column and refreshes the total. The company name and the
 * period are worked out once, at construction, for the report header. Relatorio builds a
 * TF_Listagem5 from the same model, and ImprimeRelatorio sends it to the default printer.
 */
#include "common/widgets_kavro.h"
#include "common/u_processar_contabilizacao_inconsistencia.h"

#include "common/listagem5.h"
#include "common/traducao_erro.h"
#include "common/u_kavro.h"
#include "db/dataset.h"
#include "db/dataset_model.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace kavro {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(db::Database &db, QWidget *parent,
                                                                                   Dialogs *dialogos)
    : TF_Single_Form5(parent, dialogos), consulta_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Inconsistências Contábeis"));
    // Tag 0 puts Imprime first and Tag 1 puts Sair after it, because OrganizaBotoes lines buttons
    // up left to right by Tag.
    B_Imprime = criaBotao(QStringLiteral("B_Imprime"), QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "&Imprime"), QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", "Imprimir o relatório"), 0);
    B_Sair->setProperty("Tag", 1);
    OrganizaBotoes(ToolBar1());
    aoClicar(B_Imprime, [this] { ImprimeRelatorio(); });

    // The grid shows descricao, cut to 250 characters. The full descricao_erro comes last, at
    // column 6, for the report only.
    consulta_->setSql(QStringLiteral(
        "SELECT codigo_empresa, data, chave, especie, documento, substr(descricao_erro, 1, 250) descricao, descricao_erro\n"
        "FROM kavro_fis.inconsistencia_contabilizacao\nORDER BY data, especie"));
    modelo_ = std::make_unique<db::DatasetModel>(*consulta_);
    const QList<QPair<const char *, const char *>> titulos = {
        {"codigo_empresa", "Empresa"}, {"data", "Data"}, {"chave", "Chave"},
        {"especie", "Espécie"}, {"documento", "Documento"}, {"descricao", "Descrição"}};
    for (const auto &[campo, titulo] : titulos)
        modelo_->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    modelo_->setFormato(QStringLiteral("data"), QStringLiteral("dd/mm/yyyy"));
    cxGrid1 = new QTableView(Panel_Client());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    ligaGradeAoDataset(cxGrid1, modelo_.get());
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    layoutClient()->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(Panel_Client());
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    layoutClient()->addWidget(lblTotal);
    // Runs on every reopen, so the hidden column and the total follow each new result.
    consulta_->observa([this](const db::Dataset::Evento &e) {
        if (e.tipo != db::Dataset::Evento::Reaberto)
            return;
        cxGrid1->setColumnHidden(6, true);
        lblTotal->setText(db::formataValor(consulta_->rowCount(), QStringLiteral("Total:,0")));
    });

    sEmpresaContabil = NomeEmpresa(db, EmpresaAtual(db).toDouble());
    const QDate hoje = DataServidor(db).date();
    // The period starts and ends on the server's current date.
    sPeriodoContabil = periodoContabil(hoje, hoje);
    resize(760, 420);
}

// The model is destroyed before the dataset, and its destroyed signal removes the grid's observer
// while the dataset still exists.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() { modelo_.reset(); }

std::unique_ptr<TF_Listagem5> TF_ProcessarContabilizacaoInconsistencia::Relatorio() const
{
    db::Database &db = consulta_->database();
    // The logo is fetched only when the report asks for it. The lambda holds the database by
    // reference, so the report must not outlive that database.
    auto relatorio = std::make_unique<TF_Listagem5>([&db] { return LogotipoEmpresa(db); });
    const auto texto = [](const char *t) { return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", t); };
    relatorio->QRLabel1 = texto("Relação Inconsistências Contabilização");
    relatorio->rotuloPagina = texto("Pag.:");
    relatorio->linhasCabecalho = {{texto("Empresa:"), sEmpresaContabil}, {texto("Período:"), sPeriodoContabil}};
    // Company, date, key, kind and document; the whole description under each row.
    relatorio->CriaRelatorio(modelo_.get(), {{0, 70}, {1, 90}, {2, 160}, {3, 90}, {4, 140}}, 6);
    return relatorio;
}

void TF_ProcessarContabilizacaoInconsistencia::ImprimeRelatorio()
{
    // The report returned by Relatorio lives only until this statement ends, so printing must
    // finish inside the call.
    imprimeNaImpressoraPadrao(*Relatorio());
}

} // namespace kavro
