// The listener's snippet on a real X clipboard: the host says each time a program pasted it and
// when it left the clipboard unread, for another program's copy or the next snippet. Starts its own Xvfb.
#include "private_x_server.h"
#include "snippet_host.h"
#include "snippet_library.h"

#include <X11/Xlib.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the listener heard of one snippet.
struct Heard {
    int pasted = 0;
    int gone = 0;
};

// Another X client, as a program the user copies in: it owns the clipboard until it goes.
class AnotherProgram {
public:
    AnotherProgram() : display_(XOpenDisplay(nullptr)) {}
    ~AnotherProgram()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    AnotherProgram(const AnotherProgram &) = delete;
    AnotherProgram &operator=(const AnotherProgram &) = delete;

    bool copy()
    {
        if (!display_)
            return false;
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        XSetSelectionOwner(display_, clipboard, window, CurrentTime);
        return XGetSelectionOwner(display_, clipboard) == window;
    }

private:
    Display *display_;
};

// Another process reads the plain text, as the target's paste does, while this one serves it.
bool paste_in_another_program()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", "text/plain"});
    if (!xclip.waitForStarted(5000))
        return false;
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return false;
    return xclip.readAllStandardOutput() == "Hi";
}

} // namespace

class TestSnippetHostX11 : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<app::SnippetLibrary> library;
    std::unique_ptr<app::SnippetHost> host;

    bool put(const std::shared_ptr<Heard> &heard)
    {
        return host->set_clipboard_rich(
            "<b>Hi</b>", "Hi", [heard] { ++heard->pasted; }, [heard] { ++heard->gone; }, {});
    }

private slots:
    void init()
    {
        library = std::make_unique<app::SnippetLibrary>(folder.filePath("snippets.json"));
        host = std::make_unique<app::SnippetHost>(*library);
    }
    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        host.reset();
        library.reset();
    }

    void the_listener_hears_what_became_of_its_snippet_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<int>("gone");
        QTest::newRow("the target pasted it") << "paste" << 1 << 0;
        // A target lagging behind pastes it for the Ctrl+V before and then for its own.
        QTest::newRow("the target pasted it twice") << "paste" << 2 << 0;
        QTest::newRow("another program copied over it") << "copy" << 0 << 1;
        QTest::newRow("the next snippet replaced it") << "next" << 0 << 1;
    }
    void the_listener_hears_what_became_of_its_snippet()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, pasted);
        QFETCH(int, gone);
        const auto heard = std::make_shared<Heard>();
        QVERIFY(put(heard));
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
        AnotherProgram other;
        if (meanwhile == "paste") {
            for (int i = 0; i < pasted; ++i)
                QVERIFY(paste_in_another_program());
        } else if (meanwhile == "copy") {
            QVERIFY(other.copy());
        } else {
            QVERIFY(put(std::make_shared<Heard>()));
        }
        QTRY_COMPARE(heard->pasted + heard->gone, pasted + gone);
        QCOMPARE(heard->pasted, pasted);
        QCOMPARE(heard->gone, gone);
    }

    // The listener asks ahead of the pause's end: the next snippet is made meanwhile, but goes on
    // the clipboard, and the last one leaves it, only once the pause is over.
    void the_next_snippet_goes_on_only_when_due()
    {
        const auto last = std::make_shared<Heard>();
        QVERIFY(put(last));
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QString held_at_due;
        int gone_at_due = -1;
        QVERIFY(host->set_clipboard_rich(
            "<b>Next</b>", "Next", [] {}, [] {},
            [&] {
                held_at_due = QGuiApplication::clipboard()->text();
                gone_at_due = last->gone;
            }));
        QCOMPARE(held_at_due, "Hi");
        QCOMPARE(gone_at_due, 0);
        QCOMPARE(last->gone, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Next");
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestSnippetHostX11>(argc, argv);
}

#include "tst_snippet_host_x11.moc"
