#pragma once

#include <QWidget>

class ModuleLoader;

// The host's menu: the module's two screens, as the suite's menu offers them.
class Launcher : public QWidget {
    Q_OBJECT
public:
    Launcher(ModuleLoader &module, bool modal, const QString &sessao, QWidget *parent = nullptr);

private:
    void abre(void (ModuleLoader::*entrada)(bool));

    ModuleLoader &module_;
    bool modal_;
};
