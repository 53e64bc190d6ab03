// The scale simulator feeding the scale probe, both run as the real programs, over loopback
// TCP and over a pseudo-terminal.
#include "db/query.h"
#include "support/impressao_qt.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <memory>

using namespace kavro;
using kavro::db::Query;

namespace {

// Builds the path of a built program from KAVRO_BIN_DIR, which must be defined at compile time;
// programa("kavro-scale-sim") gives that directory followed by /kavro-scale-sim.
QString programa(const char *nome)
{
    return QStringLiteral(KAVRO_BIN_DIR "/") + QLatin1String(nome);
}

// Removes repeated consecutive lines.
QStringList semRepeticoes(const QStringList &linhas)
{
    // Only adjacent duplicates collapse: A,A,B,A gives A,B,A, so a weight that returns after
    // another one is still counted.
    QStringList r;
    for (const QString &l : linhas)
        if (r.isEmpty() || r.last() != l)
            r << l;
    return r;
}

// Whether the lines follow the cycle, starting anywhere in it.
::testing::AssertionResult segueCiclo(const QStringList &linhas, const QStringList &ciclo)
{
    // Tries each rotation of the cycle as a starting point. For a cycle A,B,C and lines B,C,A,
    // start 1 matches, and longer lines wrap round through the modulo. An empty line list succeeds
    // at start 0; an empty cycle always fails, since the outer loop never runs.
    for (int inicio = 0; inicio < ciclo.size(); ++inicio) {
        bool segue = true;
        for (int i = 0; i < linhas.size() && segue; ++i)
            segue = linhas[i] == ciclo[(inicio + i) % ciclo.size()];
        if (segue)
            return ::testing::AssertionSuccess();
    }
    // Both lists are printed in full so the point where the sequence left the cycle can be found.
    return ::testing::AssertionFailure() << "lines:\n" << linhas.join(QLatin1Char('\n')).toStdString() << "\ncycle:\n"
                                         << ciclo.join(QLatin1Char('\n')).toStdString();
}

class FerramentasBalanca : public test::BancoTeste {
protected:
    // Starts the simulator and returns what it announced ("tcp 127.0.0.1:PORT", "pty PATH").
    QString simulador(const QStringList &argumentos)
    {
        // The process is kept in sim_ so that TearDown can kill it; another call replaces the
        // previous object.
        sim_ = std::make_unique<QProcess>();
        // Forwarding stderr shows the simulator's diagnostics in the test log and keeps stdout for
        // the announcement alone.
        sim_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim_->start(programa("kavro-scale-sim"), argumentos);
        // Waits in steps of up to 5 s until a whole line is buffered. If one wait gets no data,
        // the loop ends and readLine may return empty or partial text, which the callers'
        // startsWith assertions then reject.
        while (!sim_->canReadLine() && sim_->waitForReadyRead(5000)) {
        }
        return QString::fromUtf8(sim_->readLine()).trimmed();
    }

    // Runs the probe to its end and returns its lines.
    static QStringList sonda(const QStringList &argumentos, const QByteArray &entrada = {})
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // --timeout 10 is always appended so the probe ends by itself within the 15 s that
        // waitForFinished allows.
        p.start(programa("kavro-scale-probe"), argumentos + QStringList{QStringLiteral("--timeout"), QStringLiteral("10")});
        // Standard input is written and then closed, so the probe sees end of input after the
        // given bytes, or at once when there are none.
        p.write(entrada);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitCode(), 0);
        // SkipEmptyParts drops the element a trailing newline would add.
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QString conninfo()
    {
        QStringList partes;
        // Each connection keyword of the test database becomes key='value', joined by spaces in
        // libpq conninfo form, for passing to the probe with --db.
        for (const auto &[chave, valor] : test::palavras(nomeBanco())) {
            QString v = QString::fromUtf8(valor);
            // Backslashes are doubled before quotes are escaped; doing quotes first would double
            // the backslashes that quote escaping adds.
            v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
            partes << QStringLiteral("%1='%2'").arg(QString::fromUtf8(chave), v);
        }
        return partes.join(QLatin1Char(' '));
    }

