#pragma once

// Template label layouts: a layout's statement run with the label's named parameters, its ZPL
// template for the printer's resolution filled once per row, each document sent to the port.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavro::db {
class Database;
}

namespace kavro::labels {

// How a parameter is bound (the field data-type codes the layouts use).
enum TipoDados : int {
    tdTexto = 1,
    tdInteiro = 3,
    tdNumero = 6,
    tdData = 9,
    tdDataHora = 11,
};

struct TParametrosEtiqueta {
    QString nome;      // as the statement spells it; compared ignoring case
    QVariant valor;    // null, number, text or date-time
    int tipoDados = tdTexto;
};
using PParametrosEtiqueta = TParametrosEtiqueta *;

// The value as the statement receives it for the record's type code; nothing when the value
// cannot be read as that type (or the code is unknown). A null value binds as null.
std::optional<QVariant> valorParaBind(const TParametrosEtiqueta &parametro);

// The type code a station binds a label parameter name with (ID_LOTE_ENTRADA, PESO,
// DATA_VALIDADE...); text for a name the stations do not know.
int TipoDadosParametroEtiqueta(const QString &nome);

// Delivers one filled document; throws kavro::Erro when it was not printed.
using EnvioDocumento = std::function<void(const QString &documento)>;

// The label parameters of one print, in order. Owns its records; names need not be unique.
class TParametrosEtiquetaList {
public:
    int Add(std::unique_ptr<TParametrosEtiqueta> parametro);
    int Add(const QString &nome, const QVariant &valor, int tipoDados);
    PParametrosEtiqueta Get(int indice) const;
    // The first record whose name equals the given one ignoring case; nullptr when none.
    PParametrosEtiqueta GetParam(const QString &nome) const;
    int Count() const { return int(itens_.size()); }

    // Runs the template layout idLayout and sends one document per row of its statement (or
    // of sqlFixa, when not blank) to the port; resolucao ("1", "2", "3") replaces the station's
    // when not blank. Returns true after every row was sent; throws kavro::Erro with the
    // user's message otherwise (database errors pass as db::DbError).
    // Runs on the connection given: the label worker passes its own.
    bool ImprimeLayoutZPL(db::Database &db, const QString &porta, const QString &sqlFixa, const QString &resolucao,
                          double idLayout);
    // The same, handing each document to envio instead of a port (test prints, previews).
    bool ImprimeLayoutZPL(db::Database &db, const EnvioDocumento &envio, const QString &sqlFixa,
                          const QString &resolucao, double idLayout);
    // Documents sent by the last ImprimeLayoutZPL, so a caller that got an error knows
    // whether nothing or only part of the labels were printed.
    int DocumentosEnviados() const { return documentosEnviados_; }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
    int documentosEnviados_ = 0;
};

// The station's printer resolution code: "1" (203 dpi), "2" (300 dpi) or "3" (600 dpi), as
// the station's parameters give it; "1" when the station has none.
QString ResolucaoImpressoraEstacao(db::Database &db, const QVariant &empresa, const QString &estacao);

// Fills a template with one row: for each column in order, "<<NAME>>" and then
// "<<UNICODE NAME>>" are replaced (ignoring case) wherever they occur, but only when the
// template holds them with the name's exact case; the UNICODE form decodes the value's
// hexadecimal UTF-16LE text. A replaced value is itself subject to later columns.
QString PreencheModeloZPL(const QString &modelo, const QStringList &colunas, const QStringList &valores);

// A column name as layouts spell it: an all-lower-case name (PostgreSQL folds unquoted
// aliases) becomes upper case, as the layouts were written for upper-case aliases.
QString NomeColunaLayout(const QString &nome);

// A document of blanks only, which is never sent.
bool DocumentoEmBranco(const QString &documento);
// The bytes a port gets for one document: its UTF-8 and a final CR LF.
QByteArray BytesParaPorta(const QString &documento);

// Sends one document (BytesParaPorta) to a port; a blank document is not sent.
// Throws kavro::Erro "Problemas ao abrir conexão com a porta <port> da impressora !" when the
// port is unknown or the printer did not take the whole document.
void EnviaImpressora(const QString &documento, const QString &porta);

// Sends one document as a raw job to the first CUPS printer whose name contains the fragment
// (ignoring case), else to the default printer. Never throws: returns whether the job was
// queued.
bool EnviaSpoolRaw(const QString &fragmento, const QString &documento);

} // namespace kavro::labels
