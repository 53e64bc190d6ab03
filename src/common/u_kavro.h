#pragma once

// The shared database routines of the module: one round trip each, on the connection the
// caller passes. None keeps state, none commits except GravaLogAuditoria, and none catches a
// database error except where its comment says so.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kavro {

namespace db {
class Database;
class Query;
} // namespace db

class Dialogs;

QString UsuarioAtual(db::Database &db);
int CodigoUsuarioAtual(db::Database &db);
// The session's current company; null when none was set.
QVariant EmpresaAtual(db::Database &db);
QDateTime DataServidor(db::Database &db);
// "<Todas>" for a code of 0 or less, without asking the database.
QString NomeEmpresa(db::Database &db, double codigo);
// The current company's logo as stored (an image file's bytes); empty when there is none or
// anything fails.
QByteArray LogotipoEmpresa(db::Database &db);

// One column (or one of the known expressions) of the configuration row; null when the table
// is empty. Only the configuration columns the module knows are accepted.
QVariant LeConfiguracao(db::Database &db, const QString &coluna);

// SELECT campo FROM tabela WHERE chave = valor [AND (filtro)]: the first column of the first row,
// null when there is none. tabela, campo and chave are names (quoted here); filtro is a
// condition written in the module's code, never a text from outside.
QVariant BuscaValor(db::Database &db, const QString &tabela, const QString &campo, const QString &chave,
                    const QVariant &valor, const QString &filtro = {});

struct ParametroRegistro {
    QString nome;
    unsigned int tipo = 0; // the column's type oid
    QString valor;         // the value's text form, empty for null
};
// The same lookup, giving every column of the first row; nothing when there is no row.
std::optional<QList<ParametroRegistro>> BuscaRegistro(db::Database &db, const QString &tabela,
                                                      const QString &campo, const QString &chave,
                                                      const QVariant &valor, const QString &filtro = {});

// The next value of a sequence named by the module. Any failure reads
// "Sequence <name> não existe!".
double ProximoSequencial(db::Database &db, const QString &sequencia);

// The process-wide flag that list screens set when they are created; the audit log writes only
// once one has been.
void MarcaEntryGridCriado();
bool EntryGridCriado();
void DefineEntryGridCriado(bool criado); // for tests

// Writes one audit row when the configuration turns the audit on (value 0), the user is not
// the schema owner KAVRO, and a list screen exists. Commits the session's open transaction;
// a failing insert is swallowed and does not abort the caller's work.
void GravaLogAuditoria(db::Database &db, const QString &observacao, const QString &action, const QString &form);

void LimpaClausulaIn(db::Database &db, int chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other kind of value raises
// "Tipo de dado inválido!" and inserts nothing.
void InsereClausulaIn(db::Database &db, int chave, const QVariant &valor);

enum class ColunaClausulaIn { Numero, Data, Caracter, Invalida };
ColunaClausulaIn colunaClausulaIn(const QVariant &valor);

QString SubstituiTexto(const QString &texto, const QString &de, const QString &para);
void SubstituiSQL(db::Query &query, const QString &de, const QString &para);
// Switches the optional blocks of SQL text marked "/*X(I)*/ ... /*X(F)*/" off (into the comment
// "/*X(R) ... X(R)*/", with every ":" doubled) or back on.
QString FiltraSQL(const QString &sql, const QStringList &marcadores, bool ativa);
void FiltraSQL(db::Query &query, const QStringList &marcadores, bool ativa);

// The name under which this workstation is registered.
QString NomeEstacao();
// The rule behind NomeEstacao: the terminal-session client name when it is a real name, else
// the computer name; upper case.
QString escolheNomeEstacao(const QString &clientName, const QString &nomeComputador);
// The computer's short name: the first label of the host name, at most 15 characters.
QString nomeComputador();

QString ValorAposIgual(const QString &texto);
QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);
// Hexadecimal digits (two per byte) read as UTF-16 little-endian text.
QString HexParaTexto(const QByteArray &hex);

double LayoutExportacaoAtivo(db::Database &db, double idLayoutExp);
void RegistraUsoLayout(db::Database &db, double idLayoutExp);

enum class TRecursoIntegracaoProtheus {
    riGRUPO,
    riFAMILIA,
    riPRODUTO,
    riRECEBIMENTOANIMAIS,
    riACERTOPECUARISTA,
    riABATE,
    riQUARTEIO,
    riDESOSSA,
    riRECLASSIFICACAO,
    riREPROCESSO,
    riINVENTARIO,
    riROMANEIOEXPEDICAO,
    riDEVOLUCAOFISICA,
    riRECEPCAOPRODUTO,
};
// The resource's name in the integration console: its identifier without "ri".
QString nomeRecursoProtheus(TRecursoIntegracaoProtheus recurso);
// 0 -> "I", 1 -> "U", 2 -> "D".
QString letraOperacaoProtheus(int operacao);

bool IntegracaoProtheusAtiva(db::Database &db);
bool RecursoIntegracaoExiste(db::Database &db, const QString &nomeApi, const QString &nomeRecurso);
// Runs the procedure registered for the resource with the key, the operation letter and, for
// RECLASSIFICACAO, the extra text. Reports failures to the user and returns false; never throws.
bool ExecutaRecursoProtheus(db::Database &db, Dialogs &dialogs, TRecursoIntegracaoProtheus recurso,
                            const QString &chave, int operacao, const QString &extra = {});

} // namespace kavro
