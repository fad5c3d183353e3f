#pragma once
// Finding the parts of a sign-in window the way a user sees them: the fields by their echo mode,
// the buttons by their style hooks.

#include "login_window.h"

#include <commonwidgets/modern_dropdown.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

struct SignInWidgets {
    explicit SignInWidgets(QWidget *window)
    {
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            (field->echoMode() == QLineEdit::Normal ? email : password) = field;
        language = window->findChild<commonwidgets::ModernDropdown *>();
        forgot = window->findChild<QPushButton *>(QStringLiteral("linkButton"));
        register_button = window->findChild<QPushButton *>(QStringLiteral("secondary"));
        login = window->findChild<QPushButton *>(QStringLiteral("primary"));
    }

    QLineEdit *email = nullptr;
    QLineEdit *password = nullptr;
    commonwidgets::ModernDropdown *language = nullptr;
    QPushButton *forgot = nullptr;
    QPushButton *register_button = nullptr;
    QPushButton *login = nullptr;
};

// The sign-in windows that exist now, and the one that is shown.
inline QList<gatehouse::LoginWindow *> sign_in_windows()
{
    QList<gatehouse::LoginWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<gatehouse::LoginWindow *>(widget))
            windows.append(window);
    }
    return windows;
}

inline gatehouse::LoginWindow *shown_sign_in_window()
{
    for (gatehouse::LoginWindow *window : sign_in_windows()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}
