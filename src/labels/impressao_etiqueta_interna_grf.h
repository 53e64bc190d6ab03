#pragma once

// Stored graphics: the operator loads the graphic files (GRF) of the label layouts in use into
// the printer. The packages of the layouts listed under IN-clause key 99 are preselected; the
// files of the chosen packages (key 1) are sent one by one, each successful send logged.

#include "labels/porta_impressora.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kavro {
class Dialogs;
namespace db {
class Database;
}
} // namespace kavro

namespace kavro::labels {

class ArquivoPortaImpressao;

struct PacoteGrf {
    int selecionado = 0;
    double id = 0;
    QString descricao;
};

struct LayoutUtilizado {
    double id = 0;
    QString descricao;
};

struct ArquivoGrf {
    int selecionado = 1;
    double id = 0;
    QString nomeArquivo;
    QString status;
    QString descricaoPacote;
};

// Before the station shows the package dialog: the layouts it uses, under key 99.
void DefineLayoutsUtilizados(db::Database &db, const QList<double> &idsLayout);

// The package dialog's rules (TF_ImpressaoEtiquetaInternaGRF).
class PacotesGrf {
public:
    explicit PacotesGrf(db::Database &db) : db_(db) {}

    // On show: every package unticked, the layouts in use, then the packages of those layouts
    // ticked.
    void abre();
    QList<PacoteGrf> &pacotes() { return pacotes_; }
    const QList<LayoutUtilizado> &layouts() const { return layouts_; }
    bool arquivosHabilitado() const { return !pacotes_.isEmpty(); }

    void selecionarTodos();
    void desmarcarTodos();
    void inverterSelecao();

    // "&Arquivos": the files of the ticked packages, read with the port of the port file.
    // Without a port file raises "A porta de impressão não foi selecionada!"; with no file in
    // the packages warns "É Necessário selecionar ao menos um pacote com arquivo!" and stops.
    QList<ArquivoGrf> arquivos(Dialogs &dialogs, const ArquivoPortaImpressao &arquivoPorta, QString &porta);

    // "&Sair": the layouts in use are cleared.
    void sair();

private:
    db::Database &db_;
    QList<PacoteGrf> pacotes_;
    QList<LayoutUtilizado> layouts_;
};

// The file dialog's rules (TF_ImpressaoEtiquetaInternaGRF_Enviar): each ticked file is sent
// on its own; a sent file is unticked, so sending again retries only the failed ones.
class EnvioArquivosGrf {
public:
    EnvioArquivosGrf(db::Database &db, Dialogs &dialogs, const QString &porta, QList<ArquivoGrf> arquivos);

    QList<ArquivoGrf> &arquivos() { return arquivos_; }
    // One line per file of the last send.
    const QStringList &memo() const { return memo_; }
    const QString &sPorta() const { return porta_; }
    void defineTempos(const TemposPorta &tempos) { tempos_ = tempos; }
    // Called as soon as each file's outcome is known (its memo line, status and tick set),
    // before the next file is sent, so a screen shows the send as it goes.
    void aoProcessarArquivo(std::function<void()> aviso) { aoProcessar_ = std::move(aviso); }

    // "&Enviar". Returns the number of files that failed.
    int enviar();

private:
    void enviaArquivo(ArquivoGrf &arquivo, const QString &estacao);
    void registraEnvio(const ArquivoGrf &arquivo, const QString &estacao);

    db::Database &db_;
    Dialogs &dialogs_;
    QString porta_;
    QList<ArquivoGrf> arquivos_;
    QStringList memo_;
    TemposPorta tempos_;
    std::function<void()> aoProcessar_;
};

} // namespace kavro::labels
