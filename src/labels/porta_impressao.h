#pragma once

#include <QString>
#include <QStringList>

namespace kavro::labels {

// The workstation's printer port for stored graphics, kept between sessions in a small file
// of the user's configuration folder: one line "[PORTA] " + port.
class ArquivoPortaImpressao {
public:
    // kavro-pcp/porta_impressao.ini in the XDG configuration folder.
    static QString caminhoPadrao();
    // The names offered in the port box (a typed name is accepted too).
    static QStringList portasOferecidas();

    explicit ArquivoPortaImpressao(const QString &caminho = caminhoPadrao());

    bool existe() const;
    // The port of the first line from its eighth character on, trimmed; empty without a file.
    QString le() const;
    // Replaces the file with the chosen port. Only a port the module can print to is written:
    // an empty choice raises "A porta de impressão não foi selecionada!", a text that names no
    // port "Porta inválida! (<port>)".
    void grava(const QString &porta) const;

    const QString &caminho() const { return caminho_; }

private:
    QString caminho_;
};

// "&OK" of the port dialog. The workstation's port is changed only by an operator the station
// has verified (its caller says whether it did): otherwise raises "Somente um operador
// verificado pode alterar a porta de impressão!" and the file stays as it was. Then as grava.
void GravaPortaEscolhida(const ArquivoPortaImpressao &arquivo, const QString &porta, bool operadorVerificado);

} // namespace kavro::labels
