/*
 * Rules of the two stored-graphics dialogs, built on the database's IN-clause table, whose (chave,
 * numero) rows are read through subqueries. The caller fills key 99 with layout ids. abre then
 * reads every package and ticks those linked to them. arquivos writes the ticked package ids under
 * key 1 and reads their files. EnvioArquivosGrf sends each ticked file's stored content to the
 * port and logs each success with its own savepoint and commit. It records failures per file
 * without stopping the run.
 */
#include "labels/impressao_etiqueta_interna_grf.h"

#include "common/dialogs.h"
#include "common/erro.h"
#include "common/u_kavro.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "labels/porta_impressao.h"

#include <algorithm>

namespace kavro::labels {

using db::Query;

namespace {

// Layouts in use: written by DefineLayoutsUtilizados, read by abre, cleared by sair.
constexpr int chaveLayouts = 99;
// Ticked packages: rewritten by each call of arquivos.
constexpr int chavePacotes = 1;

const QString statusFalhou = QStringLiteral("Falhou");

// Runs a statement whose ":chave" names the IN-clause key of the values it reads.
db::Result consultaPorChave(db::Database &db, const QString &sql, int chave)
{
    Query q(db, sql);
    q.bind(QStringLiteral("chave"), chave);
    return q.exec();
}

} // namespace

void DefineLayoutsUtilizados(db::Database &db, const QList<double> &idsLayout)
{
    // Clears first, so the key holds exactly this call's ids. An empty list leaves it empty, and
    // abre then ticks no package.
    LimpaClausulaIn(db, chaveLayouts);
    for (double id : idsLayout)
        InsereClausulaIn(db, chaveLayouts, id);
}

void PacotesGrf::abre()
{
    // Both lists are rebuilt from scratch, so calling abre again drops any ticks the operator
    // made.
    pacotes_.clear();
    layouts_.clear();
    // Only columns 1 and 2 are read, so every package starts unticked whatever column 0 holds.
    const db::Result grf = Query(db_, QStringLiteral("SELECT 0 AS selecionado, id_pacote_grf, descricao "
                                                     "FROM kavro_pcp.pacote_grf ORDER BY id_pacote_grf"))
                               .exec();
    for (int r = 0; r < grf.rowCount(); ++r)
        pacotes_.append({0, grf.value(r, 1).toDouble(), grf.value(r, 2).toString()});

    const db::Result usados = consultaPorChave(
        db_,
        QStringLiteral("SELECT l.id_layout_exp, l.descricao FROM kavro_ven.layout_exp l"
                       " WHERE l.id_layout_exp IN (SELECT numero FROM kavro.clausula_in WHERE chave = :chave)"
                       " ORDER BY l.id_layout_exp"),
        chaveLayouts);
    for (int r = 0; r < usados.rowCount(); ++r)
        layouts_.append({usados.value(r, 0).toDouble(), usados.value(r, 1).toString()});

    const db::Result ligados = consultaPorChave(
        db_,
        QStringLiteral("SELECT id_pacote_grf FROM kavro_ven.layout_exp_grf"
                       " WHERE id_layout_exp IN (SELECT numero FROM kavro.clausula_in WHERE chave = :chave)"
                       " ORDER BY id_pacote_grf"),
        chaveLayouts);
    // Ticks each package linked to a used layout. A package linked to several layouts comes once
    // per link and is simply ticked again. Both ids are read as doubles, so the equality compares
    // like with like.
    for (int r = 0; r < ligados.rowCount(); ++r)
        for (PacoteGrf &p : pacotes_)
            if (p.id == ligados.value(r, 0).toDouble())
                p.selecionado = 1;
}

void PacotesGrf::selecionarTodos()
{
    for (PacoteGrf &p : pacotes_)
        p.selecionado = 1;
}

void PacotesGrf::desmarcarTodos()
{
    for (PacoteGrf &p : pacotes_)
        p.selecionado = 0;
}

void PacotesGrf::inverterSelecao()
{
    for (PacoteGrf &p : pacotes_)
        p.selecionado = p.selecionado == 1 ? 0 : 1;
}

QList<ArquivoGrf> PacotesGrf::arquivos(Dialogs &dialogs, const ArquivoPortaImpressao &arquivoPorta, QString &porta)
{
    // Key 1 is cleared before the port check, so even a missing port file leaves no stale package
    // ids.
    LimpaClausulaIn(db_, chavePacotes);
    if (!arquivoPorta.existe())
        throw Erro(QStringLiteral("A porta de impressão não foi selecionada!"));
    // The port text goes back through porta unchecked; whether it names a usable port is decided
    // only when each file is sent.
    porta = arquivoPorta.le();
    for (const PacoteGrf &p : std::as_const(pacotes_))
        if (p.selecionado == 1)
            InsereClausulaIn(db_, chavePacotes, p.id);

    const db::Result r = consultaPorChave(
        db_,
        QStringLiteral("SELECT a.id_arquivos_grf, a.nome_arquivo, p.descricao AS descricao_pacote"
                       "  FROM kavro_pcp.arquivos_grf a"
                       "  JOIN kavro_pcp.pacote_grf p ON p.id_pacote_grf = a.id_pacote_grf"
                       " WHERE a.id_pacote_grf IN (SELECT numero FROM kavro.clausula_in WHERE chave = :chave)"
                       " ORDER BY a.id_pacote_grf, a.id_arquivos_grf"),
        chavePacotes);
    // The result is empty when no package is ticked or the ticked ones hold no file. The warning
    // is shown and Abort stops the caller.
    if (r.isEmpty()) {
        dialogs.warning(QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"));
        throw Abort();
    }
    QList<ArquivoGrf> lista;
    for (int i = 0; i < r.rowCount(); ++i)
        lista.append({1, r.value(i, 0).toDouble(), r.value(i, 1).toString(), QString(), r.value(i, 2).toString()});
    return lista;
}

// Only key 99 is cleared; key 1 keeps what the last arquivos call wrote.
void PacotesGrf::sair() { LimpaClausulaIn(db_, chaveLayouts); }

EnvioArquivosGrf::EnvioArquivosGrf(db::Database &db, Dialogs &dialogs, const QString &porta, QList<ArquivoGrf> arquivos)
    : db_(db), dialogs_(dialogs), porta_(porta), arquivos_(std::move(arquivos))
{
}

int EnvioArquivosGrf::enviar()
{
    // Each run starts a fresh memo, so memo() holds only this run's lines.
    memo_.clear();
    const bool algum = std::any_of(arquivos_.cbegin(), arquivos_.cend(), [](const ArquivoGrf &a) { return a.selecionado == 1; });
    if (!algum) {
        dialogs_.warning(QStringLiteral("É Necessário selecionar ao menos um arquivo!"));
        throw Abort();
    }
    // Read once per run and logged with every file.
    const QString estacao = NomeEstacao();
    int falhas = 0;
    for (ArquivoGrf &arquivo : arquivos_) {
        if (arquivo.selecionado != 1)
            continue;
        // Failures are caught per file, so the loop goes on. The failed file keeps its tick and
        // gets status Falhou, so the next run retries it.
        try {
            enviaArquivo(arquivo, estacao);
        } catch (const FalhaPorta &e) {
            // A failure while opening the port always reads as access denied; write and close
            // failures show their detail.
            memo_ << (e.etapa() == FalhaPorta::Etapa::Abertura
                          ? QStringLiteral("FALHA: Acesso Negado. Arquivo ") + arquivo.nomeArquivo
                          : QStringLiteral("FALHA: ") + e.detalhe() + QStringLiteral(". Arquivo ") + arquivo.nomeArquivo);
            arquivo.status = statusFalhou;
            ++falhas;
        } catch (const Erro &e) {
            memo_ << QStringLiteral("FALHA: ") + e.mensagem() + QStringLiteral(". Arquivo ") + arquivo.nomeArquivo;
            arquivo.status = statusFalhou;
            ++falhas;
        } catch (const std::exception &e) {
            memo_ << QStringLiteral("FALHA: ") + QString::fromUtf8(e.what()) + QStringLiteral(". Arquivo ")
                    + arquivo.nomeArquivo;
            arquivo.status = statusFalhou;
            ++falhas;
        }
        // Runs after success and failure alike, with the file's memo line and status already set.
        if (aoProcessar_)
            aoProcessar_();
    }
    // The summary comes once, after every ticked file was tried. With 2 failures out of 5, the
    // operator sees the warning and enviar returns 2.
    if (falhas > 0)
        dialogs_.warning(QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        dialogs_.information(QStringLiteral("Procedimento de Envio concluído!"));
    return falhas;
}

void EnvioArquivosGrf::enviaArquivo(ArquivoGrf &arquivo, const QString &estacao)
{
    // The port is resolved again for each file. A GENERIC port resolves to SpoolRaw and is refused
    // here with Erro. A text that resolves to nothing is reported as an opening failure.
    const auto destino = PortaImpressora::resolve(porta_);
    if (destino && destino->tipo == PortaImpressora::Tipo::SpoolRaw)
        throw Erro(QStringLiteral("Porta inválida! (%1)").arg(porta_));
    if (!destino)
        throw FalhaPorta(FalhaPorta::Etapa::Abertura, QStringLiteral("porta desconhecida"));

    Query conteudo(db_, QStringLiteral("SELECT arquivo FROM kavro_pcp.arquivos_grf WHERE id_arquivos_grf = :id"));
    conteudo.bind(QStringLiteral("id"), arquivo.id);
    // The stored content is read as text and sent as its UTF-8 bytes.
    const QByteArray dados = conteudo.exec().scalar().toString().toUtf8();
    enviaParaPorta(*destino, dados, tempos_);

    memo_ << QStringLiteral("SUCESSO: Arquivo ") + arquivo.nomeArquivo + QStringLiteral(" OK!");
    // Untick and status are set only after enviaParaPorta returned, so a file whose send threw
    // stays ticked.
    arquivo.selecionado = 0;
    arquivo.status = QStringLiteral("Enviado com sucesso!");
    registraEnvio(arquivo, estacao);
}

void EnvioArquivosGrf::registraEnvio(const ArquivoGrf &arquivo, const QString &estacao)
{
    // Inside the session's own transaction a failed insert must not abort it for the next files.
    db::Savepoint savepoint(db_);
    Query log(db_);
    log.add(QStringLiteral("INSERT INTO kavro_pcp.arquivos_grf_impressao (id_arquivos_grf_impressao, id_arquivos_grf,"));
    log.add(QStringLiteral("  descricao_pacote, nome_arquivo, data_impressao, usuario_impressao, estacao_trabalho,"));
    log.add(QStringLiteral("  porta_impressao)"));
    log.add(QStringLiteral("VALUES (nextval('kavro_pcp.sq_arquivos_grf_impressao'), :id_arquivos_grf, :descricao_pacote,"));
    log.add(QStringLiteral("  :nome_arquivo, localtimestamp(0), trim(upper(session_user)), :estacao, :porta)"));
    log.bind(QStringLiteral("id_arquivos_grf"), arquivo.id);
    log.bind(QStringLiteral("descricao_pacote"), arquivo.descricaoPacote);
    log.bind(QStringLiteral("nome_arquivo"), arquivo.nomeArquivo);
    log.bind(QStringLiteral("estacao"), estacao);
    log.bind(QStringLiteral("porta"), porta_);
    log.exec();
    savepoint.release();
    // Each file's log row is committed on its own, as the send it records cannot be undone.
    if (db_.emTransacao())
        db_.commit();
}

} // namespace kavro::labels
