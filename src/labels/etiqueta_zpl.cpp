/*
 * Prints template (ZPL) label layouts. ImprimeLayoutZPL picks the layout's statement and the ZPL
 * template for the printer's resolution. It binds each named parameter from the list through
 * valorParaBind and runs the statement. For each row it fills the template with PreencheModeloZPL
 * and hands the document to a sender. The port variant sends through EnviaImpressora, which
 * resolves the port and writes bytes or queues a raw spool job. documentosEnviados_ is reset at
 * each print's start and counts non-blank documents delivered, so it still holds after an
 * exception stops the loop.
 */
#include "labels/etiqueta_zpl.h"

#include "common/erro.h"
#include "common/u_kavro.h"
#include "db/query.h"
#include "db/sql_parameters.h"
#include "db/values.h"
#include "labels/porta_impressora.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace kavro::labels {

using db::Query;

namespace {

// Accepts a date-time, a date (taken at the start of that day) or text tried against the formats
// in order, first valid wins. Text with hours and minutes but no seconds fails the first format
// and matches the second. Any other type gives nothing.
std::optional<QDateTime> leDataHora(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return valor.toDateTime();
    case QMetaType::QDate:
        return valor.toDate().startOfDay();
    case QMetaType::QString: {
        const QString texto = valor.toString().trimmed();
        for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss",
                                    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(texto, QString::fromLatin1(formato));
            if (dt.isValid())
                return dt;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Text is trimmed and a decimal comma becomes a point, so " 1,5 " reads as 1.5. "1.234,5" becomes
// "1.234.5" and fails. Date and date-time values are refused even when QVariant could convert
// them.
std::optional<double> leNumero(const QVariant &valor)
{
    bool ok = false;
    double numero = 0;
    if (valor.typeId() == QMetaType::QString) {
        QString texto = valor.toString().trimmed();
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
        numero = texto.toDouble(&ok);
    } else if (valor.canConvert<double>() && valor.typeId() != QMetaType::QDateTime && valor.typeId() != QMetaType::QDate) {
        numero = valor.toDouble(&ok);
    }
    return ok ? std::optional<double>(numero) : std::nullopt;
}

// Used only in the error message; any code other than "2" or "3" is named 203 dpi.
const char *nomeResolucao(const QString &codigo)
{
    if (codigo == QLatin1String("2"))
        return "300 dpi";
    if (codigo == QLatin1String("3"))
        return "600 dpi";
    return "203 dpi";
}

// Prints the id with no decimals, rounding a fractional part: 12.0 gives "12", 12.6 gives "13".
QString textoId(double id) { return QString::number(id, 'f', 0); }

} // namespace

std::optional<QVariant> valorParaBind(const TParametrosEtiqueta &parametro)
{
    const QVariant &valor = parametro.valor;
    // An invalid QVariant and a typed null both count as null and bind as an invalid QVariant for
    // every known code. An unknown code gives nothing even for null.
    const bool nulo = !valor.isValid() || valor.isNull();
    switch (parametro.tipoDados) {
    case tdTexto:
        return nulo ? QVariant() : QVariant(db::textoDoValor(valor));
    case tdInteiro: {
        if (nulo)
            return QVariant();
        const auto numero = leNumero(valor);
        // The value must be whole and within ±2147483647: 7.0 binds as 7, while 7.5 or 3e9 give
        // nothing.
        if (!numero || *numero != std::floor(*numero) || std::fabs(*numero) > 2147483647.0)
            return std::nullopt;
        return QVariant(int(*numero));
    }
    case tdNumero: {
        if (nulo)
            return QVariant();
        const auto numero = leNumero(valor);
        return numero ? std::optional<QVariant>(QVariant(*numero)) : std::nullopt;
    }
    case tdData:
    case tdDataHora: {
        if (nulo)
            return QVariant();
        const auto dt = leDataHora(valor);
        if (!dt)
            return std::nullopt;
        // tdData keeps only the date part, dropping any time read from the value.
        return parametro.tipoDados == tdData ? QVariant(dt->date()) : QVariant(*dt);
    }
    default:
        return std::nullopt;
    }
}

int TipoDadosParametroEtiqueta(const QString &nome)
{
    // The table is built once; lookup uses the upper-cased name, so "peso" and "Peso" both give
    // tdNumero, and unknown names give tdTexto.
    static const QHash<QString, int> tipos = {
        {QStringLiteral("ID_LOTE_ENTRADA"), tdNumero},   {QStringLiteral("NUMERO_CAIXA"), tdTexto},
        {QStringLiteral("ID_IDIOMA"), tdNumero},         {QStringLiteral("MAQUINA"), tdTexto},
        {QStringLiteral("DATA_IMPRESSA"), tdDataHora},   {QStringLiteral("DATA_PRODUCAO"), tdDataHora},
        {QStringLiteral("DATA"), tdDataHora},            {QStringLiteral("PESO"), tdNumero},
        {QStringLiteral("NUMERO_LOTE"), tdNumero},       {QStringLiteral("DATA_VALIDADE"), tdDataHora},
        {QStringLiteral("QUANTIDADE"), tdNumero},        {QStringLiteral("CODIGO_PRODUTO"), tdTexto},
        {QStringLiteral("TARA_CAIXA"), tdNumero},        {QStringLiteral("TARA_EMBALAGEM"), tdNumero},
        {QStringLiteral("PESO_BRUTO"), tdNumero},        {QStringLiteral("PESO_LIQUIDO"), tdNumero},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), tdNumero}, {QStringLiteral("CODIGO_EMPRESA"), tdNumero},
        {QStringLiteral("EMPRESA"), tdNumero},           {QStringLiteral("CLIENTE"), tdNumero},
        {QStringLiteral("CODIGO_FABRICA"), tdTexto},     {QStringLiteral("PRODUTO_SIMILAR"), tdTexto},
        {QStringLiteral("SEQUENCIAL_PRODUTO_SIMILAR"), tdNumero}, {QStringLiteral("ID_CARCACA_PESAGEM"), tdNumero},
        {QStringLiteral("CRACHA"), tdTexto},             {QStringLiteral("DATA_ABATE"), tdDataHora},
        {QStringLiteral("EMPRESA_CONECTADA"), tdNumero}, {QStringLiteral("ID_PALLET"), tdNumero},
        {QStringLiteral("ID_GANCHEIRA"), tdNumero},      {QStringLiteral("BANDA"), tdInteiro},
        {QStringLiteral("RASTREABILIDADE"), tdTexto},    {QStringLiteral("ID_TABELA_PCP"), tdNumero},
        {QStringLiteral("ID_ITEM_TABELA_PCP"), tdNumero},
    };
    return tipos.value(nome.toUpper(), tdTexto);
}

