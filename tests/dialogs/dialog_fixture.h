#pragma once
// Helpers for the dialog tests: a private per-user folder with a chosen settings file, and a
// way to act on a modal dialog while exec() runs it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "resources/user_folder.h"
#include "scoped_env.h"

// Points the per-user folder at a fresh temporary folder; settings.json is written only when
// asked for.
class UserSettings
{
public:
    UserSettings() : data_home_("XDG_DATA_HOME", home_.path()) {}

    void write(const QByteArray &content)
    {
        QDir().mkpath(resources::user_folder());
        QFile file(resources::user_file(QStringLiteral("settings.json")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

private:
    QTemporaryDir home_;
    ScopedEnv data_home_;
};

// Runs act on the modal dialog once exec() has put it on screen and it holds the keyboard
// focus. A dialog that act leaves open is closed, so a failing check cannot hang the test.
inline void when_shown(std::function<void(QWidget *dialog)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (QTest::qWaitForWindowActive(dialog))
            act(dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

// The key goes where a real key press would: to the widget with the keyboard focus.
inline void press(QWidget *dialog, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : dialog, key);
}

inline QGraphicsDropShadowEffect *card_shadow(QWidget *dialog)
{
    auto *card = dialog->findChild<QWidget *>(QStringLiteral("_card"));
    return card ? qobject_cast<QGraphicsDropShadowEffect *>(card->graphicsEffect()) : nullptr;
}
