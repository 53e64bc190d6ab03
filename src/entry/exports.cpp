// The module's boundary with the host: four exports with C linkage and the load-time set-up.
// Failures of DBSync and of opening a screen reach the host as C++ exceptions derived from
// std::exception.

#include "common/c_pesquisa_global5.h"
#include "common/guarda.h"
#include "common/qt_dialogs.h"
#include "common/u_erro.h"
#include "entry/datamodule_library.h"
#include "entry/exibe_tela.h"
#include "entry/localizador_componentes.h"
#include "entry/telas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace kavro {
namespace {

LocalizadorComponentes *localizador = nullptr;

// The error dialog needs the application object, which the host creates before it loads the
// module (else DBSync creates it).
void criaF_Erro()
{
    if (!F_Erro && qobject_cast<QApplication *>(QCoreApplication::instance()))
        F_Erro = new TF_Erro;
}

__attribute__((constructor)) void inicializaModulo()
{
    criaF_Erro();
    DataModule_Library = new TDataModule_Library;
    // The toolkit's own texts, when the plant keeps a translation beside the executable.
    if (QCoreApplication::instance()) {
        auto *l = new LocalizadorComponentes;
        if (l->carrega(LocalizadorComponentes::arquivoPadrao()) && QCoreApplication::installTranslator(l))
            localizador = l;
        else
            delete l;
    }
}

void abreTela(QWidget *form, bool modal)
{
    QtDialogs dialogs;
    ExibeTela(form, modal, dialogs, relogiosReais(DataModule_Library->Database1()));
}

} // namespace
} // namespace kavro

using namespace kavro;

KAVRO_EXPORT void DBSync(void *, void *handle, void *)
{
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library;
    DataModule_Library->DBSync(static_cast<PGconn *>(handle));
    criaF_Erro();
    // The search dialog queries through the session just adopted; a new session, a new dialog.
    delete F_PesquisaGlobal5.data();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(DataModule_Library->Database1());
    if (F_Erro)
        F_Erro->setDatabase(&DataModule_Library->Database1());
    // From here every exception that escapes a handler of the module is shown by F_Erro.
    instalaTratadorExcecao([](const QString &mensagem) {
        if (F_Erro)
            F_Erro->Translate(mensagem);
    });
}

KAVRO_EXPORT void Ex_F_ProgramacaoOrdemProducao(void *, bool modal)
{
    DataModule_Library->Database1(); // refuses before anything is created when unbound
    abreTela(criaTF_ProgramacaoOrdemProducao(), modal);
}

KAVRO_EXPORT void Ex_F_ImpressaoEtiquetasLogin(void *, bool modal)
{
    DataModule_Library->Database1();
    abreTela(criaTF_ImpressaoEtiquetasLogin(), modal);
}

KAVRO_EXPORT void LibExit()
{
    instalaTratadorExcecao({});
    delete F_PesquisaGlobal5.data();
    F_PesquisaGlobal5 = nullptr;
    delete F_Erro.data();
    F_Erro = nullptr;
    delete DataModule_Library.data();
    DataModule_Library = nullptr;
    if (localizador) {
        QCoreApplication::removeTranslator(localizador);
        delete localizador;
        localizador = nullptr;
    }
}
