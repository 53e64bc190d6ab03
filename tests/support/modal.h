#pragma once

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kavro::test {

// Runs acao on the next modal dialog that opens (other than the one open now, if any).
inline void quandoModal(std::function<void(QWidget *)> acao)
{
    QWidget *anterior = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, anterior] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == anterior)
            return;
        timer->stop();
        timer->deleteLater();
        acao(modal);
    });
    timer->start();
}

template <typename T>
T *filho(QWidget *w, const char *nome)
{
    return w->findChild<T *>(QString::fromLatin1(nome));
}

// Saves the widget as it shows to the screenshots folder of the build.
inline void fotografa(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KAVRO_SCREENSHOTS", QDir::temp().filePath(QStringLiteral("kavro-screenshots")));
    QDir().mkpath(pasta);
    w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace kavro::test
