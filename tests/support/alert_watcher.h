#pragma once
// Answers the themed message boxes (dialogs::AppAlert) a test's program brings up: records each
// box's badge, title and message and presses its OK button.

#include <dialogs/badges.h>

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

struct SeenAlert {
    QString glyph; // the badge: "i" info, "!" warning, "✕" error, "✓" success
    QString title;
    QString message;
    QWidget *parent;
};

// Records each themed box that comes up and presses its OK button; before_dismiss runs first,
// while the box is still open.
class AlertWatcher {
public:
    AlertWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    std::function<void(QWidget &)> before_dismiss;
    QList<SeenAlert> alerts;

private:
    void answer()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->objectName() != QStringLiteral("AppDialog") || !box->isVisible() || answered_.contains(box))
            return;
        answered_.append(box);
        const auto *badge = box->findChild<dialogs::Badge *>();
        alerts.append({badge ? badge->glyph() : QString(), box->findChild<QLabel *>(QStringLiteral("_title"))->text(),
                       box->findChild<QLabel *>(QStringLiteral("_msg"))->text(), box->parentWidget()});
        if (before_dismiss)
            before_dismiss(*box);
        box->findChild<QPushButton *>(QStringLiteral("_primary"))->click();
    }

    QTimer timer_;
    QList<QPointer<QWidget>> answered_;
};