    static void estacao(int id, const QString &nome, const QString &colunas, const QVariantList &valores)
    {
        // Writes the station row first and then one default item (padrao 1) with the same id.
        // colunas and valores must match in count and order, because each value is bound to the
        // :vN marker in the same position.
        Query(admin(), QStringLiteral("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, "
                                      "estacao, paridade, controle_fluxo) VALUES (:id, 1, :nome, 'NENHUM', 'NENHUM')"))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("nome"), nome)
            .exec();
        // For three values the markers are :v0, :v1, :v2, joined into the VALUES list after :id,
        // :id, 1.
        QStringList marcadores;
        for (int i = 0; i < valores.size(); ++i)
            marcadores << QStringLiteral(":v%1").arg(i);
        // :id appears twice and takes one binding, used as both the item id and the station id.
        Query q(admin(), QStringLiteral("INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, "
                                        "id_parametro_balanca, padrao, %1) VALUES (:id, :id, 1, %2)")
                             .arg(colunas, marcadores.join(QStringLiteral(", "))));
        q.bind(QStringLiteral("id"), id);
        for (int i = 0; i < valores.size(); ++i)
            q.bind(QStringLiteral("v%1").arg(i), valores[i]);
        q.exec();
    }

    void TearDown() override
    {
        // Only tests that started the simulator have a process to kill; waiting afterwards lets it
        // end before the next test starts another.
        if (sim_) {
            sim_->kill();
            sim_->waitForFinished();
        }
    }

    std::unique_ptr<QProcess> sim_;
};

// Probe settings for messages read without a database. The weight is 7 characters from position 1
// with 3 decimals, and the stability character E is at position 9. In " 01.234 E" that reads
// 1.234, stable.
const QStringList parametrosFixos{
    QStringLiteral("--param"), QStringLiteral("CaracterInicioString=2"),
    QStringLiteral("--param"), QStringLiteral("TamanhoBuffer=10"),
    QStringLiteral("--param"), QStringLiteral("PosicaoInicioPeso=1"),
    QStringLiteral("--param"), QStringLiteral("TamanhoPeso=7"),
    QStringLiteral("--param"), QStringLiteral("CasasDecimaisPeso=3"),
    QStringLiteral("--param"), QStringLiteral("PosicaoCaracterEstabilizacao=9"),
    QStringLiteral("--param"), QStringLiteral("CaracterPesoEstavel=E"),
    QStringLiteral("--param"), QStringLiteral("UtilizaEstabilizacaoBalanca=1"),
};

TEST_F(FerramentasBalanca, TcpFramesSplitAndMixedWithGarbageReachTheProbeWhole)
{
    // Port 0 lets the simulator pick a free port, which it then announces. With --loop the three
    // weights repeat, and the test expects the u-marked one to read estavel=0.
    const QString anuncio = simulador({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--weights"),
                                       QStringLiteral("1.000x3,12.345ux2,12.345x5"), QStringLiteral("--loop"),
                                       QStringLiteral("--rate"), QStringLiteral("50"), QStringLiteral("--split"),
                                       QStringLiteral("3"), QStringLiteral("--garbage"), QStringLiteral("0.5")});
    ASSERT_TRUE(anuncio.startsWith(QLatin1String("tcp 127.0.0.1:"))) << anuncio.toStdString();
    const QStringList linhas = sonda(QStringList{QStringLiteral("--tcp"), anuncio.mid(4), QStringLiteral("--count"),
                                                 QStringLiteral("24")}
                                     + parametrosFixos);
    ASSERT_EQ(linhas.size(), 24);
    EXPECT_EQ(linhas.first(), QStringLiteral("peso=1.000 estavel=1 processada=1")) << "the script starts with the client";
    // Repeats collapse first because each weight arrives several times. The cycle check then
    // accepts wherever the 24 lines stopped, since the first line is already pinned.
    EXPECT_TRUE(segueCiclo(semRepeticoes(linhas), {QStringLiteral("peso=1.000 estavel=1 processada=1"),
                                                   QStringLiteral("peso=12.345 estavel=0 processada=1"),
                                                   QStringLiteral("peso=12.345 estavel=1 processada=1")}));
}

