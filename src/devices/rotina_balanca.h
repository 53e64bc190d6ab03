#pragma once

#include "devices/peso.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace kavro {

struct TParametrizacaoPeriferico;

// The generic scale reader: turns the messages of a scale into the current weight and whether
// it is stable. A message is read from fixed positions (the weight field and a stability
// character), optionally after a weighing number, or as a bracketed value ("[12.345]",
// "[U12.345]" while moving). Stability comes from the stability character, from a number of
// identical consecutive readings, or, for the bracketed protocol, from three equal values in
// a row. No message ever raises: one that cannot be read keeps the last accepted weight and
// its stability and leaves StringProcessada false.
//
// Messages from a TCP scale are first reassembled by geraStringLeitura; those from a serial
// port arrive whole (start and end characters included), so positions differ by one between
// the two kinds of connection.
class TBalanca {
public:
    // Configuration, set from the station's device parameters.
    qint16 PosicaoCaracterEstabilizacao = 0; // from 1, in the message as received
    QString CaracterPesoEstavel;
    qint16 PosicaoInicioPeso = 0; // from 1, after line breaks are removed
    qint16 TamanhoPeso = 0;
    qint16 CasasDecimaisPeso = 0;
    qint16 UtilizaEstabilizacaoBalanca = 0; // 1 = use the stability character
    qint16 QuantidadeVerificacoesPeso = 0;  // identical readings needed otherwise
    bool UtilizaProtocoloPrt1 = false;      // every accepted weight is stable
    qint16 ProtocoloCapturaPeso = 0;        // 2 = bracketed protocol
    int CaracterInicioString = 0;           // start character of TCP messages
    qint16 TamanhoBuffer = 0;               // expected message length; 0 = no length rule
    qint16 FormaEnvioPeso = 0;              // 1 = the scale numbers its weighings
    qint16 PosicaoInicioIndicadorPesagem = 0;
    QDateTime UltimaLeituraBalanca;         // set by the screen when data arrives

    // The properties the station sets whenever it (re)configures its scale. The reader's
    // memory (last weight, counters, weighing number, TCP buffer) is kept.
    void configura(const TParametrizacaoPeriferico &parametros);

    // Feeds one complete message; then read Peso, PesoEstavel and StringProcessada.
    void processarString(const QString &stringBalanca);
    // Feeds a chunk received from a TCP scale; returns one complete message (without its
    // start character) when one is available, else an empty text.
    QString geraStringLeitura(const QString &str);

    Peso peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    int tamanhoStringSerial() const { return FStringSerial.size(); }

    // TCP bytes kept while waiting for a message; a stream without start characters is cut
    // to its last ones so it cannot grow without bound.
    static constexpr int TamanhoMaximoStringSerial = 200;

private:
    struct Leitura {
        Peso peso;
        bool valido = false;
    };
    Leitura campoPeso(const QString &semQuebras, int inicio) const;
    void leIndicadorPesagem(const QString &semQuebras, qint64 &numero);
    bool violaProtocoloColchetes(const QString &m) const;
    void leValorColchetes(const QString &semQuebras);
    void restaura();

    Peso FPesoAnterior;
    Peso FPesoAnteriorChecagem;
    Peso FPeso;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    QString FStringSerial;
    qint16 FTamanhoIndicadorPesagem = 0;
    int QuantidadeVezesPesoVerificado = 0;
    int QuantidadeChecagemPeso = 0;
    qint64 vSeqPesagemAnterior = 0;
};

} // namespace kavro
