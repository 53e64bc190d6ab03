/*
 * Tests the shared routines. Peso reads and writes weights with exactly three decimals; the text
 * helpers keep digits and convert comma numbers. Words and numbers from the station parameters are
 * mapped to serial port settings and device paths. PacoteDados cuts a byte stream into messages
 * using optional start and end delimiters, keeping incomplete data between calls to alimenta.
 */
#include "devices/pacote_dados.h"
#include "devices/parametrizacao_periferico.h"
#include "devices/peso.h"
#include "devices/rotinas.h"

#include "support/impressao_qt.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

using namespace kavro;

namespace {

TEST(Peso, ReadsAndWritesThreeDecimalsExactly)
{
    const struct {
        const char *texto;
        const char *lido; // nullptr: not a weight
    } casos[] = {
        {"12.345", "12.345"}, {" 0.5 ", "0.500"}, {"-1.25", "-1.250"}, {"7", "7.000"},
        {"0.0005", "0.001"},  {"-0.0005", "-0.001"}, {"0.0004", "0.000"}, {"1.", "1.000"},
        {"", nullptr},       {"1,5", nullptr},     {"1.2.3", nullptr},   {"1 2", nullptr},
        {"1e3", nullptr},    {"-", nullptr},       {"0000000000000000000000012.5", "12.500"},
        {"99999999999999999999", nullptr},
    };
    // Extra decimals round half away from zero: 0.0005 becomes 0.001, -0.0005 becomes -0.001 and
    // 0.0004 becomes 0.000. Long runs of leading zeros are accepted, but a twenty-digit integer
    // part is not.
    for (const auto &c : casos) {
        const auto peso = Peso::deTexto(QString::fromLatin1(c.texto));
        if (!c.lido)
            EXPECT_FALSE(peso) << c.texto;
        else
            EXPECT_EQ(peso ? peso->texto() : QStringLiteral("nada"), QLatin1String(c.lido)) << c.texto;
    }
    // The second argument divides by that power of ten: 12345 with 2 gives 123.450, and with 5
    // gives 0.12345, rounded to 0.123. A negative count multiplies, so 12 with -1 gives 120. A
    // value too large after scaling gives no weight.
    EXPECT_EQ(Peso::deInteiro(12345, 2)->texto(), QStringLiteral("123.450"));
    EXPECT_EQ(Peso::deInteiro(12345, 5)->texto(), QStringLiteral("0.123"));
    EXPECT_EQ(Peso::deInteiro(12, -1)->texto(), QStringLiteral("120.000"));
    EXPECT_FALSE(Peso::deInteiro(999999999999999999, -5));
}

TEST(RotinasTexto, DigitsAndCommaNumbers)
{
    // Only digits survive, so signs, separators and line breaks are all dropped.
    EXPECT_EQ(SomenteNumeros(QStringLiteral(" 1a2.3-4\r\n")), QStringLiteral("1234"));
    EXPECT_EQ(SomenteNumeros(QStringLiteral("abc")), QString());
    // By default a full stop groups thousands and a comma marks decimals. Trailing text such as
    // "kg" returns the fallback. With '.' given as the third argument, "12,5" no longer converts.
    EXPECT_DOUBLE_EQ(TextoParaNumero(QStringLiteral("1.234,5"), -1), 1234.5);
    EXPECT_DOUBLE_EQ(TextoParaNumero(QStringLiteral("12,5kg"), -1), -1);
    EXPECT_DOUBLE_EQ(TextoParaNumero(QStringLiteral("12,5"), -1, QLatin1Char('.')), -1) << "no conversion";
}

TEST(RotinasParametros, WordsAndSerialSettings)
{
    // Matching ignores case, including accented letters. The word without its accent, like an
    // empty one, falls to ppEspaco, which is what any word not listed gives.
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("ímpar")), TParidadePeriferico::ppImpar);
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("ÍMPAR")), TParidadePeriferico::ppImpar);
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("impar")), TParidadePeriferico::ppEspaco);
    EXPECT_EQ(paridadeDaPalavra(QString()), TParidadePeriferico::ppEspaco);
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("Nenhum")), TParidadePeriferico::ppNenhum);
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("par")), TParidadePeriferico::ppPar);
    EXPECT_EQ(paridadeDaPalavra(QStringLiteral("marca")), TParidadePeriferico::ppMarca);
    EXPECT_EQ(controleFluxoDaPalavra(QStringLiteral("hardware")), TControleFluxo::cfHardware);
    EXPECT_EQ(controleFluxoDaPalavra(QStringLiteral("Software")), TControleFluxo::cfSoftware);
    EXPECT_EQ(controleFluxoDaPalavra(QStringLiteral("xon")), TControleFluxo::cfNenhum);

    TParametrizacaoPeriferico r;
    r.BitsSegundos = 9601;
    r.BitsDados = 9;
    r.BitsParada = 1.5;
    r.Paridade = TParidadePeriferico::ppEspaco;
    r.ControleFluxo = TControleFluxo::cfSoftware;
    // The result's fields are optional. The rate 9601 and 9 data bits are not accepted values, so
    // they stay unset and the port keeps its current setting. A stop value of 1.5 maps to one and
    // a half stop bits.
    ConfiguracaoSerial c = configuracaoBalanca(r);
    EXPECT_FALSE(c.velocidade) << "an unlisted rate keeps the port's";
    EXPECT_FALSE(c.bitsDados);
    EXPECT_EQ(c.bitsParada, QSerialPort::OneAndHalfStop);
    EXPECT_EQ(c.paridade, QSerialPort::SpaceParity);
    EXPECT_EQ(c.controleFluxo, QSerialPort::SoftwareControl);
    r.BitsSegundos = 256000;
    r.BitsDados = 7;
    EXPECT_EQ(configuracaoBalanca(r).velocidade, 256000);
    EXPECT_EQ(configuracaoBalanca(r).bitsDados, QSerialPort::Data7);
    // The reader rate is checked separately and is narrower: 115200 is refused where the scale
    // accepted 256000.
    r.BitsSegundosLeitor = 115200;
    EXPECT_FALSE(configuracaoLeitor(r).velocidade) << "readers take 2400 to 38400 only";
    r.BitsSegundosLeitor = 19200;
    EXPECT_EQ(configuracaoLeitor(r).velocidade, 19200);
    EXPECT_EQ(bitsParadaSerial(1), QSerialPort::OneStop);
    EXPECT_EQ(bitsParadaSerial(2), QSerialPort::TwoStop);
    // Zero, like 2, gives two stop bits.
    EXPECT_EQ(bitsParadaSerial(0), QSerialPort::TwoStop);
}

