/*
 * Database helpers of the module. They cover session and company lookups, a whitelisted
 * configuration read, row lookups with quoted identifiers, sequence values, audit logging, the
 * clausula_in work table, SQL text rewriting, station naming, small conversions, and calls of
 * registered integration routines. Helpers that must not disturb the caller's transaction wrap
 * their work in a Savepoint released only on success, and turn failures into a default value or an
 * Erro. An atomic flag records whether the entry grid was created, and audit logging depends on
 * it.
 */
#include "common/u_kavro.h"

#include "common/dialogs.h"
#include "common/erro.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/values.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <libpq-fe.h>

namespace kavro {

using db::Database;
using db::Query;

QString UsuarioAtual(Database &db)
{
    // Upper-cases the session user so it can be compared with "KAVRO" in GravaLogAuditoria.
    return Query(db, QStringLiteral("select upper(session_user) \"USER\" from dual")).exec().scalar().toString();
}

int CodigoUsuarioAtual(Database &db)
{
    // The role's oid, cast to integer, serves as the numeric user code.
    return Query(db, QStringLiteral("select oid::integer \"CODIGO_USER\" from pg_roles where rolname = session_user"))
        .exec()
        .scalar()
        .toInt();
}

QVariant EmpresaAtual(Database &db)
{
    return Query(db, QStringLiteral("select kavro.pkg_kavro__get_empresa() empresa from dual")).exec().scalar();
}

QDateTime DataServidor(Database &db)
{
    // LOCALTIMESTAMP(0) drops fractional seconds and uses the server session's time zone, not the
    // client clock.
    return Query(db, QStringLiteral("SELECT LOCALTIMESTAMP(0) \"Data\" FROM DUAL")).exec().scalar().toDateTime();
}

QString NomeEmpresa(Database &db, double codigo)
{
    // A zero or negative code means all companies and skips the query.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    Query q(db, QStringLiteral("select razao_social nome from kavro_fis.empresa WHERE codigo_empresa = :empresa"));
    q.bind(QStringLiteral("empresa"), codigo);
    // The company name is upper-cased for display.
    return q.exec().scalar().toString().toUpper();
}

QByteArray LogotipoEmpresa(Database &db)
{
    // Any error gives empty bytes, which the report header treats as no logo. The savepoint keeps
    // a failed query from affecting the caller's transaction.
    try {
        db::Savepoint savepoint(db);
        Query q(db, QStringLiteral("select logotipo from kavro_fis.empresa "
                                   "where codigo_empresa = kavro.pkg_kavro__get_empresa()"));
        const QByteArray logo = q.exec().scalar().toByteArray();
        savepoint.release();
        return logo;
    } catch (const std::exception &) {
        return QByteArray();
    }
}

namespace {

// The configuration columns and expressions the module reads, as SQL of its own.
const QStringList &colunasConfiguracao()
{
    // LeConfiguracao pastes into its SQL only an entry of this list, so the column text never
    // comes from free input. One entry is an expression, matched after spaces are removed.
    static const QStringList colunas = {
        QStringLiteral("ativa_log_auditoria"),
        QStringLiteral("arquivo_balanca"),
        QStringLiteral("utiliza_rendimento"),
        QStringLiteral("nvl(utiliza_rendimento,0)"),
        QStringLiteral("permite_data_abate_impres_etq"),
        QStringLiteral("utiliza_wf_producao"),
        QStringLiteral("versao_controle_estoque"),
        QStringLiteral("ativa_cad_produto_suprimento"),
        QStringLiteral("estoque_on_line"),
        QStringLiteral("gerar_consumo_teorico"),
        QStringLiteral("pcp_centralizado"),
    };
    return colunas;
}

// A schema-qualified or plain name, each part checked and quoted in lower case (the suite's
// objects are created without quotes).
QString nomeQuotado(Database &db, const QString &nome)
{
    // Each dotted part must start with a letter or underscore and hold only letters, digits, _ and
    // $. Anything else throws Erro, including an empty part from "a..b" or a leading dot.
    static const QRegularExpression parte(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    QStringList quotadas;
    for (const QString &p : nome.trimmed().split(QLatin1Char('.'))) {
        if (!parte.match(p).hasMatch())
            throw Erro(QStringLiteral("Nome inválido: %1").arg(nome));
        // The name is lower-cased because unquoted names fold to lower case, so "Empresa" becomes
        // "empresa" and matches a table created without quotes. PQescapeIdentifier adds double
        // quotes and doubles any embedded ones; a null return is thrown as the connection's error.
        const QByteArray lower = p.toLower().toUtf8();
        char *escaped = PQescapeIdentifier(db.handle(), lower.constData(), lower.size());
        if (!escaped)
            throw db::DbError::fromConnection(db.handle());
        quotadas << QString::fromUtf8(escaped);
        // libpq allocated the escaped buffer, so it is released with PQfreemem once copied.
        PQfreemem(escaped);
    }
    return quotadas.join(QLatin1Char('.'));
}

db::Result buscaLinha(Database &db, const QString &tabela, const QString &campo, const QString &chave,
                      const QVariant &valor, const QString &filtro)
{
    // A lone "*" passes through unquoted to select every column; any other field goes through
    // nomeQuotado.
    const QString coluna = campo.trimmed() == QLatin1String("*") ? QStringLiteral("*") : nomeQuotado(db, campo);
    Query q(db);
    q.add(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(coluna, nomeQuotado(db, tabela), nomeQuotado(db, chave)));
    if (!filtro.isEmpty())
        q.add(QStringLiteral("AND (%1)").arg(filtro));
    // Only the key value is bound, as parameter 1.
    q.bind(QStringLiteral("1"), valor);
    return q.exec();
}

// Atomic, so the flag can be set and read from different threads without a data race.
std::atomic<bool> entryGridCriado{false};

} // namespace

QVariant LeConfiguracao(Database &db, const QString &coluna)
{
    // Lower-casing and removing spaces lets "NVL(utiliza_rendimento, 0)" match the list entry.
    QString normalizada = coluna.toLower();
    normalizada.remove(QLatin1Char(' '));
    if (!colunasConfiguracao().contains(normalizada))
        throw Erro(QStringLiteral("Coluna de configuração desconhecida: %1").arg(coluna));
    // LIMIT 1 reads a single configuration row.
    return Query(db, QStringLiteral("SELECT %1 FROM kavro.config_kavro LIMIT 1").arg(normalizada)).exec().scalar();
}

QVariant BuscaValor(Database &db, const QString &tabela, const QString &campo, const QString &chave,
                    const QVariant &valor, const QString &filtro)
{
    // The key value is sent as text through textoDoValor, whereas BuscaRegistro binds it as given.
    return buscaLinha(db, tabela, campo, chave, db::textoDoValor(valor), filtro).scalar();
}

std::optional<QList<ParametroRegistro>> BuscaRegistro(Database &db, const QString &tabela, const QString &campo,
                                                      const QString &chave, const QVariant &valor,
                                                      const QString &filtro)
{
    // No row gives nullopt; otherwise only the first row is turned into entries.
    const db::Result r = buscaLinha(db, tabela, campo, chave, valor, filtro);
    if (r.isEmpty())
        return std::nullopt;
    QList<ParametroRegistro> lista;
    for (int c = 0; c < r.columnCount(); ++c)
        lista.append({r.columnName(c).toUpper(), r.columnType(c), db::textoDoValor(r.value(0, c))});
    return lista;
}

double ProximoSequencial(Database &db, const QString &sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        db::Savepoint savepoint(db);
        // The ::regclass cast resolves the trimmed name as a relation, so schema-qualified names
        // work. Any failure, not only a missing sequence, becomes the same Erro.
        Query q(db, QStringLiteral("SELECT nextval(:sequencia::regclass) sequencial"));
        q.bind(QStringLiteral("sequencia"), nome);
        const double valor = q.exec().scalar().toDouble();
        savepoint.release();
        return valor;
    } catch (const std::exception &) {
        throw Erro(QStringLiteral("Sequence %1 não existe!").arg(nome));
    }
}

void MarcaEntryGridCriado() { entryGridCriado = true; }
bool EntryGridCriado() { return entryGridCriado; }
void DefineEntryGridCriado(bool criado) { entryGridCriado = criado; }

void GravaLogAuditoria(Database &db, const QString &observacao, const QString &action, const QString &form)
{
    // Logs only when the setting is present and numerically zero; a null or any non-zero value
    // returns early.
    const QVariant ativa = LeConfiguracao(db, QStringLiteral("ativa_log_auditoria"));
    if (ativa.isNull() || ativa.toDouble() != 0)
        return;
    // Nothing is logged for the KAVRO user, nor before MarcaEntryGridCriado or
    // DefineEntryGridCriado(true) has run.
    if (UsuarioAtual(db) == QLatin1String("KAVRO") || !EntryGridCriado())
        return;
    // An aborted transaction can only be rolled back; that is the caller's to decide.
    if (db.transacaoAbortada())
        return;
    try {
        // A failed insert is rolled back to the savepoint and discarded by the catch, so the
        // caller's transaction goes on.
        db::Savepoint savepoint(db);
        Query q(db);
        q.add(QStringLiteral("insert into kavro.log_kavro (usuario, data, form, action, observacao)"));
        q.add(QStringLiteral("  values (upper(session_user), localtimestamp(0), :form, :action, :log)"));
        q.bind(QStringLiteral("form"), form);
        q.bind(QStringLiteral("action"), action);
        q.bind(QStringLiteral("log"), observacao);
        q.exec();
        savepoint.release();
    } catch (const std::exception &) {
        // The audit never stops the work it records.
    }
    try {
        // Commits the caller's whole open transaction, not only the log row, so any pending work
        // is committed here; a commit failure is ignored.
        if (db.emTransacao())
            db.commit();
    } catch (const std::exception &) {
    }
}

void LimpaClausulaIn(Database &db, int chave)
{
    // Removes every row stored under the key.
    Query q(db, QStringLiteral("DELETE FROM kavro.clausula_in WHERE chave = :chave"));
    q.bind(QStringLiteral("chave"), chave);
    q.exec();
}

ColunaClausulaIn colunaClausulaIn(const QVariant &valor)
{
    // An invalid or null variant cannot pick a column and is rejected.
    if (!valor.isValid() || valor.isNull())
        return ColunaClausulaIn::Invalida;
    // Only these types are mapped. Others, such as qlonglong or bool, give Invalida, and
    // InsereClausulaIn then throws.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return ColunaClausulaIn::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ColunaClausulaIn::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return ColunaClausulaIn::Caracter;
    default:
        return ColunaClausulaIn::Invalida;
    }
}

