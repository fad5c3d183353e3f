#pragma once
// Takes the web pages a test's program asks the desktop to open, instead of a browser: every
// http and https address that QDesktopServices::openUrl is given while the object lives.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class OpenedPages : public QObject {
    Q_OBJECT

public:
    OpenedPages()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~OpenedPages() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    QList<QUrl> pages;
    // Called as each page is opened: lets a test see what was on screen at that moment.
    std::function<void()> on_open;

public slots:
    void open(const QUrl &url)
    {
        pages << url;
        if (on_open)
            on_open();
    }
};
