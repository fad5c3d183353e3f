#pragma once
// What the AI panel tests share: a resource root and a service configuration of their own, a
// stand-in for the snippet editor, and ways to reach the panel's widgets.

#include "card/welcome_card.h"
#include "chat/bubble.h"
#include "chat/chat_input.h"
#include "librarian/librarian_preview.h"
#include "musedeck/ai_panel_window.h"
#include "scoped_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include <memory>

// A resource root without language files (every text English) unless one is written, and a
// service configuration that is missing until the AI service is pointed somewhere.
class PanelEnvironment {
public:
    PanelEnvironment()
        : resource_root_("ZUB_RESOURCE_ROOT", folder_.path()),
          services_("ZUB_SERVICES_FILE", folder_.filePath(QStringLiteral("services.json")))
    {
        QDir(folder_.path()).mkpath(QStringLiteral("data"));
    }

    // data/en.json with this "labels" section.
    void write_labels(const QJsonObject &labels) const
    {
        write(QStringLiteral("data/en.json"), QJsonObject{{"labels", labels}});
    }

    void point_ai_at(const QUrl &origin) const
    {
        write(QStringLiteral("services.json"),
              QJsonObject{{"ai_service", QJsonObject{{"origin", origin.toString()}, {"key", "panel-test-key"}}}});
    }

    QString root() const { return folder_.path(); }
    QString services_file() const { return folder_.filePath(QStringLiteral("services.json")); }

private:
    void write(const QString &name, const QJsonObject &content) const
    {
        QFile file(folder_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(content).toJson());
    }

    QTemporaryDir folder_;
    ScopedEnv resource_root_;
    ScopedEnv services_;
};

// The snippet editor the panel reads and replaces.
struct EditorStandIn {
    QString body = QStringLiteral("Dear customer, thanks for your order.");
    QStringList applied;

    std::unique_ptr<musedeck::AIPanelWindow> open_panel(bool dark = true, QWidget *parent = nullptr)
    {
        return std::make_unique<musedeck::AIPanelWindow>([this] { return body; },
                                                         [this](const QString &text) {
                                                             applied.append(text);
                                                             body = text;
                                                         },
                                                         dark, parent);
    }
};

// Widgets scheduled for deletion are gone afterwards.
inline void flush_deletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class T = QWidget>
T *named(QObject *root, const char *object_name)
{
    return root->findChild<T *>(QLatin1String(object_name));
}

inline musedeck::WelcomeCard *card_of(QWidget *panel)
{
    flush_deletions();
    return panel->findChild<musedeck::WelcomeCard *>();
}

inline QList<musedeck::Bubble *> bubbles_of(QWidget *panel)
{
    flush_deletions();
    return panel->findChildren<musedeck::Bubble *>();
}

inline QPushButton *tab_button(QWidget *root, int index)
{
    return root->findChildren<QPushButton *>(QStringLiteral("AITabBtn")).value(index);
}

// Runs a single-shot timer's time-out now, as if its interval had passed.
inline void fire(QTimer *timer)
{
    QVERIFY(timer->isActive());
    QTimerEvent due(timer->timerId());
    QCoreApplication::sendEvent(timer, &due);
}