void InsereClausulaIn(Database &db, int chave, const QVariant &valor)
{
    QString coluna;
    switch (colunaClausulaIn(valor)) {
    case ColunaClausulaIn::Numero:
        coluna = QStringLiteral("numero");
        break;
    case ColunaClausulaIn::Data:
        coluna = QStringLiteral("data");
        break;
    case ColunaClausulaIn::Caracter:
        coluna = QStringLiteral("caracter");
        break;
    case ColunaClausulaIn::Invalida:
        throw Erro(QStringLiteral("Tipo de dado inválido!"));
    }
    // The column name comes only from the three fixed names above.
    Query q(db, QStringLiteral("INSERT INTO kavro.clausula_in ( chave , %1 ) VALUES ( :chave , :dados )").arg(coluna));
    q.bind(QStringLiteral("chave"), chave);
    // Bytes stand for single-byte text; dates travel as dates, never through a display format.
    q.bind(QStringLiteral("dados"), valor.typeId() == QMetaType::QByteArray ? QVariant(QString::fromLatin1(valor.toByteArray())) : valor);
    q.exec();
}

QString SubstituiTexto(const QString &texto, const QString &de, const QString &para)
{
    // An empty search text returns the input unchanged.
    if (de.isEmpty())
        return texto;
    QString copia = texto;
    return copia.replace(de, para, Qt::CaseSensitive);
}