TEST(RotinasParametros, PortNamesKeepTheirCase)
{
    // An absolute path is kept as given, and a bare name gets "/dev/" in front. COMn, in any case,
    // maps to ttyS with n-1, so COM12 becomes ttyS11. mesmaPorta compares paths ignoring case.
    EXPECT_EQ(localPortaSerial(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(localPortaSerial(QStringLiteral("ttyACM1")), QStringLiteral("/dev/ttyACM1"));
    EXPECT_EQ(localPortaSerial(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(localPortaSerial(QStringLiteral("com12")), QStringLiteral("/dev/ttyS11"));
    EXPECT_TRUE(mesmaPorta(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/DEV/TTYUSB0")));
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("/dev/kavro-nao-existe")));
    EXPECT_FALSE(PortaSerialExiste(QString()));
}

TEST(PacoteDados, CutsMessagesByStartAndEnd)
{
    PacoteDados p;
    p.defineDelimitadores("\x02", "\x03");
    // Bytes before the start delimiter are dropped. The part from the start on waits until the end
    // delimiter arrives, and both delimiters stay in the message.
    EXPECT_EQ(p.alimenta("lixo\x02 01.2"), QList<QByteArray>());
    EXPECT_EQ(p.alimenta("34 E\x03zz\x02 2.000 E\x03\x02"),
              (QList<QByteArray>{"\x02 01.234 E\x03", "\x02 2.000 E\x03"}));
    // The pending text is the start delimiter followed by "broken". Because a new start delimiter
    // appears before any end, everything before it is discarded.
    EXPECT_EQ(p.alimenta("broken\x02 3.000 E\x03"), QList<QByteArray>{"\x02 3.000 E\x03"})
        << "a start again before the end begins the message anew";

    p.defineDelimitadores({}, "\r\n");
    // With only an end delimiter, a lone "\r" waits for its "\n". The message "b\r\n" is completed
    // by the next call.
    EXPECT_EQ(p.alimenta("a\r\nb\r"), QList<QByteArray>{"a\r\n"});
    EXPECT_EQ(p.alimenta("\n"), QList<QByteArray>{"b\r\n"});

    p.defineDelimitadores("[", {});
    // With only a start delimiter, a message ends just before the next start, so the final "[2"
    // waits until another "[" arrives.
    EXPECT_EQ(p.alimenta("x[1.0][2"), QList<QByteArray>{"[1.0]"});
    EXPECT_EQ(p.alimenta(".0]["), QList<QByteArray>{"[2.0]"});

    p.defineDelimitadores({}, {});
    EXPECT_EQ(p.alimenta("tudo"), QList<QByteArray>{"tudo"});
}

TEST(PacoteDados, RandomBytesStayWithinTheLimit)
{
    QRandomGenerator aleatorio(7);
    PacoteDados p;
    // Pending data is capped at 64 bytes. Every emitted message must start and end with its
    // delimiters and hold exactly one start byte.
    p.defineTamanhoMaximo(64);
    p.defineDelimitadores("\x02", "\x03");
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(int(aleatorio.bounded(1, 100)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(aleatorio.bounded(256));
        for (const QByteArray &m : p.alimenta(bytes)) {
            ASSERT_TRUE(m.startsWith('\x02') && m.endsWith('\x03'));
            ASSERT_EQ(m.count('\x02'), 1);
        }
        ASSERT_LE(p.pendentes(), 64);
    }
}

} // namespace
