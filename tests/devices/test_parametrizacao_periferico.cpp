/*
 * Tests how LeParametrizacaoPeriferico reads a station's peripheral settings from the test
 * database, and how the scale, reader and network devices are opened, detected and closed from
 * those settings. ParametrizacaoPeriferico deletes stations whose name starts with T before each
 * test, so rows from one test do not reach the next. DispositivosEstacao adds a temporary
 * configuration directory and scripted dialogs, whose mostrados() lists the warnings that were
 * given. Pseudo-terminals serve as serial ports and a loopback QTcpServer as the network scale.
 */
#include "db/query.h"
#include "devices/pacote_dados.h"
#include "devices/parametrizacao_periferico.h"
#include "devices/pseudo_terminal.h"
#include "devices/rotinas.h"
#include "support/banco_teste.h"
#include "support/dialogos_roteirizados.h"

#include "support/impressao_qt.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

using namespace kavro;
using kavro::db::Query;

namespace {

class ParametrizacaoPeriferico : public test::BancoTeste {
protected:
    void SetUp() override
    {
        // Runs before each test, so every test starts without T-prefixed stations; DEMO does not
        // match and is kept.
        Query(admin(), QStringLiteral("DELETE FROM kavro_pcp.parametro_balanca WHERE estacao LIKE 'T%'")).exec();
    }
    static void executa(const QString &sql)
    {
        // Splits on every semicolon, so no statement may hold one inside a literal; empty pieces,
        // as after a trailing semicolon, are skipped.
        for (const QString &comando : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Query(admin(), comando).exec();
    }
    static QString portaDoItem(int item)
    {
        // Reads the port stored on one item row, to check what detection wrote back.
        return Query(admin(), QStringLiteral("SELECT porta FROM kavro_pcp.parametro_balanca_item WHERE "
                                             "id_parametro_balanca_item = :i"))
            .bind(QStringLiteral("i"), item)
            .exec()
            .scalar()
            .toString();
    }
};

TEST_F(ParametrizacaoPeriferico, NoRowGivesTheDefaults)
{
    // Company 1, a station name with no row and item 0 are expected to give the defaults below.
    const TParametrizacaoPeriferico r = LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-SEM-LINHA"), 0);
    EXPECT_FALSE(r.Parametrizado);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_TRUE(r.PortaComunicacao.isEmpty());
    EXPECT_TRUE(r.Balanca.isEmpty());
    EXPECT_EQ(r.TamanhoBuffer, 0);
    EXPECT_EQ(r.Paridade, TParidadePeriferico::ppNenhum);
    EXPECT_EQ(r.ControleFluxo, TControleFluxo::cfNenhum);
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 0);
    // DEMO exists for company 1, so finding nothing for company 2 shows the company code is part
    // of the lookup.
    EXPECT_FALSE(LeParametrizacaoPeriferico(db(), 2, QStringLiteral("DEMO"), 0).Parametrizado) << "another company";
}

TEST_F(ParametrizacaoPeriferico, ItemValuesWinOverTheStations)
{
    // One model, one station and one item, each filling different fields, so each expectation
    // shows which source a field of the result comes from.
    executa(QStringLiteral(
        "INSERT INTO kavro_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, "
        "  posicao_inicio_seq_pesagem, tamanho_seq_pesagem) VALUES (50, 'Toledo', NULL, 1, 3, 4);"
        "INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, "
        "  bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, caracter_estab, variacao_verificacao_peso, "
        "  utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, porta_leitor, paridade_leitor, "
        "  equip_clas_bits_parada, usa_spool_impressao_etiqueta, porta_impressora_1) "
        "VALUES (50, 1, 'T-LINHA1', 'modelo da estação', 'COM3', 9600, 8, 1, 'ímpar', 'hardware', 'EST', 2.5, 0, NULL, "
        "  '/dev/ttyACM0', 'impar', 1.5, 1, '127.0.0.1:9100');"
        "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, "
        "  padrao, porta, bits_segundos, paridade, numero_decimais, comunicacao, ip, ip_porta, protocolo_captura_peso, "
        "  forma_envio_peso, variacao_verificacao_peso) "
        "VALUES (51, 50, 50, 1, '/dev/ttyUSB0', 4800, NULL, 3, 'S', NULL, 40001, 2, NULL, 3.5);"));

    const TParametrizacaoPeriferico r = LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA1"), 0);
    EXPECT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.PortaComunicacao, QStringLiteral("/dev/ttyUSB0")) << "the item's port, its case kept";
    EXPECT_EQ(r.BitsSegundos, 4800);
    EXPECT_EQ(r.BitsDados, 8) << "the station's where the item has none";
    // The item's parity is NULL, so the station's accented 'ímpar' is expected to apply as odd
    // parity.
    EXPECT_EQ(r.Paridade, TParidadePeriferico::ppImpar);
    EXPECT_EQ(r.ControleFluxo, TControleFluxo::cfHardware);
    // Only the first character of the station's 'EST' is expected.
    EXPECT_EQ(r.CaracterEstab, QStringLiteral("E"));
    EXPECT_EQ(r.NumeroDecimais, 3);
    EXPECT_EQ(r.VariacaoVerificacaoPeso, 4) << "3.5 read as a whole number";
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 0) << "a row with a null reads 0";
    // The model name is expected in upper case, and its NULL rotina is expected to give type G.
    EXPECT_EQ(r.Balanca, QStringLiteral("TOLEDO"));
    EXPECT_EQ(r.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(r.FormaEnvioPeso, 1) << "the model's where the item has none";
    EXPECT_EQ(r.PosicaoInicioIndicadorPesagem, 3);
    EXPECT_EQ(r.TamanhoIndicadorPesagem, 4);
    // protocolo_captura_peso 2 is expected in both protocol fields.
    EXPECT_EQ(r.protocoloBalancaPrix, 2);
    EXPECT_EQ(r.protocoloCapturaPeso, 2);
    EXPECT_EQ(r.balancaComunicacao, QStringLiteral("S"));
    EXPECT_EQ(r.balancaIpPorta, 40001);
    EXPECT_EQ(r.PortaComunicacaoLeitor, QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(r.ParidadeLeitor, TParidadePeriferico::ppEspaco) << "the unaccented word is not a parity";
    EXPECT_EQ(r.ParidadeLeitor2, TParidadePeriferico::ppEspaco) << "nor is a missing one";
    // equip_clas_bits_parada 1.5 is expected as 2, rounded up as 3.5 became 4 above.
    EXPECT_EQ(r.EquipClasBitsParada, 2);
    EXPECT_TRUE(r.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(r.portaImpressora1, QStringLiteral("127.0.0.1:9100"));
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 51);
    EXPECT_EQ(r.id_parametro_balanca.toInt(), 50);

    // The station alone, when the chosen item does not exist: nothing is read.
    EXPECT_FALSE(LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA1"), 99).Parametrizado);
}

TEST_F(ParametrizacaoPeriferico, DefaultScaleIsTheMarkedOneElseTheFirst)
{
    // Three items inserted with descending ids, none marked as default: two have padrao NULL and
    // one has padrao 0.
    executa(QStringLiteral(
        "INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta) "
        "VALUES (60, 1, 'T-LINHA2', 'COM1');"
        "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta) "
        "VALUES (63, 60, NULL, 'COM4'), (62, 60, NULL, 'COM3'), (61, 60, 0, 'COM2');"));
    // With no item marked, COM3 from item 62 is expected; neither item 61, which has padrao 0, nor
    // item 63, inserted first, is chosen.
    EXPECT_EQ(LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA2"), 0).PortaComunicacao, QStringLiteral("COM3"));
    // An explicit item id selects that item even when its padrao is 0.
    EXPECT_EQ(LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA2"), 61).PortaComunicacao, QStringLiteral("COM2"));
    // Once item 63 has padrao 1, it is the default instead of 62.
    executa(QStringLiteral("UPDATE kavro_pcp.parametro_balanca_item SET padrao = 1 WHERE id_parametro_balanca_item = 63"));
    EXPECT_EQ(LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA2"), 0).PortaComunicacao, QStringLiteral("COM4"));

    // A station without scale items reads its own settings.
    executa(QStringLiteral("INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta, "
                           "tamanho_string) VALUES (65, 1, 'T-LINHA4', '/dev/ttyS1', 7)"));
    // With no item rows, the station's own port and tamanho_string are read and the item id reads
    // 0.
    const TParametrizacaoPeriferico r = LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA4"), 0);
    EXPECT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.PortaComunicacao, QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(r.TamanhoString, 7);
    EXPECT_EQ(r.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 0);
}

TEST_F(ParametrizacaoPeriferico, DemoStationHasTheSimulatedNetworkScale)
{
    const TParametrizacaoPeriferico r = LeParametrizacaoPeriferico(db(), 1, QStringLiteral("DEMO"), 0);
    EXPECT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(r.balancaIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(r.balancaIpPorta, 24011);
    EXPECT_EQ(r.TipoRotinaBalanca, QStringLiteral("G"));
}

// The devices: pseudo-terminals as serial ports, a loopback server as a network scale.
class DispositivosEstacao : public ParametrizacaoPeriferico {
protected:
    // The base SetUp runs first to clear the test stations. XDG_CONFIG_HOME then points at the
    // temporary directory, so the PORT.INI written on closing is expected to land there.
    void SetUp() override
    {
        ParametrizacaoPeriferico::SetUp();
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    // Fixed serial settings (19200 baud, 7 data bits, 2 stop bits, even parity) that the tests
    // check back after opening and after reloading the saved settings.
    static TParametrizacaoPeriferico serial(const QString &porta)
    {
        TParametrizacaoPeriferico r;
        r.Parametrizado = true;
        r.PortaComunicacao = porta;
        r.BitsSegundos = 19200;
        r.BitsDados = 7;
        r.BitsParada = 2;
        r.Paridade = TParidadePeriferico::ppPar;
        return r;
    }

    // Each fixture gets its own directory, which is removed when the fixture is destroyed.
    QTemporaryDir config_;
    test::DialogosRoteirizados dialogos_;
};

TEST_F(DispositivosEstacao, SerialScaleOpensByItsDevicePathAndClosingStoresPortIni)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido()) << pty.erro().toStdString();
    QSerialPort porta;
    // The pseudo-terminal's path is used as the port name, and no dialog is expected on success.
    ASSERT_TRUE(AbreBalanca(porta, serial(pty.caminho()), dialogos_));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    // Writing on the terminal's own side checks that the opened port really reads from that
    // device.
    ASSERT_GT(pty.escreve("\x02 12.345 E\x03"), 0);
    ASSERT_TRUE(porta.waitForReadyRead(2000));
    EXPECT_TRUE(porta.readAll().startsWith("\x02"));
    EXPECT_TRUE(dialogos_.mostrados().isEmpty());

    // Closing is expected to store the port settings in PORT.INI inside the configuration folder.
    FechaDispositivo(porta);
    EXPECT_FALSE(porta.isOpen());
    EXPECT_TRUE(QFile::exists(PastaConfiguracao() + QStringLiteral("PORT.INI")));
    EXPECT_TRUE(PastaConfiguracao().startsWith(config_.path()));

    // A station without parameters takes the last used settings back, and opens nothing.
    QSerialPort outra;
    // A default TParametrizacaoPeriferico has Parametrizado false. AbreBalanca is then expected to
    // load the last stored port settings into the port, without opening it and without a warning.
    EXPECT_FALSE(AbreBalanca(outra, TParametrizacaoPeriferico{}, dialogos_));
    EXPECT_EQ(localPortaSerial(outra.portName()), pty.caminho());
    EXPECT_EQ(outra.baudRate(), 19200);
    EXPECT_EQ(outra.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(outra.stopBits(), QSerialPort::TwoStop);
    EXPECT_FALSE(outra.isOpen());
    EXPECT_TRUE(dialogos_.mostrados().isEmpty());
}

TEST_F(DispositivosEstacao, MissingPortsAreReported)
{
    QSerialPort porta;
    // Three failures, each expected to add its own warning in this order: a serial path that does
    // not exist, a reader path that does not exist, and a QFile, reported as an unknown device.
    EXPECT_FALSE(AbreBalanca(porta, serial(QStringLiteral("/dev/ttyKAVRO9")), dialogos_));
    PacoteDados pacote;
    // The reader uses its own port field, set next; the scale port stays empty.
    TParametrizacaoPeriferico leitor = serial({});
    leitor.PortaComunicacaoLeitor = QStringLiteral("/dev/ttyKAVRO8");
    EXPECT_FALSE(AbreLeitor(porta, pacote, leitor, dialogos_));
    QFile arquivo;
    EXPECT_FALSE(AbreBalanca(arquivo, serial(QStringLiteral("COM1")), dialogos_));
    EXPECT_EQ(dialogos_.mostrados(),
              (QStringList{QStringLiteral("warning: Porta de Comunicação parametrizada \"/dev/ttyKAVRO9\" não existe ou está "
                                          "indisponível."),
                           QStringLiteral("warning: Leitor Serial parametrizado \"/dev/ttyKAVRO8\" não existe ou está "
                                          "indisponível."),
                           QStringLiteral("warning: Dispositivo desconhecido.\nEntre em contato com o suporte técnico!")}));
}

TEST_F(DispositivosEstacao, ReaderMessagesAreFramedByItsTexts)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    TParametrizacaoPeriferico r = serial({});
    r.PortaComunicacaoLeitor = pty.caminho();
    r.BitsSegundosLeitor = 9600;
    r.StringInicioLeitor = QStringLiteral("#");
    r.StringFimLeitor = QStringLiteral("\r");
    QSerialPort porta;
    PacoteDados pacote;
    QList<QByteArray> lidos;
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QByteArray &m) { lidos << m; });
    ASSERT_TRUE(AbreLeitor(porta, pacote, r, dialogos_));
    // 'ru' comes before the start text and '#12' has no end text yet, so exactly one message is
    // expected.
    pty.escreve("ru#7891234\r#12");
    // Polls up to 50 times for 20 ms each, about one second, feeding whatever arrived to pacote
    // until it emits a message.
    for (int i = 0; i < 50 && lidos.isEmpty(); ++i)
        porta.waitForReadyRead(20) ? void(pacote.alimenta(porta.readAll())) : void();
    // The emitted message keeps both its start text and its end text.
    EXPECT_EQ(lidos, QList<QByteArray>{"#7891234\r"});
    FechaDispositivo(porta);
}

TEST_F(DispositivosEstacao, NetworkScaleConnectsOnLoopback)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.balancaComunicacao = QStringLiteral("I");
    r.balancaIP = QStringLiteral("127.0.0.1");
    r.balancaIpPorta = servidor.serverPort();
    QTcpSocket cliente;
    EXPECT_FALSE(AbreBalanca(cliente, r, dialogos_)) << "the connection is only started";
    // VerificaConexaoBalanca is expected to wait for the connection that was started and report it
    // established.
    EXPECT_TRUE(VerificaConexaoBalanca(cliente, r, dialogos_));
    FechaDispositivo(cliente);
    EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState);

    // With the server closed the connection is refused. Across both calls only one warning is
    // expected, naming IP:port as the port.
    servidor.close();
    EXPECT_FALSE(AbreBalanca(cliente, r, dialogos_));
    EXPECT_FALSE(VerificaConexaoBalanca(cliente, r, dialogos_));
    EXPECT_EQ(dialogos_.mostrados().join(QLatin1Char('|')).toStdString(),
              QStringLiteral("warning: Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está indisponível.")
                  .arg(r.balancaIpPorta)
                  .toStdString());
}

TEST_F(DispositivosEstacao, DetectionStoresThePortWhereTheScaleSends)
{
    // The item asks for serial port detection and has COM3 stored as its port.
    executa(QStringLiteral(
        "INSERT INTO kavro_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) VALUES (70, 1, 'T-LINHA3');"
        "INSERT INTO kavro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta, "
        "  detectar_porta_serial, comunicacao) VALUES (71, 70, 1, 'COM3', 1, 'S');"));
    // Two silent terminals, and one that the sender thread writes a frame to every 5 ms.
    PseudoTerminal calada, outraCalada, balanca;
    ASSERT_TRUE(calada.valido() && outraCalada.valido() && balanca.valido());
    // fim is atomic because the sender thread reads it while the test thread sets it.
    std::atomic<bool> fim = false;
    std::thread envia([&] {
        while (!fim) {
            balanca.escreve("\x02 01.500 E\x03");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    TParametrizacaoPeriferico r = LeParametrizacaoPeriferico(db(), 1, QStringLiteral("T-LINHA3"), 0);
    QSerialPort porta;
    porta.setPortName(calada.caminho());
    // The port starts on a silent terminal and the other two paths are the candidates. The scale's
    // path is expected to be stored on item 71, with the port left open on it.
    DetectaPortaSerialBalanca(r, porta, db(), dialogos_, {outraCalada.caminho(), balanca.caminho()});
    EXPECT_EQ(portaDoItem(71), balanca.caminho());
    EXPECT_EQ(localPortaSerial(porta.portName()), balanca.caminho());
    EXPECT_TRUE(porta.isOpen()) << "left open where the scale was found";
    EXPECT_TRUE(dialogos_.mostrados().isEmpty());

    // Nothing anywhere: the operator is told, and nothing is stored.
    fim = true;
    // The sender is stopped before the port closes, and the stored port goes back to COM3 so that
    // any write-back would show.
    envia.join();
    porta.close();
    executa(QStringLiteral("UPDATE kavro_pcp.parametro_balanca_item SET porta = 'COM3'"));
    porta.setPortName(calada.caminho());
    // Only a silent candidate this time: item 71 must keep COM3, and exactly one warning is
    // expected.
    DetectaPortaSerialBalanca(r, porta, db(), dialogos_, {outraCalada.caminho()});
    EXPECT_EQ(portaDoItem(71), QStringLiteral("COM3"));
    EXPECT_EQ(dialogos_.mostrados(),
              QStringList{QStringLiteral("warning: Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                                         "conectada na Estação de Trabalho!!")});
}

} // namespace