void SubstituiSQL(Query &query, const QString &de, const QString &para)
{
    // Replacing line by line means a search text that spans a newline is never matched.
    QStringList linhas = query.sql().split(QLatin1Char('\n'));
    for (QString &linha : linhas)
        linha = SubstituiTexto(linha, de, para);
    query.setSql(linhas.join(QLatin1Char('\n')));
}

QString FiltraSQL(const QString &sql, const QStringList &marcadores, bool ativa)
{
    QString texto = sql;
    for (const QString &x : marcadores) {
        const QString ativoInicio = QStringLiteral("/*") + x + QStringLiteral("(I)*/");
        const QString ativoFim = QStringLiteral("/*") + x + QStringLiteral("(F)*/");
        const QString inativoInicio = QStringLiteral("/*") + x + QStringLiteral("(R)");
        const QString inativoFim = x + QStringLiteral("(R)*/");
        const QString &inicio = ativa ? inativoInicio : ativoInicio;
        const QString &fim = ativa ? inativoFim : ativoFim;
        const QString &novoInicio = ativa ? ativoInicio : inativoInicio;
        const QString &novoFim = ativa ? ativoFim : inativoFim;
        // Each pass converts the first start text and the first end text, and the replacement
        // removes that start text from the block, so the loop ends once no unconverted pair is
        // left.
        forever {
            const int i = texto.indexOf(inicio);
            const int f = texto.indexOf(fim);
            if (i < 0 || f < 0)
                break;
            const int fimBloco = f + fim.size();
            if (fimBloco <= i)
                break; // an end text with no start before it: nothing to convert
            QString bloco = texto.mid(i, fimBloco - i);
            bloco.replace(inicio, novoInicio);
            bloco.replace(fim, novoFim);
            if (ativa)
                bloco.replace(QStringLiteral("::"), QStringLiteral(":"));
            else
                bloco.replace(QStringLiteral(":"), QStringLiteral("::"));
            texto = texto.left(i) + bloco + texto.mid(fimBloco);
        }
    }
    return texto;
}

