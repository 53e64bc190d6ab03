/*
 * Tests the scale reader TBalanca. Table-driven cases set the reader's fields, pass messages one
 * at a time to processarString and check the weight text and the stable and processed flags after
 * each message. Other tests cover geraStringLeitura, which rebuilds fixed-length messages from
 * stream chunks; a randomized run with random settings; and setup from TParametrizacaoPeriferico
 * through configura. The reader keeps state between calls, such as the last good weight, the count
 * of equal readings, the weighing number and the pending stream text. So each case starts from a
 * fresh TBalanca, and the order of the messages is part of what is tested.
 */
#include "devices/parametrizacao_periferico.h"
#include "devices/rotina_balanca.h"

#include "support/impressao_qt.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>

using namespace kavro;

namespace {

// Feeds the messages one by one and returns "peso estavel processada" after each.
QStringList le(TBalanca &b, const QStringList &mensagens)
{
    // One TBalanca reads every message, so state carries over from one message to the next. Each
    // entry is a snapshot after one message, with the flags as 0 or 1. For example, "2.500 1 0"
    // means the weight 2.500 was kept from before, the reading is stable and this message was not
    // processed.
    QStringList saida;
    for (const QString &m : mensagens) {
        b.processarString(m);
        saida << QStringLiteral("%1 %2 %3").arg(b.peso().texto()).arg(int(b.PesoEstavel())).arg(int(b.StringProcessada()));
    }
    return saida;
}

// configura runs before any message is read, because processing reads the fields. esperado needs
// exactly one entry per message; otherwise the list comparison fails.
struct Caso {
    const char *nome;
    std::function<void(TBalanca &)> configura;
    QStringList mensagens;
    QStringList esperado; // "peso estavel processada" after each message
};

// A seven-character weight field from position 1, three decimals, stability character "E"
// at position 9.
void campoFixo(TBalanca &b)
{
    // Positions are counted from 1. For " 01.234 E", the field is " 01.234" and the ninth
    // character is 'E'. The three decimals are counted from the right of the digits, so 01234
    // reads as 1.234.
    b.PosicaoInicioPeso = 1;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.PosicaoCaracterEstabilizacao = 9;
    b.CaracterPesoEstavel = QStringLiteral("E");
    b.UtilizaEstabilizacaoBalanca = 1;
}

// Stability comes from repeated equal readings instead of a character. The cases below show that a
// reading turns stable once it has been seen vezes+1 times in a row. With 3, the fifth message
// (the fourth 2.000) is the first stable one, and 0 never gives stability.
void porRepeticao(TBalanca &b, int vezes)
{
    campoFixo(b);
    b.UtilizaEstabilizacaoBalanca = 0;
    b.QuantidadeVerificacoesPeso = qint16(vezes);
}

// The cases are traced against campoFixo or porRepeticao. In the length case, TamanhoBuffer 20
// rejects a 19-character message, keeping 4.000 with processed 0, and cuts a 25-character message
// to its first 20 characters. With ProtocoloCapturaPeso 2, a weight is accepted at the third equal
// bracketed value. A leading U still counts toward the three but leaves the reading unstable.
// Malformed brackets, full stops or U characters keep the previous weight.
const Caso casos[] = {
    {"BlankDigitsAndFullStopReadAsGrams", campoFixo, {QStringLiteral(" 01.234 E")}, {QStringLiteral("1.234 1 1")}},
    {"CommaAndFullStopAreBothSeparators", [](TBalanca &b) { campoFixo(b); b.TamanhoPeso = 8; b.PosicaoCaracterEstabilizacao = 10; },
     {QStringLiteral("01,234.5 E")}, {QStringLiteral("12.345 1 1")}},
    {"InnerMinusKeepsThePreviousWeight", campoFixo,
     {QStringLiteral(" 02.500 E"), QStringLiteral("0-2.500 E")}, {QStringLiteral("2.500 1 1"), QStringLiteral("2.500 1 0")}},
    {"InnerBlankOrSecondFullStopIsUnreadable", campoFixo,
     {QStringLiteral(" 01.000 E"), QStringLiteral("1 2.345 E"), QStringLiteral("1.2.345 E")},
     {QStringLiteral("1.000 1 1"), QStringLiteral("1.000 1 0"), QStringLiteral("1.000 1 0")}},
    {"LineBreaksAreRemovedBeforeTheWeightButNotBeforeTheStabilityCharacter",
     [](TBalanca &b) { campoFixo(b); b.PosicaoInicioPeso = 1; b.PosicaoCaracterEstabilizacao = 10; },
     {QStringLiteral("\r 03.000 E"), QStringLiteral("\r\n 04.000E")}, {QStringLiteral("3.000 1 1"), QStringLiteral("4.000 1 1")}},
    {"StabilityCharacterMarksStable", campoFixo,
     {QStringLiteral(" 05.000 O"), QStringLiteral(" 05.000 E"), QStringLiteral(" 05.000 O")},
     {QStringLiteral("5.000 0 1"), QStringLiteral("5.000 1 1"), QStringLiteral("5.000 0 1")}},
    {"MessageTooShortForTheStabilityCharacterIsNotStable", campoFixo,
     {QStringLiteral(" 05.000")}, {QStringLiteral("5.000 0 1")}},
    {"ThreeRepetitionsMakeTheFourthEqualReadingStable", [](TBalanca &b) { porRepeticao(b, 3); },
     {QStringLiteral(" 01.000"), QStringLiteral(" 02.000"), QStringLiteral(" 02.000"), QStringLiteral(" 02.000"),
      QStringLiteral(" 02.000"), QStringLiteral(" 02.001")},
     {QStringLiteral("1.000 0 1"), QStringLiteral("2.000 0 1"), QStringLiteral("2.000 0 1"), QStringLiteral("2.000 0 1"),
      QStringLiteral("2.000 1 1"), QStringLiteral("2.001 0 1")}},
    {"UnreadableMessagesDoNotCountAsRepetitions", [](TBalanca &b) { porRepeticao(b, 2); },
     {QStringLiteral(" 02.000"), QStringLiteral(" ------"), QStringLiteral(" ------"), QStringLiteral(" ------"),
      QStringLiteral(" 02.000"), QStringLiteral(" 02.000")},
     {QStringLiteral("2.000 0 1"), QStringLiteral("2.000 0 0"), QStringLiteral("2.000 0 0"), QStringLiteral("2.000 0 0"),
      QStringLiteral("2.000 0 1"), QStringLiteral("2.000 1 1")}},
    {"NoStabilityRuleIsNeverStable", [](TBalanca &b) { porRepeticao(b, 0); },
     {QStringLiteral(" 02.000"), QStringLiteral(" 02.000"), QStringLiteral(" 02.000")},
     {QStringLiteral("2.000 0 1"), QStringLiteral("2.000 0 1"), QStringLiteral("2.000 0 1")}},
    {"CommandProtocolMakesEveryReadingStable", [](TBalanca &b) { porRepeticao(b, 0); b.UtilizaProtocoloPrt1 = true; },
     {QStringLiteral(" 02.000")}, {QStringLiteral("2.000 1 1")}},
    {"LengthRuleRestoresShortAndCutsLongMessages",
     [](TBalanca &b) { campoFixo(b); b.TamanhoBuffer = 20; b.PosicaoInicioPeso = 13; b.PosicaoCaracterEstabilizacao = 20; },
     {QStringLiteral("xxxxxxxxxxxx 04.000E"), QStringLiteral("xxxxxxxxxxxx 09.000"),
      QStringLiteral("xxxxxxxxxxxx 06.000E12345")},
     {QStringLiteral("4.000 1 1"), QStringLiteral("4.000 1 0"), QStringLiteral("6.000 1 1")}},
    {"NewWeighingNumberGivesZeroStableThenTheWeight",
     [](TBalanca &b) { campoFixo(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 1;
                       // Here the weighing number starts at position 2 ("0007" in "#0007
                       // 012.345"). The first message of a new number reports 0.000 as stable.
                       // Later messages with the same number report their own weight as stable,
                       // even when it changes from 12.345 to 12.350.
                       b.FormaEnvioPeso = 1; b.PosicaoInicioIndicadorPesagem = 2; },
     {QStringLiteral("#0007 012.345"), QStringLiteral("#0007 012.345"), QStringLiteral("#0007 012.350"),
      QStringLiteral("#0008 003.000"), QStringLiteral("#0008 003.000")},
     {QStringLiteral("0.000 1 1"), QStringLiteral("12.345 1 1"), QStringLiteral("12.350 1 1"), QStringLiteral("0.000 1 1"),
      QStringLiteral("3.000 1 1")}},
    {"BracketedNeedsThreeEqualValues",
     [](TBalanca &b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
     {QStringLiteral("[U12.345]"), QStringLiteral("[12.345]"), QStringLiteral("[12.345]"), QStringLiteral("[12.346]")},
     {QStringLiteral("0.000 0 0"), QStringLiteral("0.000 1 0"), QStringLiteral("12.345 1 1"), QStringLiteral("12.345 1 0")}},
    {"BracketedMovingReadingIsNotStable",
     [](TBalanca &b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
     {QStringLiteral("[U-1.5]\r\n"), QStringLiteral("[U-1.5]\r\n"), QStringLiteral("[U-1.5]\r\n")},
     {QStringLiteral("0.000 0 0"), QStringLiteral("0.000 0 0"), QStringLiteral("-1.500 0 1")}},
    {"BracketedExtraBracketFullStopOrUIsRestored",
     [](TBalanca &b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
     {QStringLiteral("[2.0]"), QStringLiteral("[2.0]"), QStringLiteral("[2.0]"), QStringLiteral("[2.0]"),
      QStringLiteral("[[3.0]"), QStringLiteral("[3.0.0]"), QStringLiteral("[3U.0]"), QStringLiteral("[UU3.0]")},
     {QStringLiteral("0.000 1 0"), QStringLiteral("0.000 1 0"), QStringLiteral("2.000 1 1"), QStringLiteral("2.000 1 1"),
      QStringLiteral("2.000 1 0"), QStringLiteral("2.000 1 0"), QStringLiteral("2.000 1 0"), QStringLiteral("2.000 1 0")}},
};

// The fixture has no members; each run gets its Caso through GetParam.
class LeituraBalanca : public ::testing::TestWithParam<Caso> {};

TEST_P(LeituraBalanca, Mensagens)
{
    const Caso &c = GetParam();
    // A fresh reader for each case, so no weight or repetition count leaks from a previous case.
    TBalanca b;
    c.configura(b);
    EXPECT_EQ(le(b, c.mensagens), c.esperado);
}

// googletest needs each generated name to be unique and made only of letters, digits and
// underscores, so every new nome must follow that rule.
INSTANTIATE_TEST_SUITE_P(Casos, LeituraBalanca, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

TEST(LeituraBalancaTcp, ReassemblesMessagesSplitAcrossChunks)
{
    TBalanca b;
    b.CaracterInicioString = 2;
    b.TamanhoBuffer = 10;
    // Text before the start character 2 is dropped, and the start character itself is not part of
    // the message. " 01.2" waits, then "34 E\x03" completes ten characters. The " 05" after the
    // next start character is kept for the following call, which completes " 05.000 O\x03" and
    // leaves nothing pending.
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("lixo\x02")), QString());
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral(" 01.2")), QString());
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("34 E\x03\x02 05")), QStringLiteral(" 01.234 E\x03"));
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral(".000 O\x03")), QStringLiteral(" 05.000 O\x03"));
    EXPECT_EQ(b.tamanhoStringSerial(), 0);
}

