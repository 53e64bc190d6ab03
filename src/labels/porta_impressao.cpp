/*
 * Keeps the workstation's printer port in a one-line file. grava validates the choice with
 * PortaImpressora::resolve and writes it through QSaveFile. le reads it back, and existe says
 * whether there is a file. GravaPortaEscolhida puts the operator check in front of grava.
 */
#include "labels/porta_impressao.h"

#include "common/erro.h"
#include "labels/porta_impressora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kavro::labels {

QString ArquivoPortaImpressao::caminhoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kavro-pcp/porta_impressao.ini");
}

QStringList ArquivoPortaImpressao::portasOferecidas()
{
    return {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
            QStringLiteral("LPT2"), QStringLiteral("LPT3"),  QStringLiteral("LPT4"),    QStringLiteral("COM1"),
            QStringLiteral("COM2"), QStringLiteral("COM3"),  QStringLiteral("COM4")};
}

ArquivoPortaImpressao::ArquivoPortaImpressao(const QString &caminho) : caminho_(caminho) {}

bool ArquivoPortaImpressao::existe() const { return QFileInfo::exists(caminho_); }

QString ArquivoPortaImpressao::le() const
{
    QFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString linha = QString::fromUtf8(arquivo.readLine());
    // mid(7) drops the seven characters of "[PORTA]", and trimmed removes the space after it and
    // the line end. "[PORTA] LPT1\n" gives "LPT1".
    return linha.mid(7).trimmed();
}

void ArquivoPortaImpressao::grava(const QString &porta) const
{
    const QString escolhida = porta.trimmed();
    if (escolhida.isEmpty())
        throw Erro(QStringLiteral("A porta de impressão não foi selecionada!"));
    // Uses the same resolve that sending uses: "abc:1" is taken as TCP, while "/tmp/x" names no
    // port and is refused.
    if (!PortaImpressora::resolve(escolhida))
        throw Erro(QStringLiteral("Porta inválida! (%1)").arg(porta));
    // Creates the folder on first save. QSaveFile replaces the old file only at commit, so a
    // failed write keeps the previous port.
    QDir().mkpath(QFileInfo(caminho_).absolutePath());
    QSaveFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Erro(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho_, arquivo.errorString()));
    arquivo.write((QStringLiteral("[PORTA] ") + escolhida + QLatin1Char('\n')).toUtf8());
    if (!arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho_, arquivo.errorString()));
}

void GravaPortaEscolhida(const ArquivoPortaImpressao &arquivo, const QString &porta, bool operadorVerificado)
{
    // Checked before grava, so an unverified operator never touches the file.
    if (!operadorVerificado)
        throw Erro(QStringLiteral("Somente um operador verificado pode alterar a porta de impressão!"));
    arquivo.grava(porta);
}

} // namespace kavro::labels
