/*
 * Implements Dataset. open runs the statement once through Query and keeps its Result, and each
 * visible row is a Registro that reads from that Result until values are posted into it. Edits go
 * through buffer_ and become pending on post, while deletions move rows into excluidos_.
 * applyUpdates turns pending rows into the configured insert, update and delete statements, and
 * commitUpdates or cancelUpdates then settles them. Every change is reported through avisa to the
 * registered observers, which is how DatasetModel keeps a grid in step.
 */
#include "db/dataset.h"

#include "db/database.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/values.h"

namespace kavro::db {

namespace {

// Maps a column's type OID to the field kind used for formatting and alignment; 64-bit integers
// fall into Numero with the floating-point and numeric types, and any other OID becomes Texto.
TipoCampo tipoDoOid(unsigned int oid)
{
    switch (oid) {
    case BOOLOID:
        return TipoCampo::Booleano;
    case BYTEAOID:
        return TipoCampo::Bytes;
    case INT2OID:
    case INT4OID:
    case OIDOID:
        return TipoCampo::Inteiro;
    case INT8OID:
    case FLOAT4OID:
    case FLOAT8OID:
    case NUMERICOID:
        return TipoCampo::Numero;
    case DATEOID:
        return TipoCampo::Data;
    case TIMESTAMPOID:
    case TIMESTAMPTZOID:
        return TipoCampo::DataHora;
    case TIMEOID:
        return TipoCampo::Hora;
    default:
        return TipoCampo::Texto;
    }
}

// Prefix that makes an update-statement parameter read the row's old value; it is upper case to
// match the parameter names, which come back upper case.
const QString PrefixoAntigo = QStringLiteral("OLD_");

} // namespace

Dataset::Dataset(Database &db) : db_(db) {}

void Dataset::setSql(const QString &sql) { sql_ = sql; }

QStringList Dataset::sqlLinhas() const { return sql_.split(QLatin1Char('\n')); }

void Dataset::setSqlLinhas(const QStringList &linhas) { sql_ = linhas.join(QLatin1Char('\n')); }

QStringList Dataset::parametros() const { return Query(db_, sql_).parameterNames(); }

void Dataset::bind(const QString &nome, const QVariant &valor)
{
    // Keys are upper-cased, so bind("cod") and bind("COD") set the same value; a new name is
    // appended and an existing one is replaced.
    const QString chave = nome.toUpper();
    for (auto &v : valores_)
        if (v.first == chave) {
            v.second = valor;
            return;
        }
    valores_.append({chave, valor});
}

QVariant Dataset::parametro(const QString &nome) const
{
    const QString chave = nome.toUpper();
    for (const auto &v : valores_)
        if (v.first == chave)
            return v.second;
    return {};
}

void Dataset::open()
{
    // Closing first means that a failing exec leaves the dataset closed, with no stale rows.
    close();
    Query q(db_, sql_);
    // A parameter never bound gets a null QVariant from parametro.
    for (const QString &nome : q.parameterNames())
        q.bind(nome, parametro(nome));
    Result r = q.exec();
    resultado_ = r;
    campos_.clear();
    for (int c = 0; c < r.columnCount(); ++c)
        campos_.append(Campo{r.columnName(c), tipoDoOid(r.columnType(c)), r.columnType(c)});
    // Rows hold only their result index; the values stay in resultado_ and are read on demand by
    // lido.
    linhas_.assign(size_t(r.rowCount()), Registro{});
    for (int i = 0; i < r.rowCount(); ++i)
        linhas_[size_t(i)].origem = i;
    // -1 marks that an empty result has no current row.
    atual_ = linhas_.empty() ? -1 : 0;
    estado_ = Estado::Navegacao;
    avisa(Evento::Reaberto);
}

void Dataset::close()
{
    // Closing a dataset that is already closed sends no event.
    if (estado_ == Estado::Fechado)
        return;
    estado_ = Estado::Fechado;
    resultado_ = Result();
    campos_.clear();
    linhas_.clear();
    excluidos_.clear();
    buffer_.clear();
    atual_ = -1;
    avisa(Evento::Reaberto);
}

void Dataset::refresh()
{
    const int linha = atual_;
    open();
    // The old position is clamped to the new size; e.g. if row 7 was current and only 5 rows are
    // read now, row 4 becomes current.
    if (linha >= 0 && !linhas_.empty())
        setLinhaAtual(qMin(linha, rowCount() - 1));
}

int Dataset::indiceCampo(const QString &nome) const
{
    for (int c = 0; c < campos_.size(); ++c)
        if (campos_[c].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

const Campo &Dataset::campo(const QString &nome) const
{
    const int c = indiceCampo(nome);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return campos_[c];
}

void Dataset::exigeAberto() const
{
    if (estado_ == Estado::Fechado)
        throw DbError(QStringLiteral("Operação não permitida com o conjunto de dados fechado."));
}

void Dataset::exigeLinha() const
{
    exigeAberto();
    if (atual_ < 0)
        throw DbError(QStringLiteral("Operação não permitida com o conjunto de dados vazio."));
}

int Dataset::observa(Observador o)
{
    observadores_.emplace_back(proximoObservador_, std::move(o));
    // Ids start at 1 and only grow, so the id of a removed observer is never handed out again.
    return proximoObservador_++;
}

void Dataset::paraDeObservar(int id)
{
    std::erase_if(observadores_, [id](const auto &o) { return o.first == id; });
}

void Dataset::avisa(Evento::Tipo tipo, int linha)
{
    const Evento e{tipo, linha};
    const auto copia = observadores_; // an observer may register or leave while told
    // Because the copy is iterated, an observer removed during this call still receives this
    // event.
    for (const auto &o : copia)
        o.second(e);
}

void Dataset::mudaEstado(Estado e)
{
    if (estado_ == e)
        return;
    estado_ = e;
    // The event carries the current row, so listeners know which row to repaint.
    avisa(Evento::EstadoMudou, atual_);
}

void Dataset::setLinhaAtual(int linha)
{
    exigeAberto();
    if (linhas_.empty())
        return;
    // Out-of-range targets are clamped: -3 goes to row 0, and a number past the end goes to the
    // last row.
    linha = qBound(0, linha, rowCount() - 1);
    if (linha == atual_)
        return;
    // A pending edit or insert is posted before leaving its row, so the buffer never ends up
    // applied to another row.
    if (editando())
        post();
    atual_ = linha;
    avisa(Evento::LinhaAtualMudou, atual_);
}

QVariant Dataset::lido(const Registro &r, int coluna) const
{
    // Reading order: posted values first, then the values last committed, then the result row,
    // else null for a row inserted here.
    if (!r.atuais.isEmpty())
        return r.atuais.value(coluna);
    if (!r.antigos.isEmpty())
        return r.antigos.value(coluna);
    if (r.origem >= 0)
        return resultado_.value(r.origem, coluna);
    return {};
}

QVariantList Dataset::valores(const Registro &r) const
{
    QVariantList v;
    v.reserve(campos_.size());
    for (int c = 0; c < campos_.size(); ++c)
        v.append(lido(r, c));
    return v;
}

QVariant Dataset::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= campos_.size())
        return {};
    // The current row shows its edit buffer, so a grid displays typed values before they are
    // posted.
    if (linha == atual_ && editando())
        return buffer_.value(coluna);
    return lido(linhas_[size_t(linha)], coluna);
}

QVariant Dataset::valor(const QString &nome) const
{
    const int c = indiceCampo(nome);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return valor(atual_, c);
}

QVariant Dataset::valorAntigo(const QString &nome) const
{
    const int c = indiceCampo(nome);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    if (atual_ < 0)
        return {};
    const Registro &r = linhas_[size_t(atual_)];
    // Posted but uncommitted values in atuais are ignored here, so the result stays the database's
    // value.
    if (!r.antigos.isEmpty())
        return r.antigos.value(c);
    return r.origem >= 0 ? resultado_.value(r.origem, c) : QVariant();
}

void Dataset::setValor(const QString &nome, const QVariant &valor)
{
    const int c = indiceCampo(nome);
    if (c < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    if (!editando())
        throw DbError(QStringLiteral("O registro não está em edição ou inclusão."));
    buffer_[c] = valor;
    // modificados_ feeds campoModificado, which RegistroAlterado uses for large objects, whose
    // values are not compared.
    modificados_[c] = true;
    avisa(Evento::LinhaAlterada, atual_);
}

bool Dataset::campoModificado(const QString &nome) const
{
    const int c = indiceCampo(nome);
    return c >= 0 && editando() && modificados_.value(c);
}

void Dataset::edit()
{
    exigeLinha();
    if (editando())
        return;
    // The buffer starts as a copy of the row's shown values, so fields never set keep them.
    buffer_ = valores(linhas_[size_t(atual_)]);
    modificados_.fill(false, campos_.size());
    mudaEstado(Estado::Edicao);
}

void Dataset::insert()
{
    exigeAberto();
    if (editando())
        post();
    Registro novo;
    novo.pendencia = Pendencia::Inserido;
    // On an empty dataset atual_ is -1, so the new row goes to index 0.
    const int linha = atual_ + 1;
    linhas_.insert(linhas_.begin() + linha, novo);
    atual_ = linha;
    buffer_ = QVariantList();
    for (int c = 0; c < campos_.size(); ++c)
        buffer_.append(QVariant());
    modificados_.fill(false, campos_.size());
    // Observers learn of the new row, then of the move to it, then of the state change, in that
    // order.
    avisa(Evento::LinhaInserida, linha);
    avisa(Evento::LinhaAtualMudou, linha);
    mudaEstado(Estado::Insercao);
}

void Dataset::post()
{
    if (!editando())
        return;
    Registro &r = linhas_[size_t(atual_)];
    // Only an edit of a row with no pending change compares the buffer with the row, and when they
    // are equal the row stays unmarked. Rows already marked inserted or modified keep that
    // marking.
    if (estado_ == Estado::Edicao && r.pendencia == Pendencia::Nenhuma) {
        if (buffer_ != valores(r))
            r.pendencia = Pendencia::Alterado;
    }
    // atuais is replaced as a whole, even when nothing changed.
    r.atuais = buffer_;
    buffer_.clear();
    mudaEstado(Estado::Navegacao);
    avisa(Evento::LinhaAlterada, atual_);
}

void Dataset::cancel()
{
    if (!editando())
        return;
    buffer_.clear();
    // Cancelling an insert removes the unposted row; e.g. a row inserted after the last of 3 rows
    // sits at index 3, so the current row becomes min(3, 2) = 2. estado_ is set directly so that
    // EstadoMudou is sent after LinhaRemovida.
    if (estado_ == Estado::Insercao) {
        const int linha = atual_;
        linhas_.erase(linhas_.begin() + linha);
        atual_ = linhas_.empty() ? -1 : qMin(linha, rowCount() - 1);
        estado_ = Estado::Navegacao;
        avisa(Evento::LinhaRemovida, linha);
        avisa(Evento::EstadoMudou, atual_);
        avisa(Evento::LinhaAtualMudou, atual_);
        return;
    }
    mudaEstado(Estado::Navegacao);
    avisa(Evento::LinhaAlterada, atual_);
}

void Dataset::remove()
{
    exigeLinha();
    if (estado_ == Estado::Insercao) {
        cancel();
        return;
    }
    // An edit in progress is discarded, not posted, before the row is deleted.
    if (estado_ == Estado::Edicao)
        cancel();
    const int linha = atual_;
    // The row is copied before erase, because the vector entry is gone afterwards.
    Registro r = linhas_[size_t(linha)];
    linhas_.erase(linhas_.begin() + linha);
    // A row inserted here was never in the database, so it is dropped without any delete
    // statement.
    if (r.pendencia != Pendencia::Inserido) {
        r.pendencia = Pendencia::Excluido;
        // posicao remembers the visible index so that cancelUpdates can put the row back there.
        r.posicao = linha;
        excluidos_.push_back(std::move(r));
    }
    atual_ = linhas_.empty() ? -1 : qMin(linha, rowCount() - 1);
    avisa(Evento::LinhaRemovida, linha);
    avisa(Evento::LinhaAtualMudou, atual_);
}

Dataset::Pendencia Dataset::pendencia(int linha) const
{
    if (linha < 0 || linha >= rowCount())
        return Pendencia::Nenhuma;
    if (linha == atual_ && estado_ == Estado::Insercao)
        return Pendencia::Nenhuma; // not posted yet
    return linhas_[size_t(linha)].pendencia;
}

bool Dataset::temAtualizacoesPendentes() const
{
    // Because pendencia hides an unposted insert, a row in insert state counts as nothing pending
    // by itself.
    if (!excluidos_.empty())
        return true;
    for (int i = 0; i < rowCount(); ++i)
        if (pendencia(i) != Pendencia::Nenhuma)
            return true;
    return false;
}

void Dataset::aplica(const Registro &r, const QString &sql)
{
    if (sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("Comando de atualização não definido."));
    // The old values are those last known to be in the database (nulls for a new row); a deleted
    // row's new values are its old ones.
    Registro base = r;
    // With atuais cleared, valores yields antigos, else the result row, else nulls for a new row.
    base.atuais.clear();
    const QVariantList antigos = valores(base);
    const QVariantList novos = r.pendencia == Pendencia::Excluido ? antigos : valores(r);
    Query q(db_, sql);
    for (const QString &nome : q.parameterNames()) {
        // A parameter is looked up as a field first and only then as OLD_ plus a field name, so a
        // field actually named OLD_X is bound to its new value.
        int c = indiceCampo(nome);
        bool antigo = false;
        if (c < 0 && nome.startsWith(PrefixoAntigo)) {
            c = indiceCampo(nome.mid(PrefixoAntigo.size()));
            antigo = true;
        }
        if (c < 0)
            throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
        const QVariantList &fonte = antigo ? antigos : novos;
        q.bind(nome, fonte.value(c));
    }
    const Result resultado = q.exec();
    // The first word of the command tag, e.g. "UPDATE" from "UPDATE 1".
    const QString comando = resultado.commandStatus().section(QLatin1Char(' '), 0, 0);
    const bool alteraLinhas = comando == QLatin1String("INSERT") || comando == QLatin1String("UPDATE")
        || comando == QLatin1String("DELETE");
    // Only commands that write rows are checked; for any other statement the affected-row count is
    // not checked.
    if (alteraLinhas && resultado.affectedRows() != 1)
        throw DbError(QStringLiteral("Falha ao gravar: o registro não foi encontrado ou foi alterado por outro usuário."));
}

void Dataset::applyUpdates()
{
    exigeAberto();
    // Posting first adds a pending edit to the rows to apply.
    post();
    // Deletions run before inserts and updates. The pending markings are left untouched, so after
    // a failure midway they remain for another try once the caller has rolled back.
    for (const Registro &r : excluidos_)
        aplica(r, sqlAtualizacao_.exclusao);
    for (const Registro &r : linhas_) {
        if (r.pendencia == Pendencia::Inserido)
            aplica(r, sqlAtualizacao_.insercao);
        else if (r.pendencia == Pendencia::Alterado)
            aplica(r, sqlAtualizacao_.alteracao);
    }
}

void Dataset::commitUpdates()
{
    excluidos_.clear();
    for (Registro &r : linhas_) {
        if (r.pendencia == Pendencia::Nenhuma)
            continue;
        // Posted values become the known database values, so later OLD_ parameters and valorAntigo
        // see what was just committed.
        if (!r.atuais.isEmpty())
            r.antigos = r.atuais;
        r.atuais.clear();
        r.pendencia = Pendencia::Nenhuma;
    }
}

void Dataset::cancelUpdates()
{
    if (!isOpen())
        return;
    if (editando())
        cancel();
    std::vector<Registro> mantidos;
    // Rows inserted here are dropped; the others lose their posted values but keep the antigos
    // from earlier commits.
    for (Registro &r : linhas_) {
        if (r.pendencia == Pendencia::Inserido)
            continue;
        r.atuais.clear();
        r.pendencia = Pendencia::Nenhuma;
        mantidos.push_back(std::move(r));
    }
    linhas_ = std::move(mantidos);
    // Reinserting in reverse deletion order puts each row back at its old index: from A B C,
    // deleting B (at 1) and then A (at 0), A goes back at 0 and then B at 1, giving A B C.
    for (auto it = excluidos_.rbegin(); it != excluidos_.rend(); ++it) {
        Registro r = *it;
        r.atuais.clear();
        r.pendencia = Pendencia::Nenhuma;
        // qMin keeps the position valid when fewer rows remain.
        const size_t posicao = size_t(qMin(r.posicao, rowCount()));
        linhas_.insert(linhas_.begin() + posicao, std::move(r));
    }
    excluidos_.clear();
    atual_ = linhas_.empty() ? -1 : qBound(0, atual_, rowCount() - 1);
    // Rows moved in several places at once, so observers reload everything.
    avisa(Evento::Reaberto);
}

bool RegistroAlterado(const Dataset *dataset)
{
    if (!dataset || !dataset->isOpen() || dataset->isEmpty())
        return false;
    for (const Campo &campo : dataset->campos()) {
        // Large objects are judged only by whether they were written, not by their value.
        if (campo.grandeObjeto()) {
            if (dataset->campoModificado(campo.nome))
                return true;
            continue;
        }
        switch (dataset->estado()) {
        case Dataset::Estado::Edicao:
            // Values are compared through their text from textoDoValor rather than as QVariants.
            if (textoDoValor(dataset->valor(campo.nome)) != textoDoValor(dataset->valorAntigo(campo.nome)))
                return true;
            break;
        case Dataset::Estado::Insercao:
            // In insert, any non-null field means something was entered.
            if (!dataset->valor(campo.nome).isNull())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace kavro::db
