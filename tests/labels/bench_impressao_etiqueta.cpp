// Benchmark, not a test: the time from a label's parameters to the printer's confirmation of
// the last byte, for the demo box label sent to the printer sink on loopback. Run by hand:
//   build/bin/bench_impressao_etiqueta [--gtest_filter=...]
// It starts its own database cluster and printer sink and prints the timings; it asserts
// nothing about them.

#include "impressora_teste.h"
#include "labels/etiqueta_zpl.h"
#include "support/banco_teste.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::labels;

namespace {

class BenchImpressaoEtiqueta : public test::BancoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoTeste::SetUpTestSuite();
        db::Database &conexao = db();
        conexao.executa(QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(1)"));
    }

    static void parametrosDaCaixa(TParametrosEtiquetaList &lista, int caixa)
    {
        lista.Add(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("1020"), tdTexto);
        lista.Add(QStringLiteral("NUMERO_CAIXA"), QString::number(100000 + caixa), tdTexto);
        lista.Add(QStringLiteral("NUMERO_LOTE"), 4711.0, tdNumero);
        lista.Add(QStringLiteral("PESO_LIQUIDO"), 18.35 + caixa / 1000.0, tdNumero);
        lista.Add(QStringLiteral("DATA_PRODUCAO"), QDateTime::currentDateTime(), tdDataHora);
        lista.Add(QStringLiteral("DATA_VALIDADE"), QDateTime::currentDateTime().addDays(180), tdDataHora);
        lista.Add(QStringLiteral("EMPRESA"), 1.0, tdNumero);
        lista.Add(QStringLiteral("QUANTIDADE"), 3.0, tdNumero);
    }

    static void relata(const char *nome, std::vector<double> ms)
    {
        std::sort(ms.begin(), ms.end());
        const auto q = [&](double f) { return ms[std::min(ms.size() - 1, size_t(f * double(ms.size())))]; };
        std::printf("%-44s n=%zu  min %.2f  median %.2f  p95 %.2f  max %.2f ms\n", nome, ms.size(), ms.front(), q(0.5),
                    q(0.95), ms.back());
    }

    // Runs one label n times; envio null sends to the port.
    static std::vector<double> mede(int layout, const QString &porta, const EnvioDocumento &envio, int n)
    {
        std::vector<double> tempos;
        for (int i = 0; i < n; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            TParametrosEtiquetaList lista;
            parametrosDaCaixa(lista, i);
            if (envio)
                lista.ImprimeLayoutZPL(db(), envio, {}, {}, layout);
            else
                lista.ImprimeLayoutZPL(db(), porta, {}, {}, layout);
            tempos.push_back(double(relogio.nsecsElapsed()) / 1e6);
        }
        return tempos;
    }
};

TEST_F(BenchImpressaoEtiqueta, ParametersToLastByte)
{
    constexpr int vezes = 300;
    test::ImpressoraTeste impressora;
    int documentos = 0;
    const EnvioDocumento semEnvio = [&](const QString &) { ++documentos; };
    mede(100, impressora.porta(), nullptr, 20); // warm-up
    relata("box label: query + fill only", mede(100, {}, semEnvio, vezes));
    relata("box label: query + fill + TCP send", mede(100, impressora.porta(), nullptr, vezes));
    relata("3 piece labels: query + fill + 3 TCP sends", mede(101, impressora.porta(), nullptr, vezes / 3));
    std::printf("printer sink received %d jobs\n", int(impressora.jobs(20 + vezes + vezes).size()));
}

} // namespace