int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> parametro)
{
    itens_.push_back(std::move(parametro));
    // Returns the new record's index, counted from 0.
    return int(itens_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString &nome, const QVariant &valor, int tipoDados)
{
    return Add(std::make_unique<TParametrosEtiqueta>(TParametrosEtiqueta{nome, valor, tipoDados}));
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int indice) const
{
    // Out-of-range indices, negatives included, give nullptr; the record stays owned by the list.
    return indice >= 0 && indice < Count() ? itens_[size_t(indice)].get() : nullptr;
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &nome) const
{
    // Linear search on upper-cased names, so among duplicate names the first added wins.
    const QString procurado = nome.toUpper();
    for (const auto &p : itens_)
        if (p->nome.toUpper() == procurado)
            return p.get();
    return nullptr;
}

QString ResolucaoImpressoraEstacao(db::Database &db, const QVariant &empresa, const QString &estacao)
{
    Query q(db);
    q.add(QStringLiteral("SELECT resolucao_impressora_zebra FROM kavro_pcp.parametro_balanca"));
    q.add(QStringLiteral(" WHERE codigo_empresa = :empresa AND estacao = :estacao"));
    // The ordering makes the same row supply the code each time when the station has several rows.
    q.add(QStringLiteral(" ORDER BY id_parametro_balanca"));
    q.bind(QStringLiteral("empresa"), empresa);
    q.bind(QStringLiteral("estacao"), estacao);
    const QString codigo = q.exec().scalar().toString().trimmed();
    // A station row without a resolution prints as a station without a row.
    return codigo.isEmpty() ? QStringLiteral("1") : codigo;
}

QString NomeColunaLayout(const QString &nome)
{
    // Only an all-lower-case name changes: "peso" becomes "PESO", while "Peso" or "PESO" stay as
    // they are.
    return nome == nome.toLower() ? nome.toUpper() : nome;
}

QString PreencheModeloZPL(const QString &modelo, const QStringList &colunas, const QStringList &valores)
{
    QString documento = modelo;
    // valores must have at least as many entries as colunas, since each column index is used on
    // both lists.
    for (int c = 0; c < colunas.size(); ++c) {
        const QString marcador = QStringLiteral("<<") + colunas[c] + QStringLiteral(">>");
        // For column PESO, a template holding both "<<PESO>>" and "<<peso>>" gets both replaced.
        // One holding only "<<peso>>" is left untouched.
        if (documento.contains(marcador, Qt::CaseSensitive))
            documento.replace(marcador, valores[c], Qt::CaseInsensitive);
        const QString marcadorUnicode = QStringLiteral("<<UNICODE ") + colunas[c] + QStringLiteral(">>");
        if (documento.contains(marcadorUnicode, Qt::CaseSensitive))
            documento.replace(marcadorUnicode, HexParaTexto(valores[c].toLatin1()), Qt::CaseInsensitive);
    }
    return documento;
}

bool TParametrosEtiquetaList::ImprimeLayoutZPL(db::Database &db, const QString &porta, const QString &sqlFixa,
                                               const QString &resolucao, double idLayout)
{
    return ImprimeLayoutZPL(
        db, [&porta](const QString &documento) { EnviaImpressora(documento, porta); }, sqlFixa, resolucao, idLayout);
}

bool TParametrosEtiquetaList::ImprimeLayoutZPL(db::Database &db, const EnvioDocumento &envio, const QString &sqlFixa,
                                               const QString &resolucaoInformada, double idLayout)
{
    // The count is reset before anything can throw, so a failed layout lookup reports 0 documents.
    documentosEnviados_ = 0;
    const QString id = textoId(idLayout);
    // A blank resolution argument falls back to the station's code for the current company and
    // station name; a non-blank one is used trimmed.
    const QString resolucao = resolucaoInformada.trimmed().isEmpty()
        ? ResolucaoImpressoraEstacao(db, EmpresaAtual(db), NomeEstacao())
        : resolucaoInformada.trimmed();

    Query layout(db);
    layout.add(QStringLiteral("SELECT sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi"));
    layout.add(QStringLiteral("  FROM kavro_ven.layout_exp WHERE id_layout_exp = :id_layout_exp AND novo_layout = 1"));
    layout.bind(QStringLiteral("id_layout_exp"), idLayout);
    const db::Result linha = layout.exec();
    // No row means the id does not exist or the layout is not marked novo_layout = 1.
    if (linha.isEmpty())
        throw Erro(QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    const QString sqlLayout = linha.value(0, 0).toString();
    if (sqlLayout.trimmed().isEmpty())
        throw Erro(QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
    // Column 0 holds the SQL; codes "1", "2" and "3" select the templates in columns 1, 2 and 3.
    int colunaModelo = 0;
    if (resolucao == QLatin1String("1"))
        colunaModelo = 1;
    else if (resolucao == QLatin1String("2"))
        colunaModelo = 2;
    else if (resolucao == QLatin1String("3"))
        colunaModelo = 3;
    else // an unknown code would print nothing and still report the label printed
        throw Erro(QStringLiteral("A resolução da impressora (%1) não é 1 (203 dpi), 2 (300 dpi) nem 3 (600 dpi). "
                                  "Por favor verifique o parâmetro da estação.").arg(resolucao));
    const QString modelo = linha.value(0, colunaModelo).toString();
    if (modelo.trimmed().isEmpty())
        throw Erro(QStringLiteral("O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                       .arg(QLatin1String(nomeResolucao(resolucao)), id));

    // A non-blank sqlFixa replaces the layout's statement, but the template still comes from this
    // layout.
    const QString comando = sqlFixa.trimmed().isEmpty() ? sqlLayout : sqlFixa;
    const QStringList nomes = db::traduzParametros(comando).escritos;
    // Every parameter name in the statement must exist in the list before any binding, so a
    // missing one fails before the query runs.
    for (const QString &nome : nomes)
        if (!GetParam(nome))
            throw Erro(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na "
                                      "Rotina de Impressão").arg(nome, id));
    Query dados(db, comando);
    for (const QString &nome : nomes) {
        // GetParam cannot return null here, because the previous loop checked every name.
        const TParametrosEtiqueta &parametro = *GetParam(nome);
        const auto valor = valorParaBind(parametro);
        // A value that does not fit its code aborts the whole print, reporting the name, the value
        // as text and the code, such as PESO "abc" with code 6.
        if (!valor)
            throw Erro(QStringLiteral("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                           .arg(nome, db::textoDoValor(parametro.valor), QString::number(parametro.tipoDados)));
        dados.bind(nome, *valor);
    }

    const db::Result linhas = dados.exec();
    QStringList colunas;
    for (int c = 0; c < linhas.columnCount(); ++c)
        colunas << NomeColunaLayout(linhas.columnName(c));
    for (int r = 0; r < linhas.rowCount(); ++r) {
        QStringList valores;
        for (int c = 0; c < linhas.columnCount(); ++c)
            valores << db::textoDoValor(linhas.value(r, c));
        const QString documento = PreencheModeloZPL(modelo, colunas, valores);
        // If envio throws, documents already sent stay counted and the current one is not.
        envio(documento);
        // A blank document is still handed to envio but is not counted; EnviaImpressora itself
        // skips blank ones.
        if (!DocumentoEmBranco(documento))
            ++documentosEnviados_;
        // Usage is recorded once per row, blank or not, after the document was delivered.
        RegistraUsoLayout(db, idLayout);
    }
    // A statement that returns no rows also gives true, with no document sent.
    return true;
}

bool DocumentoEmBranco(const QString &documento) { return documento.trimmed().isEmpty(); }

// UTF-8 text followed by CR LF.
QByteArray BytesParaPorta(const QString &documento) { return documento.toUtf8() + "\r\n"; }

void EnviaImpressora(const QString &documento, const QString &porta)
{
    if (DocumentoEmBranco(documento))
        return;
    const auto destino = PortaImpressora::resolve(porta);
    // The same error is thrown for an unknown port, a failed spool job and a FalhaPorta from the
    // port write, so the message does not tell them apart.
    const Erro falha(QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    if (!destino)
        throw falha;
    // Spool ports bypass BytesParaPorta and get the document without the trailing CR LF.
    if (destino->tipo == PortaImpressora::Tipo::SpoolRaw) {
        if (!EnviaSpoolRaw(destino->alvo, documento))
            throw falha;
        return;
    }
    try {
        enviaParaPorta(*destino, BytesParaPorta(documento));
    } catch (const FalhaPorta &) {
        throw falha;
    }
}

bool EnviaSpoolRaw(const QString &fragmento, const QString &documento)
{
    PortaImpressora spool;
    spool.tipo = PortaImpressora::Tipo::SpoolRaw;
    spool.alvo = fragmento;
    try {
        // The port failure is absorbed here and reported only through the return value.
        enviaParaPorta(spool, documento.toUtf8());
        return true;
    } catch (const FalhaPorta &) {
        return false;
    }
}

} // namespace kavro::labels
