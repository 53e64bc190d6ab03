#pragma once

#include "db/result.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

namespace kavro::db {

class Database;

enum class TipoCampo { Texto, Inteiro, Numero, Data, DataHora, Hora, Booleano, Bytes };

struct Campo {
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    unsigned int oid = 0;
    bool grandeObjeto() const { return tipo == TipoCampo::Bytes; }
    bool numerico() const { return tipo == TipoCampo::Inteiro || tipo == TipoCampo::Numero; }
};

// The statements that write a dataset's cached updates back, as the screens write them:
// ":FIELD" is the field's new value, ":OLD_FIELD" the value it had when it was read.
struct SqlAtualizacao {
    QString insercao;
    QString alteracao;
    QString exclusao;
};

// The dataset a form edits, with cached updates: rows read by one statement with ":name"
// parameters; a current row; the states browse, edit and insert with an edit buffer; posted
// changes kept as pending updates (inserted, modified, deleted rows) until applyUpdates runs
// the update statements and commitUpdates forgets them, or cancelUpdates undoes them.
//
// Values are read from the statement's result only when asked for, so a large result opens
// quickly. Plain value class: views follow it through the observer callback.
class Dataset {
public:
    enum class Estado { Fechado, Navegacao, Edicao, Insercao };
    enum class Pendencia { Nenhuma, Inserido, Alterado, Excluido };

    struct Evento {
        enum Tipo { Reaberto, LinhaAlterada, LinhaInserida, LinhaRemovida, EstadoMudou, LinhaAtualMudou };
        Tipo tipo;
        int linha = -1;
    };
    using Observador = std::function<void(const Evento &)>;

    explicit Dataset(Database &db);

    Database &database() const { return db_; }

    // The statement, as lines of text; changing it closes nothing (the next open uses it).
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    QStringList sqlLinhas() const;
    void setSqlLinhas(const QStringList &linhas);
    // Names of the statement's parameters, upper case.
    QStringList parametros() const;
    void bind(const QString &nome, const QVariant &valor);
    QVariant parametro(const QString &nome) const;
    // Every bound value, to be bound again after the statement's text changed.
    QVector<QPair<QString, QVariant>> valoresParametros() const { return valores_; }
    void setValoresParametros(const QVector<QPair<QString, QVariant>> &valores) { valores_ = valores; }
    void limpaParametros() { valores_.clear(); }

    void setSqlAtualizacao(const SqlAtualizacao &sql) { sqlAtualizacao_ = sql; }
    const SqlAtualizacao &sqlAtualizacao() const { return sqlAtualizacao_; }

    // Runs the statement; the first row becomes current. Pending updates are dropped.
    // Throws DbError and then leaves the dataset closed.
    void open();
    void close();
    // Reads the rows again (same statement, same parameters), keeping the current position.
    void refresh();
    bool isOpen() const { return estado_ != Estado::Fechado; }
    Estado estado() const { return estado_; }
    bool editando() const { return estado_ == Estado::Edicao || estado_ == Estado::Insercao; }

    const QVector<Campo> &campos() const { return campos_; }
    // -1 when there is no such field; names compare without case.
    int indiceCampo(const QString &nome) const;
    const Campo &campo(const QString &nome) const; // throws DbError when absent

    // Visible rows (deleted ones are not).
    int rowCount() const { return int(linhas_.size()); }
    bool isEmpty() const { return linhas_.empty(); }
    int linhaAtual() const { return atual_; }
    // Moves the current row; posts a pending edit first.
    void setLinhaAtual(int linha);
    void first() { setLinhaAtual(0); }

    // The value shown for a row: the edit buffer for the current row while editing.
    QVariant valor(int linha, int coluna) const;
    // The current row's value of a field (the edit buffer while editing).
    QVariant valor(const QString &nome) const;
    // The value the current row's field had in the database (null for a row inserted here and
    // not yet committed).
    QVariant valorAntigo(const QString &nome) const;
    // Writes into the edit buffer; refused outside edit and insert.
    void setValor(const QString &nome, const QVariant &valor);
    // Whether a large-object field was written during this edit.
    bool campoModificado(const QString &nome) const;

    void edit();
    // Adds a new empty row after the current one and edits it.
    void insert();
    void post();
    void cancel();
    // Marks the current row deleted (a pending update) and hides it.
    void remove();

    Pendencia pendencia(int linha) const;
    bool temAtualizacoesPendentes() const;
    // Runs the update statements for every pending row, in row order. The caller owns the
    // transaction. Throws DbError on the first failure, and when a statement does not change
    // exactly one row; the pending updates are then kept.
    void applyUpdates();
    // Forgets the pending updates after they were applied and committed.
    void commitUpdates();
    // Undoes every pending update and any edit.
    void cancelUpdates();

    // Registers an observer; the number given back removes it.
    int observa(Observador o);
    void paraDeObservar(int id);

private:
    struct Registro {
        int origem = -1;       // row of the result, -1 for a row inserted here
        QVariantList antigos;  // the values last known to be in the database; empty: as read
        QVariantList atuais;   // posted values; empty: the old ones
        Pendencia pendencia = Pendencia::Nenhuma;
        int posicao = 0;       // where a deleted row stood, to put it back
    };

    QVariant lido(const Registro &r, int coluna) const;
    QVariantList valores(const Registro &r) const;
    void exigeAberto() const;
    void exigeLinha() const;
    void avisa(Evento::Tipo tipo, int linha = -1);
    void mudaEstado(Estado e);
    void aplica(const Registro &r, const QString &sql);

    Database &db_;
    QString sql_;
    QVector<QPair<QString, QVariant>> valores_;
    SqlAtualizacao sqlAtualizacao_;

    Result resultado_;
    QVector<Campo> campos_;
    std::vector<Registro> linhas_;
    std::vector<Registro> excluidos_; // deleted rows waiting to be applied
    int atual_ = -1;
    Estado estado_ = Estado::Fechado;
    QVariantList buffer_;
    QVector<bool> modificados_;
    std::vector<std::pair<int, Observador>> observadores_;
    int proximoObservador_ = 1;
};

// True when the current row of an open, non-empty dataset has a field that changed: a large
// object written during the edit; in edit, a field whose text differs from the value read; in
// insert, a field that is not null.
bool RegistroAlterado(const Dataset *dataset);

} // namespace kavro::db
