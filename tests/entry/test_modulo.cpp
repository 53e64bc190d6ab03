// The module as the host sees it: the built libkavro_pcp.so and the kavro-host program.

#include "db/query.h"
#include "entry/handover.h"
#include "support/banco_teste.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace kavro;
using kavro::db::Query;

namespace {

// KAVRO_BIN_DIR is a macro supplied to the build, naming the directory that holds the built
// library and the host program.
const QString Bin = QStringLiteral(KAVRO_BIN_DIR);

TEST(Modulo, ExportsExactlyTheFourEntryPoints)
{
    QProcess nm;
    // nm -D --defined-only lists the dynamic symbols the library itself defines. In each "address
    // type name" line, type T marks a global code symbol.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), Bin + QStringLiteral("/libkavro_pcp.so")});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList funcoes;
    for (const QString &linha : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() == 3 && partes[1] == QLatin1String("T"))
            funcoes << partes[2];
    }
    // Sorting makes the comparison independent of nm's output order.
    funcoes.sort();
    EXPECT_EQ(funcoes, (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_ImpressaoEtiquetasLogin"),
                                    QStringLiteral("Ex_F_ProgramacaoOrdemProducao"), QStringLiteral("LibExit")}));
}

class ModuloBanco : public test::BancoTeste {};

TEST_F(ModuloBanco, HostBindsTheModuleAndOpensAScreen)
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL keeps
    // the module's symbols out of later lookups.
    void *modulo = dlopen((Bin + QStringLiteral("/libkavro_pcp.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(modulo, nullptr) << dlerror();
    // The casts must match the exported signatures. DBSync takes the session handle as its second
    // pointer.
    auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(modulo, "DBSync"));
    auto programacao = reinterpret_cast<void (*)(void *, bool)>(dlsym(modulo, "Ex_F_ProgramacaoOrdemProducao"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(modulo, "LibExit"));

    // Before DBSync a screen is refused with an exception the host can catch.
    EXPECT_THROW(programacao(nullptr, false), std::exception);

    auto sessao = conecta();
    EscreveParametrosSessao(*sessao, {{QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
    dbSync(nullptr, sessao->handle(), nullptr);
    // No rows remain after dbSync, so the hand-over written just before was consumed.
    EXPECT_EQ(Query(*sessao, QStringLiteral("SELECT count(*) FROM kavro.kavro_session")).exec().scalar().toInt(), 0);

    programacao(nullptr, false);
    QWidget *tela = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_ProgramacaoOrdemProducao") && w->isVisible())
            tela = w;
    ASSERT_NE(tela, nullptr);
    tela->close(); // modeless screens delete themselves on close
    // Flushing deferred deletes removes the closed screen now, so it cannot be found by the modal
    // step below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Modal: the call returns when the screen closes.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_ProgramacaoOrdemProducao"))
                w->close();
    });
    programacao(nullptr, true);

    // The shared error and search dialogs live from the binding to LibExit.
    auto dialogos = [] {
        QStringList nomes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_Erro") || w->objectName() == QLatin1String("F_PesquisaGlobal5"))
                nomes << w->objectName();
        nomes.sort();
        return nomes;
    };
    // The error and search dialogs are created by binding the module.
    EXPECT_EQ(dialogos(), (QStringList{QStringLiteral("F_Erro"), QStringLiteral("F_PesquisaGlobal5")}));

    libExit();
    EXPECT_TRUE(dialogos().isEmpty());
    // LibExit removes the module's dialogs but leaves the host's connection usable.
    EXPECT_EQ(Query(*sessao, QStringLiteral("SELECT 1")).exec().scalar().toInt(), 1) << "the host's session stays open";
    dlclose(modulo);
}

struct Execucao {
    int codigo;
    QString erro;
};

Execucao host(const QStringList &args)
{
    QProcess p;
    p.start(Bin + QStringLiteral("/kavro-host"), args);
    // After 30 seconds the host is killed and reported as code -1, so a hung program fails the
    // case instead of stalling the suite.
    if (!p.waitForFinished(30000)) {
        p.kill();
        return {-1, QStringLiteral("timeout")};
    }
    // Only the program's own lines: the toolkit may add notices of its own.
    const QStringList linhas = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'));
    // After filtering and joining, a message with no newline means at most one program line was
    // written, which the failure test relies on.
    return {p.exitCode(), linhas.filter(QRegularExpression(QStringLiteral("^kavro-host: "))).join(QLatin1Char('\n'))};
}

QString conninfo(const QString &banco, const QString &user, const QString &password)
{
    QStringList partes;
    // Each pair becomes keyword='value', the form libpq accepts in a connection string.
    for (const auto &[k, v] : test::palavras(banco, user, password))
        partes << QString::fromUtf8(k) + QStringLiteral("='") + QString::fromUtf8(v) + QLatin1Char('\'');
    return partes.join(QLatin1Char(' '));
}

TEST_F(ModuloBanco, HostReportsEachFailureInOneLine)
{
    const struct {
        const char *caso;
        QStringList args;
        const char *trecho;
    } casos[] = {
        {"unreachable server", {QStringLiteral("--db"), QStringLiteral("host=/nonexistent dbname=x connect_timeout=2")},
         "cannot connect to the database"},
        {"wrong password", {QStringLiteral("--db"), conninfo(nomeBanco(), QStringLiteral("operador"), QStringLiteral("x"))},
         "password authentication failed"},
        {"database without the suite", {QStringLiteral("--db"), conninfo(QStringLiteral("postgres"), QStringLiteral("postgres"), {})},
         "cannot prepare the session"},
        {"bad screen", {QStringLiteral("--screen"), QStringLiteral("nada")}, "--screen must be pcp or estacao"},
    };
    // Each failure must end with a nonzero exit code and exactly one "kavro-host: " line
    // containing the expected text.
    for (const auto &c : casos) {
        const Execucao e = host(c.args);
        EXPECT_NE(e.codigo, 0) << c.caso;
        EXPECT_TRUE(e.erro.startsWith(QStringLiteral("kavro-host: "))) << c.caso << ": " << e.erro.toStdString();
        EXPECT_TRUE(e.erro.contains(QString::fromUtf8(c.trecho))) << c.caso << ": " << e.erro.toStdString();
        EXPECT_EQ(e.erro.count(QLatin1Char('\n')), 0) << c.caso << ": " << e.erro.toStdString();
    }
}

} // namespace
