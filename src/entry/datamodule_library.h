#pragma once

#include "entry/handover.h"

#include <QObject>
#include <QPointer>
#include <memory>

typedef struct pg_conn PGconn;
class QTranslator;

namespace kavro {

namespace db {
class Database;
}

enum class Idioma { Portugues = 1, Espanhol = 2, Ingles = 3 };

// The module's shared data module: the connection every screen queries through (Database1,
// the host's session once DBSync adopted it), the host's parameters and the active language.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    TDataModule_Library();
    ~TDataModule_Library() override;

    // Adopts the host's live session, reads and consumes the hand-over rows, and sets the
    // language. Throws when the session is unusable or the hand-over cannot be read; the module
    // then stays unbound.
    void DBSync(PGconn *handle);
    bool vinculado() const { return database1_ != nullptr; }

    // The connection of every screen. Throws when DBSync has not bound one.
    db::Database &Database1() const;
    const ParamList &Params() const { return params_; }
    Idioma idioma() const { return idioma_; }
    void setIdioma(int idioma);

    // Sets the session's current company.
    void SetEmpresa(double empresa);

private:
    std::unique_ptr<db::Database> database1_;
    ParamList params_;
    Idioma idioma_ = Idioma::Portugues;
    QTranslator *tradutor_ = nullptr;
};

// What the module's own connection does right after it connects: the session's date and
// number settings and its current company ("DEFAULT COMPANY", 1 when missing or not a number).
// The operators' rights come from their group role, so no role is set here.
void Database1AfterConnect(db::Database &db, const ParamList &params);

// The global instance, from module load to LibExit.
extern QPointer<TDataModule_Library> DataModule_Library;

} // namespace kavro
