/*
 * Wraps a shared library opened with dlopen: load resolves four exported symbols into function
 * pointers, the forwarding methods call them with null as the untyped first argument, and the
 * destructor calls LibExit once if it was not called yet, then unloads the library. load must
 * succeed before any forwarding method is used, since the pointers stay null otherwise.
 */
#include "module_loader.h"

#include <dlfcn.h>

ModuleLoader::~ModuleLoader()
{
    if (handle_) {
        if (!exited_)
            libExit();
        dlclose(handle_);
    }
}

bool ModuleLoader::load(const QString &path)
{
    // RTLD_NOW resolves all the library's symbols up front, so an unresolved dependency fails here
    // rather than at the first call.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = QString::fromLocal8Bit(dlerror());
        return false;
    }
    dbSync_ = reinterpret_cast<decltype(dbSync_)>(dlsym(handle_, "DBSync"));
    programacao_ = reinterpret_cast<decltype(programacao_)>(dlsym(handle_, "Ex_F_ProgramacaoOrdemProducao"));
    estacao_ = reinterpret_cast<decltype(estacao_)>(dlsym(handle_, "Ex_F_ImpressaoEtiquetasLogin"));
    libExit_ = reinterpret_cast<decltype(libExit_)>(dlsym(handle_, "LibExit"));
    // A library missing any one of the four exports is closed at once and handle_ is reset, so the
    // destructor has nothing to release.
    if (!dbSync_ || !programacao_ || !estacao_ || !libExit_) {
        error_ = QStringLiteral("%1 não exporta DBSync, Ex_F_ProgramacaoOrdemProducao, "
                                "Ex_F_ImpressaoEtiquetasLogin e LibExit")
                     .arg(path);
        dlclose(handle_);
        handle_ = nullptr;
        return false;
    }
    return true;
}

void ModuleLoader::dbSync(PGconn *conn) { dbSync_(nullptr, conn, nullptr); }
void ModuleLoader::openProgramacao(bool modal) { programacao_(nullptr, modal); }
void ModuleLoader::openEstacao(bool modal) { estacao_(nullptr, modal); }

void ModuleLoader::libExit()
{
    // Set before the call, so even if LibExit throws the destructor does not call it again.
    exited_ = true;
    libExit_();
}