void FiltraSQL(Query &query, const QStringList &marcadores, bool ativa)
{
    query.setSql(FiltraSQL(query.sql(), marcadores, ativa));
}

QString nomeComputador()
{
    // Takes the host name up to its first dot, at most 15 characters; for example,
    // "estacao-producao-01.local" gives "estacao-produca".
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).left(15);
}

QString escolheNomeEstacao(const QString &clientName, const QString &computador)
{
    const QString aparado = clientName.trimmed();
    // Uses the client name only when it is at least 4 characters after trimming, is neither of the
    // two listed texts, and holds no '?' or U+00FF. When chosen, it is returned untrimmed; "  AB "
    // falls back to the computer name.
    const bool usaComputador = aparado.isEmpty() || aparado == QLatin1String("Console")
        || aparado == QLatin1String("MS Sans Serif") || aparado.size() < 4 || clientName.contains(QLatin1Char('?'))
        || clientName.contains(QChar(0x00FF));
    return (usaComputador ? computador : clientName).toUpper();
}

QString NomeEstacao()
{
    // ClientName is read from the process environment, and an unset variable gives an empty
    // string.
    return escolheNomeEstacao(qEnvironmentVariable("ClientName"), nomeComputador());
}

QString ValorAposIgual(const QString &texto)
{
    const int igual = texto.indexOf(QLatin1Char('='));
    // Returns up to 22 characters after the first '=', or the first 22 characters when there is
    // none; "PORTA=COM1" gives "COM1".
    return igual < 0 ? texto.left(22) : texto.mid(igual + 1, 22);
}

QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    // Relies on QVariant::toBool, so 0, an empty string, "0" and "false" all select seFalso.
    return condicao.toBool() ? seVerdadeiro : seFalso;
}

// Decodes hex pairs into bytes, then reads byte pairs as UTF-16 code units, low byte first;
// "41004200" gives bytes 41 00 42 00 and the text "AB".
QString HexParaTexto(const QByteArray &hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    auto digito = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // A lone final hex digit is ignored.
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        const int alto = digito(hex[i]), baixo = digito(hex[i + 1]);
        if (alto < 0 || baixo < 0)
            break; // conversion stops at the first character that is not a hex digit
        bytes.append(char(alto * 16 + baixo));
    }
    QString texto;
    texto.reserve(bytes.size() / 2);
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        texto.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return texto;
}

