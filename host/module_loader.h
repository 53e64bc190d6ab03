#pragma once

#include <QString>

typedef struct pg_conn PGconn;

// The module as the host sees it: a library loaded with dlopen and its four exports.
class ModuleLoader {
public:
    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // Loads the library and finds the exports; false with errorString() otherwise.
    bool load(const QString &path);
    QString errorString() const { return error_; }

    // Each may throw what the module throws.
    void dbSync(PGconn *conn);
    void openProgramacao(bool modal);
    void openEstacao(bool modal);
    void libExit();

private:
    void *handle_ = nullptr;
    QString error_;
    void (*dbSync_)(void *, void *, void *) = nullptr;
    void (*programacao_)(void *, bool) = nullptr;
    void (*estacao_)(void *, bool) = nullptr;
    void (*libExit_)() = nullptr;
    bool exited_ = false;
};
