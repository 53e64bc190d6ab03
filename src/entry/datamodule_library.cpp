/*
 * Holds the module's single database binding and language. DBSync adopts the host's PostgreSQL
 * session, reads the hand-over parameters from it and only then keeps it as Database1, after which
 * LANGUAGE selects a translator. Every query, including SetEmpresa, goes through Database1, which
 * throws while nothing is bound. Database1AfterConnect is the separate set-up run on the module's
 * own connection.
 */
#include "entry/datamodule_library.h"

#include "common/erro.h"
#include "db/database.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kavro {

QPointer<TDataModule_Library> DataModule_Library;

TDataModule_Library::TDataModule_Library() { setObjectName(QStringLiteral("DataModule_Library")); }

TDataModule_Library::~TDataModule_Library()
{
    // The translator is a child of this object and is deleted with it; it only has to be taken out
    // of the application first.
    if (tradutor_)
        QCoreApplication::removeTranslator(tradutor_);
}

void TDataModule_Library::DBSync(PGconn *handle)
{
    // The old binding is dropped first, and the new session is moved in only after the hand-over
    // was read, so a throw from LeParametrosSessao leaves database1_ null.
    database1_.reset();
    auto adotada = db::Database::adotar(handle);
    const QString texto = LeParametrosSessao(*adotada);
    params_ = ParamList(texto);
    database1_ = std::move(adotada);
    // A missing or non-numeric LANGUAGE falls back to 1, Portuguese.
    setIdioma(toIntOr(params_.value(QStringLiteral("LANGUAGE")), 1));
}

db::Database &TDataModule_Library::Database1() const
{
    if (!database1_)
        throw Erro(QStringLiteral("O módulo não está ligado a uma sessão do banco de dados (DBSync)."));
    return *database1_;
}

void TDataModule_Library::setIdioma(int idioma)
{
    // Any value outside 1 to 3, such as 0 or 4, selects Portuguese.
    idioma_ = (idioma >= 1 && idioma <= 3) ? Idioma(idioma) : Idioma::Portugues;
    if (tradutor_) {
        QCoreApplication::removeTranslator(tradutor_);
        delete tradutor_;
        tradutor_ = nullptr;
    }
    if (idioma_ == Idioma::Portugues)
        return; // the source texts are Portuguese
    auto *tradutor = new QTranslator(this);
    const QString arquivo = idioma_ == Idioma::Espanhol ? QStringLiteral("kavro_pcp_es") : QStringLiteral("kavro_pcp_en");
    // When the translation cannot be loaded or installed, it is deleted and tradutor_ stays null,
    // so texts stay Portuguese.
    if (tradutor->load(arquivo, QStringLiteral(":/translations")) && QCoreApplication::installTranslator(tradutor))
        tradutor_ = tradutor;
    else
        delete tradutor;
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(Database1(), QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(:empresa)"));
    q.bind(QStringLiteral("empresa"), empresa);
    q.exec();
}

void Database1AfterConnect(db::Database &db, const ParamList &params)
{
    // The session's date and number settings are set before the company is chosen.
    db::Query(db, QStringLiteral("SELECT kavro.set_nls_parameters()")).exec();
    db::Query empresa(db, QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(:empresa)"));
    empresa.bind(QStringLiteral("empresa"), toIntOr(params.value(QStringLiteral("DEFAULT COMPANY")), 1));
    empresa.exec();
}

} // namespace kavro
