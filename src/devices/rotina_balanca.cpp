/*
 * Turns a scale's serial text into weight readings held in TBalanca. configura copies the
 * station's parameters, and geraStringLeitura gathers incoming text and cuts fixed-length messages
 * after a start character. processarString reads each message in one of three ways: a field at a
 * fixed position, a weighing number followed by the weight, or the bracketed protocol. It decides
 * stability from a stability character or from repeats of the same weight, and keeps the previous
 * weight and stability so that a refused message restores the last accepted reading.
 */
#include "devices/rotina_balanca.h"

#include "devices/parametrizacao_periferico.h"
#include "devices/rotinas.h"

namespace kavro {

namespace {

// The text's count characters from position index (from 1); an index below 1 counts from
// the first character, and what lies beyond the end is simply missing.
QString copia(const QString &s, int index, int count)
{
    // copia("ABCDE", 0, 2) gives "AB", and copia("ABCDE", 4, 5) gives "DE".
    if (count <= 0)
        return {};
    const int inicio = index < 1 ? 0 : index - 1;
    if (inicio >= s.size())
        return {};
    return s.mid(inicio, count);
}

QString semQuebrasDeLinha(QString m)
{
    m.remove(QLatin1Char('\r'));
    m.remove(QLatin1Char('\n'));
    return m;
}

QString semPrimeiro(QString s, QChar c)
{
    const int i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

// A numeric field of a scale message: its first "," and first "." are separators and go;
// what remains must be digits, with blanks only around them. Nothing when it is not.
std::optional<qint64> inteiroDoCampo(const QString &campo)
{
    // "12,345" loses its comma and becomes 12345. f2 is f1 with a second "." and every blank also
    // removed, and the field is refused when SomenteNumeros(f1) differs from it.
    const QString f1 = semPrimeiro(semPrimeiro(campo, QLatin1Char(',')), QLatin1Char('.'));
    QString f2 = semPrimeiro(f1, QLatin1Char('.'));
    f2.remove(QLatin1Char(' '));
    if (SomenteNumeros(f1) != f2)
        return std::nullopt;
    QString digitos = f1.trimmed();
    if (digitos.isEmpty())
        return std::nullopt;
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt; // an inner blank or a further "."
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // At most 18 digits remain, and any 18-digit number fits a qint64.
    if (digitos.size() > 18)
        return std::nullopt;
    return digitos.toLongLong();
}

} // namespace

void TBalanca::configura(const TParametrizacaoPeriferico &p)
{
    PosicaoCaracterEstabilizacao = qint16(p.PosicoesInicioEstab);
    CaracterPesoEstavel = p.CaracterEstab;
    PosicaoInicioPeso = qint16(p.PosicoesInicioPeso);
    TamanhoPeso = qint16(p.TamanhoString);
    CasasDecimaisPeso = qint16(p.NumeroDecimais);
    UtilizaEstabilizacaoBalanca = qint16(p.UtilizaEstabilizacaoBalanca);
    QuantidadeVerificacoesPeso = qint16(p.QuantidadeVerificacaoPeso);
    UtilizaProtocoloPrt1 = p.protocoloBalancaPrix == 1;
    TamanhoBuffer = qint16(p.TamanhoBuffer);
    CaracterInicioString = p.CaracterInicio;
    // How the scale sends its weight: numbered weighings and the bracketed protocol.
    FormaEnvioPeso = qint16(p.FormaEnvioPeso);
    PosicaoInicioIndicadorPesagem = qint16(p.PosicaoInicioIndicadorPesagem);
    ProtocoloCapturaPeso = p.protocoloCapturaPeso;
}

// Puts back the last accepted weight and stability, so a refused message reports the previous
// reading.
void TBalanca::restaura()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

TBalanca::Leitura TBalanca::campoPeso(const QString &semQuebras, int inicio) const
{
    // With TamanhoPeso 6 and 2 decimals, the field "001234" gives 1234, then 12340 g, i.e. 12.340
    // kg.
    const auto digitos = inteiroDoCampo(copia(semQuebras, inicio, TamanhoPeso));
    if (!digitos)
        return {};
    const auto peso = Peso::deInteiro(*digitos, CasasDecimaisPeso);
    if (!peso)
        return {};
    return {*peso, true};
}

void TBalanca::leIndicadorPesagem(const QString &semQuebras, qint64 &numero)
{
    const QString resto = copia(semQuebras, PosicaoInicioIndicadorPesagem, semQuebras.size());
    // The indicator runs from its position through the first blank: in "0012 0150" that is "0012
    // ", length 5, read as 12. With no blank the length is 0 and the number stays as it was, so
    // the weight then starts at the indicator's own position.
    FTamanhoIndicadorPesagem = qint16(resto.indexOf(QLatin1Char(' ')) + 1);
    if (const auto lido = inteiroDoCampo(copia(semQuebras, PosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem)))
        numero = *lido;
}

// Once the first "[" and the first "]" are removed, any other bracket, a second ".", more than one
// U or a U that is not first refuses the message: "[U12.5]" passes, "[12U.5]" does not.
bool TBalanca::violaProtocoloColchetes(const QString &m) const
{
    const QString t = semPrimeiro(semPrimeiro(m, QLatin1Char('[')), QLatin1Char(']'));
    if (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']')))
        return true;
    if (semPrimeiro(t, QLatin1Char('.')).contains(QLatin1Char('.')))
        return true;
    const int us = t.count(QLatin1Char('U'));
    return us > 1 || (us == 1 && !t.startsWith(QLatin1Char('U')));
}