TEST_F(FerramentasBalanca, StationWithASerialScaleReadsNumberedWeighingsFromAPseudoTerminal)
{
    const QString anuncio = simulador({QStringLiteral("--pty"), QStringLiteral("--format"), QStringLiteral("numbered"),
                                       QStringLiteral("--weights"), QStringLiteral("5.000x4,7.500x4"), QStringLiteral("--loop"),
                                       QStringLiteral("--rate"), QStringLiteral("50")});
    // mid(4) below drops "pty ", and the resulting device path is stored as the item's port.
    ASSERT_TRUE(anuncio.startsWith(QLatin1String("pty /dev/"))) << anuncio.toStdString();
    // Over a serial port the message keeps its start character: the number is at 2.
    estacao(80, QStringLiteral("T-SIM-SERIAL"),
            QStringLiteral("comunicacao, porta, bits_segundos, bits_dados, bits_parada, inicio_string, fim_string, "
                           "forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_string, numero_decimais, "
                           "utiliza_estabilizacao_balanca, quantidade_verificacao_peso"),
            {QStringLiteral("S"), anuncio.mid(4), 9600, 8, 1, 2, 3, 1, 2, 7, 3, 0, 1});
    // The probe reads the settings of station T-SIM-SERIAL from the database given by conninfo,
    // and not from --param options.
    const QStringList linhas = sonda({QStringLiteral("--db"), conninfo(), QStringLiteral("--estacao"),
                                      QStringLiteral("T-SIM-SERIAL"), QStringLiteral("--count"), QStringLiteral("16")});
    ASSERT_EQ(linhas.size(), 16);
    // A reading of 0.000 is expected between 5.000 and 7.500, although the weights list has no
    // zero.
    EXPECT_TRUE(segueCiclo(semRepeticoes(linhas), {QStringLiteral("peso=0.000 estavel=1 processada=1"),
                                                   QStringLiteral("peso=5.000 estavel=1 processada=1"),
                                                   QStringLiteral("peso=0.000 estavel=1 processada=1"),
                                                   QStringLiteral("peso=7.500 estavel=1 processada=1")}));
}

TEST_F(FerramentasBalanca, StationWithANetworkScaleReadsTheBracketedProtocol)
{
    const QString anuncio = simulador({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--format"),
                                       QStringLiteral("bracketed"), QStringLiteral("--weights"),
                                       QStringLiteral("2.500x6,3.000ux3"), QStringLiteral("--loop"), QStringLiteral("--rate"),
                                       QStringLiteral("50")});
    ASSERT_TRUE(anuncio.startsWith(QLatin1String("tcp 127.0.0.1:"))) << anuncio.toStdString();
    estacao(81, QStringLiteral("T-SIM-REDE"),
            QStringLiteral("comunicacao, ip, ip_porta, inicio_string, tamanho_buffer, protocolo_captura_peso, "
                           "utiliza_estabilizacao_balanca"),
            {QStringLiteral("I"), QStringLiteral("127.0.0.1"), anuncio.section(QLatin1Char(':'), 1).toInt(), 91, 8, 2, 1});
    const QStringList linhas = sonda({QStringLiteral("--db"), conninfo(), QStringLiteral("--estacao"),
                                      QStringLiteral("T-SIM-REDE"), QStringLiteral("--count"), QStringLiteral("27")});
    ASSERT_EQ(linhas.size(), 27);
    // Only lines ending in processada=1 are kept. After repeats collapse, at least four entries
    // mean the two-weight cycle went round twice.
    QStringList aceitas;
    for (const QString &l : linhas)
        if (l.endsWith(QLatin1String("processada=1")))
            aceitas << l;
    EXPECT_TRUE(segueCiclo(semRepeticoes(aceitas), {QStringLiteral("peso=2.500 estavel=1 processada=1"),
                                                    QStringLiteral("peso=3.000 estavel=0 processada=1")}));
    EXPECT_GE(semRepeticoes(aceitas).size(), 4) << "two full weighings at least";
}

TEST_F(FerramentasBalanca, ProbeReadsMessagesFromStandardInput)
{
    // Three messages on standard input. The second, written with a comma and an O, is expected as
    // 1.500 unstable. The third is negative and is expected to keep the last weight, 1.500, with
    // processada=0.
    EXPECT_EQ(sonda(parametrosFixos, " 01.234 E\x03\n 1,50.0 O\x03\n-01.000 E\x03\n"),
              (QStringList{QStringLiteral("peso=1.234 estavel=1 processada=1"),
                           QStringLiteral("peso=1.500 estavel=0 processada=1"),
                           QStringLiteral("peso=1.500 estavel=0 processada=0")}));
}

} // namespace