double LayoutExportacaoAtivo(Database &db, double idLayoutExp)
{
    Query q(db, QStringLiteral("SELECT ativo FROM kavro_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    q.bind(QStringLiteral("id_layout_exp"), idLayoutExp);
    return q.exec().scalar().toDouble();
}

void RegistraUsoLayout(Database &db, double idLayoutExp)
{
    Query q(db, QStringLiteral("SELECT kavro_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)"));
    q.bind(QStringLiteral("id_layout_exp"), idLayoutExp);
    q.exec();
}

QString nomeRecursoProtheus(TRecursoIntegracaoProtheus recurso)
{
    static const char *const nomes[] = {"GRUPO",  "FAMILIA",         "PRODUTO",  "RECEBIMENTOANIMAIS", "ACERTOPECUARISTA",
                                        "ABATE",  "QUARTEIO",        "DESOSSA",  "RECLASSIFICACAO",    "REPROCESSO",
                                        "INVENTARIO", "ROMANEIOEXPEDICAO", "DEVOLUCAOFISICA", "RECEPCAOPRODUTO"};
    // The enum's numeric value indexes the array, so the names must stay in the enum's order.
    return QString::fromLatin1(nomes[int(recurso)]);
}

QString letraOperacaoProtheus(int operacao)
{
    // Codes 0, 1 and 2 become "I", "U" and "D"; any other code throws Erro.
    switch (operacao) {
    case 0:
        return QStringLiteral("I");
    case 1:
        return QStringLiteral("U");
    case 2:
        return QStringLiteral("D");
    default:
        throw Erro(QStringLiteral("Operação de integração inválida: %1").arg(operacao));
    }
}

bool IntegracaoProtheusAtiva(Database &db)
{
    // True when at least one API whose upper-cased name contains the text has a URL.
    return !Query(db, QStringLiteral("SELECT 1 FROM kavro_mat.integracao_api "
                                     "WHERE upper(nome) LIKE '%PROTHEUS%' AND url IS NOT NULL LIMIT 1"))
                .exec()
                .isEmpty();
}

bool RecursoIntegracaoExiste(Database &db, const QString &nomeApi, const QString &nomeRecurso)
{
    Query q(db);
    q.add(QStringLiteral("SELECT 1 FROM kavro_mat.integracao_recurso r"));
    q.add(QStringLiteral("  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api"));
    q.add(QStringLiteral(" WHERE upper(r.nome_recurso) = upper(:recurso)"));
    // The match ignores case, and the given API name may appear anywhere inside the registered
    // name.
    q.add(QStringLiteral("   AND upper(a.nome) LIKE '%' || upper(:api) || '%' AND a.url IS NOT NULL LIMIT 1"));
    q.bind(QStringLiteral("recurso"), nomeRecurso);
    q.bind(QStringLiteral("api"), nomeApi);
    return !q.exec().isEmpty();
}

bool ExecutaRecursoProtheus(Database &db, Dialogs &dialogs, TRecursoIntegracaoProtheus recurso, const QString &chave,
                            int operacao, const QString &extra)
{
    const QString nome = nomeRecursoProtheus(recurso);
    try {
        // Errors raised here are caught below and shown through dialogs, so the function returns
        // false and does not throw.
        db::Savepoint savepoint(db);
        Query busca(db);
        busca.add(QStringLiteral("SELECT r.stored_procedure FROM kavro_mat.integracao_recurso r"));
        busca.add(QStringLiteral("  JOIN kavro_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api"));
        // Unlike RecursoIntegracaoExiste, this compares the resource name exactly, without
        // upper-casing.
        busca.add(QStringLiteral(" WHERE r.nome_recurso = :recurso AND upper(a.nome) LIKE '%PROTHEUS%'"));
        busca.add(QStringLiteral("   AND a.url IS NOT NULL"));
        busca.bind(QStringLiteral("recurso"), nome);
        const db::Result registro = busca.exec();
        if (registro.isEmpty()) {
            savepoint.release();
            dialogs.information(QStringLiteral("Recurso (") + nome
                                + QStringLiteral(") não lozalizado no Console de Integração. Por favor verifique."));
            return false;
        }

        // The registered name is resolved as a routine of the database, never pasted as text.
        Query resolve(db, QStringLiteral("SELECT p.oid::regproc::text nome, p.prokind FROM pg_proc p "
                                         "WHERE p.oid = to_regproc(:nome)"));
        // to_regproc returns null for an unknown name, which gives no row and the Erro below.
        resolve.bind(QStringLiteral("nome"), registro.scalar().toString().trimmed());
        const db::Result rotina = resolve.exec();
        if (rotina.isEmpty())
            throw Erro(QStringLiteral("Procedure %1 não existe!").arg(registro.scalar().toString().trimmed()));

        const bool comExtra = recurso == TRecursoIntegracaoProtheus::riRECLASSIFICACAO;
        // prokind "p" marks a procedure, which needs CALL; functions are run with SELECT.
        const QString verbo = rotina.value(0, 1).toString() == QLatin1String("p") ? QStringLiteral("CALL")
                                                                                  : QStringLiteral("SELECT");
        // The name pasted into the SQL is the routine's regproc text read from pg_proc. Only
        // reclassification adds the third argument, as in "CALL name(:chave, :operacao, :extra)".
        Query chamada(db, QStringLiteral("%1 %2(:chave, :operacao%3)")
                              .arg(verbo, rotina.value(0, 0).toString(),
                                   comExtra ? QStringLiteral(", :extra") : QString()));
        chamada.bind(QStringLiteral("chave"), chave);
        chamada.bind(QStringLiteral("operacao"), letraOperacaoProtheus(operacao));
        if (comExtra)
            chamada.bind(QStringLiteral("extra"), extra);
        chamada.exec();
        savepoint.release();
        return true;
    } catch (const db::DbError &e) {
        dialogs.information(e.message());
    } catch (const Erro &e) {
        dialogs.information(e.mensagem());
    } catch (const std::exception &e) {
        dialogs.information(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace kavro
