#pragma once

// The stored-graphics fixture: three layouts, two of them sharing package 901 (three files, B
// longer than a misbehaving printer takes), package 902 used by no layout, package 903 without
// files; a port file of the test's own.

#include "db/query.h"
#include "labels/impressao_etiqueta_interna_grf.h"
#include "labels/porta_impressao.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"

#include <QTemporaryDir>
#include <memory>

namespace kavro::test {

class ImpressaoGrf : public BancoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        qputenv("ClientName", "ESTACAO_GRF");
        for (const char *sql : {
            "INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao) VALUES (920, 'Caixa'), (921, 'Pallet'),"
            " (922, 'Interna')",
            "INSERT INTO kavro_pcp.pacote_grf VALUES (901, 'Logotipos'), (902, 'Sem uso'), (903, 'Vazio')",
            "INSERT INTO kavro_pcp.arquivos_grf VALUES (9011, 901, 'A.GRF', '~DGR:A.GRF,00002,001,FFFF'),"
            " (9012, 901, 'B.GRF', '~DGR:B.GRF,02000,010,' || repeat('F0', 2000)),"
            " (9013, 901, 'C.GRF', '~DGR:C.GRF,00002,001,0F0F'), (9021, 902, 'D.GRF', '~DGR:D.GRF,00001,001,FF')",
            "INSERT INTO kavro_ven.layout_exp_grf VALUES (920, 901), (921, 901), (922, 903)"})
            admin().executa(QString::fromUtf8(sql));
    }

    void SetUp() override
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        arquivoPorta_ = std::make_unique<labels::ArquivoPortaImpressao>(pasta_->filePath(QStringLiteral("porta.ini")));
    }

    static int registros()
    {
        return db::Query(admin(), QStringLiteral("SELECT count(*) FROM kavro_pcp.arquivos_grf_impressao")).exec().scalar().toInt();
    }

    // Opens the package dialog's rules for the layouts and takes the files of package 901.
    QList<labels::ArquivoGrf> arquivosDoPacote901(const QString &porta)
    {
        arquivoPorta_->grava(porta);
        labels::DefineLayoutsUtilizados(db(), {920, 921});
        labels::PacotesGrf pacotes(db());
        pacotes.abre();
        QString lida;
        return pacotes.arquivos(dialogos_, *arquivoPorta_, lida);
    }

    std::unique_ptr<QTemporaryDir> pasta_;
    std::unique_ptr<labels::ArquivoPortaImpressao> arquivoPorta_;
    DialogosRoteirizados dialogos_;
};


} // namespace kavro::test