void TBalanca::leValorColchetes(const QString &semQuebras)
{
    QString t = semPrimeiro(semPrimeiro(semQuebras, QLatin1Char('[')), QLatin1Char(']'));
    // The reading is stable only when the text starts with "-" or a digit; a leading U makes it
    // unstable and is dropped before parsing.
    bool estavel = !t.isEmpty() && (t[0] == QLatin1Char('-') || (t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')));
    if (t.startsWith(QLatin1Char('U')))
        t.remove(0, 1);
    const auto valor = Peso::deTexto(t);
    if (!valor) {
        FPeso = FPesoAnterior;
        return;
    }
    // Repeats are counted against FPesoAnterior. Without the scale's own stabilization, the weight
    // becomes stable only after QuantidadeVerificacoesPeso repeats, and never when that count is
    // 0.
    if (*valor == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    if (UtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < QuantidadeVerificacoesPeso)
        estavel = false;
    if (UtilizaEstabilizacaoBalanca == 0 && QuantidadeVerificacoesPeso == 0)
        estavel = false;
    FPesoAnterior = FPeso;
    FPeso = *valor;
    FPesoEstavel = estavel;
}

void TBalanca::processarString(const QString &stringBalanca)
{
    // Cleared first, so every early return except a new weighing reports the message as not
    // processed.
    FStringProcessada = false;
    QString m = stringBalanca;
    // With TamanhoBuffer 20, a 23-character message is cut to 20 and an 18-character one is
    // refused.
    if (TamanhoBuffer >= 1) {
        if (m.size() > TamanhoBuffer) {
            m.truncate(TamanhoBuffer);
        } else if (m.size() < TamanhoBuffer) {
            restaura();
            return;
        }
    }
    // Fields are located in the text without line breaks, while the stability character below is
    // read from m, where line breaks still count.
    const QString semQuebras = semQuebrasDeLinha(m);

    int inicioPeso = PosicaoInicioPeso;
    // A changed weighing number (from 12 to 13, say) resets the weight to zero, stable, and ends
    // processing; an unchanged one moves the weight field past the indicator.
    if (FormaEnvioPeso == 1) {
        qint64 numero = vSeqPesagemAnterior;
        leIndicadorPesagem(semQuebras, numero);
        if (numero != vSeqPesagemAnterior) { // a new weighing began
            FPesoAnterior = FPeso;
            FPeso = Peso();
            FPesoEstavel = true;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = numero;
            return;
        }
        inicioPeso = PosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem;
    }

    if (ProtocoloCapturaPeso == 2) {
        if (violaProtocoloColchetes(semQuebras)) {
            restaura();
            return;
        }
        leValorColchetes(semQuebras);
        // Accepted only on the third equal value in a row.
        if (FPeso == FPesoAnteriorChecagem)
            ++QuantidadeChecagemPeso;
        else
            QuantidadeChecagemPeso = 0;
        FPesoAnteriorChecagem = FPeso;
        // Until then the weight goes back to the one before this message, which leValorColchetes
        // left in FPesoAnterior.
        if (QuantidadeChecagemPeso > 1) {
            FStringProcessada = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
            FStringProcessada = false;
        }
        return;
    }

    const Leitura campo = campoPeso(semQuebras, inicioPeso);
    if (!campo.valido) {
        // An unreadable weight field (a scale blanks or dashes it while moving) is no
        // reading: it keeps the last weight but never counts as a repeat of it.
        QuantidadeVezesPesoVerificado = 0;
        restaura();
        return;
    }
    if (campo.peso != FPesoAnterior)
        QuantidadeVezesPesoVerificado = 0;
    else
        ++QuantidadeVezesPesoVerificado;
    FPeso = campo.peso;

    // Checked in order: a numbered weighing is always stable; otherwise a matching stability
    // character makes the weight stable; otherwise, without the scale's stabilization, repeats
    // decide. With 3 required, readings 5, 5, 5, 5 after a different weight give counts 0, 1, 2,
    // 3, and only the fourth is stable. Then zero required repeats without stabilization forces
    // unstable, and Prt1 forces stable.
    bool estavel;
    if (FormaEnvioPeso == 1)
        estavel = true;
    else if (UtilizaEstabilizacaoBalanca == 1 && PosicaoCaracterEstabilizacao >= 1
             && copia(m, PosicaoCaracterEstabilizacao, 1) == CaracterPesoEstavel)
        estavel = true;
    else
        estavel = UtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= QuantidadeVerificacoesPeso;

    if (QuantidadeVerificacoesPeso == 0 && UtilizaEstabilizacaoBalanca == 0)
        estavel = false;
    if (UtilizaProtocoloPrt1)
        estavel = true;
    FPesoEstavel = estavel;
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = estavel;
    FStringProcessada = true;
}

QString TBalanca::geraStringLeitura(const QString &str)
{
    FStringSerial += str;
    // Waits for at least n characters (TamanhoBuffer, or 25 when that is unset). With start "#"
    // and n 5, "ab#12345xy" yields "12345" and leaves "xy", while "ab#12" only drops "ab" and
    // waits. Without a start character nothing is consumed.
    const int n = TamanhoBuffer > 0 ? TamanhoBuffer : 25;
    if (FStringSerial.size() < n)
        return {};
    QString mensagem;
    const int p = FStringSerial.indexOf(QChar(char16_t(CaracterInicioString)));
    if (p >= 0) {
        if (FStringSerial.size() - (p + 1) < n) {
            FStringSerial.remove(0, p);
        } else {
            mensagem = FStringSerial.mid(p + 1, n);
            FStringSerial.remove(0, p + 1 + n);
        }
    }
    // Keeps only the newest TamanhoMaximoStringSerial characters, which bounds the buffer when no
    // start character arrives.
    if (FStringSerial.size() > TamanhoMaximoStringSerial)
        FStringSerial = FStringSerial.right(TamanhoMaximoStringSerial);
    return mensagem;
}

} // namespace kavro
