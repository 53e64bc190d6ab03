/*
 * Parses scripts of readings and builds the bytes of each frame format from a reading. leRoteiro
 * removes # comments, splits the text into items with an optional xN count, and hands each item to
 * leLeitura. quadro picks the stability character and builds a fixed, numbered or bracketed frame.
 * The weight text comes from numero, and campoPeso adds a sign slot. Each builder returns nullopt
 * when the weight does not fit its width, and the caller skips that frame.
 */
#include "quadros.h"

#include <QRegularExpression>

namespace kavro::sim {

namespace {

// The number with the given decimals, zero-padded to width characters (the sign included).
std::optional<QByteArray> numero(const Peso &peso, int decimais, int largura)
{
    // Drops the digits beyond the wanted decimals, truncating toward zero; with 1 decimal, 12345
    // becomes 123.
    qint64 unidades = peso.gramas();
    for (int i = decimais; i < 3; ++i)
        unidades /= 10;
    const qint64 absoluto = unidades < 0 ? -unidades : unidades;
    QString texto = QString::number(absoluto);
    if (decimais > 0) {
        // Pads so there is at least one digit before the point: 5 with 3 decimals becomes "0005"
        // and then "0.005".
        texto = texto.rightJustified(decimais + 1, QLatin1Char('0'));
        texto.insert(texto.size() - decimais, QLatin1Char('.'));
    }
    // A minus sign takes one position of the width.
    const int larguraNumero = unidades < 0 ? largura - 1 : largura;
    // A weight that is too wide makes the whole frame fail; 1000000 with 3 decimals gives
    // "1000.000", 8 characters, which is over a width of 6.
    if (texto.size() > larguraNumero)
        return std::nullopt;
    // Example: 12345 with 3 decimals gives "12.345", and a width of 7 gives "012.345"; -1500 with
    // width 7 gives "-01.500".
    texto = texto.rightJustified(larguraNumero, QLatin1Char('0'));
    if (unidades < 0)
        texto.prepend(QLatin1Char('-'));
    return texto.toLatin1();
}

std::optional<QByteArray> campoPeso(const Peso &peso, int decimais)
{
    // The field is always 7 characters: a negative weight keeps its sign in the field, and a
    // positive one gets a leading blank, as in " 12.345".
    if (peso.gramas() < 0)
        return numero(peso, decimais, 7);
    const auto n = numero(peso, decimais, 6);
    if (!n)
        return std::nullopt;
    return QByteArray(" ") + *n;
}

} // namespace

std::optional<Leitura> leLeitura(const QString &item)
{
    QString t = item.trimmed();
    Leitura l;
    // A trailing u or U marks a moving reading and is removed before the weight is parsed.
    if (t.endsWith(QLatin1Char('u'), Qt::CaseInsensitive)) {
        l.estavel = false;
        t.chop(1);
    }
    const auto peso = Peso::deTexto(t);
    // A lone "u" leaves t empty and is rejected.
    if (!peso || t.isEmpty())
        return std::nullopt;
    l.peso = *peso;
    return l;
}

std::optional<QList<Passo>> leRoteiro(const QString &texto, QString *erro)
{
    QString semComentarios;
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        semComentarios += linha.section(QLatin1Char('#'), 0, 0) + QLatin1Char(' ');
    static const QRegularExpression separadores(QStringLiteral("[,\\s]+"));
    // The lazy group with the anchored count splits "12.345ux3" into "12.345u" and 3.
    static const QRegularExpression repeticao(QStringLiteral("^(.*?)x([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    QList<Passo> passos;
    for (const QString &item : semComentarios.split(separadores, Qt::SkipEmptyParts)) {
        Passo p;
        QString leitura = item;
        if (const auto m = repeticao.match(item); m.hasMatch()) {
            leitura = m.captured(1);
            p.vezes = m.captured(2).toInt();
        }
        const auto l = leLeitura(leitura);
        // An item that is not a reading, or a count of 0 such as "5x0", rejects the whole script.
        if (!l || p.vezes < 1) {
            if (erro)
                *erro = QStringLiteral("not a reading: \"%1\" (write WEIGHT, WEIGHTu or WEIGHTxN, e.g. 12.345ux3)").arg(item);
            return std::nullopt;
        }
        p.leitura = *l;
        passos << p;
    }
    if (passos.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("the weight sequence is empty");
        return std::nullopt;
    }
    return passos;
}

std::optional<Formato> formatoDoNome(const QString &nome)
{
    if (nome == QLatin1String("fixed"))
        return Formato::Fixo;
    if (nome == QLatin1String("numbered"))
        return Formato::Numerado;
    if (nome == QLatin1String("bracketed"))
        return Formato::Colchetes;
    return std::nullopt;
}

std::optional<QByteArray> quadro(const OpcoesQuadro &o, const Leitura &l, int numeroPesagem)
{
    // Every format uses the reading's stability, but the bracketed one shows it as a "U" rather
    // than as this character.
    const char estabilidade = l.estavel ? o.estavel : o.oscilando;
    switch (o.formato) {
    case Formato::Fixo: {
        const auto campo = campoPeso(l.peso, o.decimais);
        if (!campo)
            return std::nullopt;
        // Example: STX " 12.345" blank "E" ETX CR LF, which is 13 bytes.
        return "\x02" + *campo + ' ' + estabilidade + "\x03\r\n";
    }
    case Formato::Numerado: {
        const auto campo = campoPeso(l.peso, o.decimais);
        if (!campo)
            return std::nullopt;
        // The weighing number wraps at four digits, so 12345 is sent as "2345".
        const QByteArray n = QByteArray::number(numeroPesagem % 10000).rightJustified(4, '0');
        return "\x02" + n + ' ' + *campo + ' ' + estabilidade + "\x03\r\n";
    }
    case Formato::Colchetes: {
        const auto n = numero(l.peso, o.decimais, 7);
        if (!n)
            return std::nullopt;
        // Example: "[012.345]" for a stable reading and "[U012.345]" for a moving one.
        return QByteArray("[") + (l.estavel ? "" : "U") + *n + "]\r\n";
    }
    }
    return std::nullopt;
}

} // namespace kavro::sim
