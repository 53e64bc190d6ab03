/*
 * Tests ExibeTela, which reads the server and local clocks, opens a modal screen only when clockOk
 * accepts the difference, and otherwise shows a warning through the dialogs object. Both clocks
 * are injected as a Relogios pair of functions, so the tests choose the difference and count the
 * server reads. The same file checks the screen factory and the global pointer it sets, and
 * LocalizadorComponentes, which loads translations from an INI-style file.
 */
#include "entry/exibe_tela.h"
#include "entry/localizador_componentes.h"
#include "entry/telas.h"
#include "support/dialogos_roteirizados.h"

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// A fixed local time keeps the results independent of the machine clock.
const QDateTime Agora(QDate(2026, 12, 15), QTime(12, 0, 0));

TEST(ClockRule, ThreeHoursExactlyPassesOneMillisecondMoreDoesNot)
{
    const struct {
        qint64 diferencaMs;
        bool ok;
    } casos[] = {
        {0, true},
        {3LL * 3600 * 1000, true},
        {-3LL * 3600 * 1000, true},
        {3LL * 3600 * 1000 + 1, false},
        {-3LL * 3600 * 1000 - 1, false},
        {3LL * 3600 * 1000 + 1000, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(clockOk(Agora.addMSecs(c.diferencaMs), Agora), c.ok) << c.diferencaMs;
}

// These fields are filled in by signal handlers and the clock function while ExibeTela runs.
struct Resultado {
    bool mostrada = false;
    bool destruida = false;
    int leiturasServidor = 0;
};

// Opens a test screen through ExibeTela with the server clock `diferenca` seconds ahead.
Resultado exibe(int diferenca, bool modal, test::DialogosRoteirizados &dialogs)
{
    Resultado r;
    // For a modal run, ExibeTela is expected to destroy the screen, which is checked through
    // destroyed. For a modeless run, the helper deletes it after checking visibility.
    auto *tela = new QDialog;
    QObject::connect(tela, &QObject::destroyed, [&r] { r.destruida = true; });
    if (modal)
        QTimer::singleShot(0, tela, [tela, &r] {
            r.mostrada = tela->isVisible();
            tela->accept();
        });
    Relogios relogios{[&r, diferenca] {
                          ++r.leiturasServidor;
                          return Agora.addSecs(diferenca);
                      },
                      [] { return Agora; }};
    ExibeTela(tela, modal, dialogs, relogios);
    if (!modal) {
        r.mostrada = tela->isVisible();
        delete tela;
    }
    return r;
}

TEST(ExibeTela, ModalScreenOpensOnlyWhenTheClocksAgree)
{
    test::DialogosRoteirizados dialogs;
    // Exactly three hours ahead opens the screen; one second more refuses it with the warning, and
    // the screen is still destroyed.
    Resultado r = exibe(3 * 3600, true, dialogs);
    EXPECT_TRUE(r.mostrada);
    EXPECT_TRUE(r.destruida) << "a modal screen is destroyed before the call returns";
    EXPECT_TRUE(dialogs.mostrados().isEmpty());

    r = exibe(3 * 3600 + 1, true, dialogs);
    EXPECT_FALSE(r.mostrada);
    EXPECT_TRUE(r.destruida);
    EXPECT_EQ(dialogs.mostrados(),
              QStringList{QStringLiteral("warning: Data/hora do servidor é muito diferente do computador local.")});
}

TEST(ExibeTela, ModelessScreenOpensWithoutTheCheckButStillAsksTheServer)
{
    test::DialogosRoteirizados dialogs;
    const Resultado r = exibe(10 * 3600, false, dialogs);
    EXPECT_TRUE(r.mostrada);
    // A ten-hour difference does not block a modeless screen, yet the server clock is read exactly
    // once.
    EXPECT_EQ(r.leiturasServidor, 1);
    EXPECT_TRUE(dialogs.mostrados().isEmpty());
}

TEST(ExibeTela, FailureReadingTheServerClockReachesTheCallerAndFreesTheScreen)
{
    test::DialogosRoteirizados dialogs;
    // The QPointer becomes null once the dialog is deleted. That shows the screen was freed even
    // though the server clock threw.
    QPointer<QDialog> tela = new QDialog;
    Relogios relogios{[]() -> QDateTime { throw std::runtime_error("conexão perdida"); }, [] { return Agora; }};
    EXPECT_THROW(ExibeTela(tela, true, dialogs, relogios), std::runtime_error);
    EXPECT_TRUE(tela.isNull());
}

} // namespace

namespace {

TEST(Telas, EachCallCreatesANewScreenAndTheGlobalNamesTheLast)
{
    std::unique_ptr<QWidget> primeira(criaTF_ImpressaoEtiquetasLogin());
    std::unique_ptr<QWidget> segunda(criaTF_ImpressaoEtiquetasLogin());
    EXPECT_NE(primeira.get(), segunda.get());
    // The global refers to the most recently created screen, not the first one.
    EXPECT_EQ(F_ImpressaoEtiquetasLogin.data(), segunda.get());
}

TEST(LocalizadorComponentes, UsesTheSecondLanguageOfTheFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // Lines starting with ';' are comments. The loader takes the second section, so the
        // Portuguese texts apply and the Spanish ones are ignored.
        QTextStream(&f) << "[English]\nCancel=Cancel\n[Portuguese]\n; comment\nCancel=Cancelar\n&Yes=&Sim\n[Spanish]\nCancel=Cancelar (es)\n";
    }
    LocalizadorComponentes localizador;
    ASSERT_TRUE(localizador.carrega(arquivo));
    EXPECT_EQ(localizador.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(localizador.translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    EXPECT_TRUE(localizador.translate("QPlatformTheme", "&No").isEmpty()) << "unknown texts keep the toolkit's own";
    // A failed load leaves the translator empty instead of keeping the texts loaded before.
    EXPECT_FALSE(localizador.carrega(dir.filePath(QStringLiteral("nao_existe.ini"))));
    EXPECT_TRUE(localizador.isEmpty());
}

} // namespace