TEST(LeituraBalancaTcp, WithoutLengthRuleMessagesAreTwentyFiveCharacters)
{
    TBalanca b;
    b.CaracterInicioString = '[';
    const QString corpo = QStringLiteral("1234567890123456789012345");
    // TamanhoBuffer is left at zero, so the message length becomes 25. With 24 characters nothing
    // is returned. The next chunk supplies the 25th, and the extra "xy" is not part of the
    // message.
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("[") + corpo.left(24)), QString());
    EXPECT_EQ(b.geraStringLeitura(corpo.right(1) + QStringLiteral("xy")), corpo);
}

TEST(LeituraBalancaTcp, StreamWithoutStartCharacterKeepsItsLast200Characters)
{
    TBalanca b;
    b.CaracterInicioString = 2;
    // 500 characters arrive with no start character. The pending text stops growing at
    // TamanhoMaximoStringSerial instead of keeping everything.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(b.geraStringLeitura(QStringLiteral("0123456789")), QString());
    EXPECT_EQ(b.tamanhoStringSerial(), TBalanca::TamanhoMaximoStringSerial);
}

// Random bytes, random settings: the reader never fails, its TCP buffer stays within the cap
// and a message it returns always has the configured length.
TEST(LeituraBalancaTcp, RandomBytesNeverBreakTheReader)
{
    // A fixed seed makes any failure repeatable with the same bytes and settings.
    QRandomGenerator aleatorio(20261215);
    for (int rodada = 0; rodada < 200; ++rodada) {
        TBalanca b;
        // One round in four uses start character 2, so framed messages actually turn up; the other
        // rounds use any byte value.
        b.CaracterInicioString = aleatorio.bounded(4) == 0 ? 2 : int(aleatorio.bounded(256));
        b.TamanhoBuffer = qint16(aleatorio.bounded(0, 60));
        // The ranges include zero and negative positions, sizes and decimal counts, so
        // out-of-range settings are exercised as well.
        b.PosicaoInicioPeso = qint16(aleatorio.bounded(-2, 30));
        b.TamanhoPeso = qint16(aleatorio.bounded(0, 25));
        b.CasasDecimaisPeso = qint16(aleatorio.bounded(-3, 25));
        b.PosicaoCaracterEstabilizacao = qint16(aleatorio.bounded(-2, 30));
        b.CaracterPesoEstavel = QString(QChar(char16_t(aleatorio.bounded(256))));
        b.UtilizaEstabilizacaoBalanca = qint16(aleatorio.bounded(2));
        b.QuantidadeVerificacoesPeso = qint16(aleatorio.bounded(4));
        b.FormaEnvioPeso = qint16(aleatorio.bounded(2));
        b.PosicaoInicioIndicadorPesagem = qint16(aleatorio.bounded(-1, 10));
        b.ProtocoloCapturaPeso = aleatorio.bounded(3) == 0 ? 2 : 0;
        // This mirrors the length rule shown above: a positive TamanhoBuffer sets the length, and
        // zero means 25.
        const int n = b.TamanhoBuffer > 0 ? b.TamanhoBuffer : 25;
        for (int pedaco = 0; pedaco < 100; ++pedaco) {
            QByteArray bytes(int(aleatorio.bounded(1, 80)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(aleatorio.bounded(256));
            // fromLatin1 turns each byte into exactly one character, so all 256 values reach the
            // reader.
            const QString texto = QString::fromLatin1(bytes);
            const QString mensagem = b.geraStringLeitura(texto);
            // An ASSERT in the loop ends the whole test at the first failure, so one bad round
            // does not flood the output.
            ASSERT_LE(b.tamanhoStringSerial(), TBalanca::TamanhoMaximoStringSerial);
            if (!mensagem.isEmpty()) {
                ASSERT_EQ(mensagem.size(), n);
                b.processarString(mensagem);
            }
            // Both the rebuilt message and the raw chunk go through processarString. Nothing is
            // expected of the result, only that processing completes.
            b.processarString(texto);
        }
    }
}

TEST(LeituraBalanca, ConfiguredFromTheStationParameters)
{
    TParametrizacaoPeriferico p;
    p.PosicoesInicioEstab = 9;
    p.CaracterEstab = QStringLiteral("E");
    p.PosicoesInicioPeso = 1;
    p.TamanhoString = 7;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.TamanhoBuffer = 10;
    p.CaracterInicio = 2;
    TBalanca b;
    // configura takes the layout from the station parameters, which here match campoFixo with
    // TamanhoBuffer 10 and start character 2.
    b.configura(p);
    // After the start character, " 12.345 E\x03" is exactly ten characters, so geraStringLeitura
    // returns it in one call.
    b.processarString(b.geraStringLeitura(QStringLiteral("\x02 12.345 E\x03")));
    EXPECT_EQ(b.peso().texto(), QStringLiteral("12.345"));
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_TRUE(b.StringProcessada());
}

} // namespace
