// The X11 window probe on a private X server, with two windows of this test's own: the title and
// the process asked for with a window's class are that window's, whichever window is asked next,
// and whichever window the last probe found in front.

#include "private_x_server.h"

#include <platform/window.h>

#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

namespace {

// What the probe is asked, in order, of window 0 or 1. InFront brings the window to the front and
// asks which window is there.
enum class Ask { Class, Title, Process, Foreground, InFront };

struct Question {
    Ask ask;
    int window;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Question>)

class TestX11WindowProbe : public QObject {
    Q_OBJECT

    std::array<std::unique_ptr<QWidget>, 2> windows_;

    std::string expected(const Question &question) const
    {
        const QWidget &window = *windows_[std::size_t(question.window)];
        switch (question.ask) {
        case Ask::Class: return QGuiApplication::applicationName().toStdString();
        case Ask::Title: return window.windowTitle().toStdString();
        case Ask::Process: return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString();
        case Ask::Foreground:
        case Ask::InFront: break;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        for (int i = 0; i < 2; ++i) {
            windows_[std::size_t(i)] = std::make_unique<QWidget>();
            windows_[std::size_t(i)]->setWindowTitle(QStringLiteral("Window %1 – ü").arg(i));
            windows_[std::size_t(i)]->setGeometry(40 + 300 * i, 40, 200, 100);
            windows_[std::size_t(i)]->show();
            QVERIFY(QTest::qWaitForWindowExposed(windows_[std::size_t(i)].get()));
        }
    }

    void cleanupTestCase()
    {
        for (auto &window : windows_)
            window.reset();
    }

    void answers_the_window_asked_data()
    {
        QTest::addColumn<std::vector<Question>>("questions");
        using enum Ask;
        QTest::newRow("class, title, process") << std::vector<Question>{{Class, 0}, {Title, 0}, {Process, 0}};
        QTest::newRow("title and process alone") << std::vector<Question>{{Title, 1}, {Process, 1}};
        QTest::newRow("the title twice") << std::vector<Question>{{Class, 0}, {Title, 0}, {Title, 0}};
        QTest::newRow("another window after the class")
            << std::vector<Question>{{Class, 0}, {Title, 1}, {Process, 1}, {Title, 0}};
        QTest::newRow("the class of one, then of the other")
            << std::vector<Question>{{Class, 0}, {Class, 1}, {Title, 1}, {Title, 0}};
        QTest::newRow("a new probe between") << std::vector<Question>{{Class, 0}, {Foreground, 0}, {Title, 0}};
        QTest::newRow("the same window in front again")
            << std::vector<Question>{{InFront, 0}, {Class, 0}, {Title, 0}, {InFront, 0}, {Class, 0}, {Process, 0}};
        QTest::newRow("another window in front than last time") << std::vector<Question>{
            {InFront, 0}, {Class, 0}, {Title, 0}, {Process, 0}, {InFront, 1}, {Title, 1}, {Class, 1}, {Process, 1}};
        QTest::newRow("the window in front, then questions about the other")
            << std::vector<Question>{{InFront, 0}, {InFront, 1}, {Title, 0}, {Class, 1}, {Title, 1}};
    }

    void answers_the_window_asked()
    {
        QFETCH(std::vector<Question>, questions);
        const auto probe = platform::make_native_window_probe();
        for (const Question &question : questions) {
            const auto window = platform::WindowHandle(windows_[std::size_t(question.window)]->winId());
            switch (question.ask) {
            case Ask::Class: QCOMPARE(probe->class_name(window), expected(question)); break;
            case Ask::Title: QCOMPARE(probe->title(window), expected(question)); break;
            case Ask::Process: QCOMPARE(probe->process_image(window), expected(question)); break;
            case Ask::Foreground: probe->foreground(); break;
            case Ask::InFront:
                windows_[std::size_t(question.window)]->activateWindow();
                QTRY_VERIFY(windows_[std::size_t(question.window)]->isActiveWindow());
                QCOMPARE(probe->foreground(), window);
                break;
            }
        }
    }

    // A window that is gone gives empty answers, asked ahead or not.
    void window_gone()
    {
        auto gone = std::make_unique<QWidget>();
        gone->setWindowTitle(QStringLiteral("gone"));
        gone->show();
        QVERIFY(QTest::qWaitForWindowExposed(gone.get()));
        const auto window = platform::WindowHandle(gone->winId());
        const auto probe = platform::make_native_window_probe();
        QCOMPARE(probe->title(window), std::string("gone"));
        gone.reset();
        QTRY_COMPARE(probe->class_name(window), std::string());
        QCOMPARE(probe->title(window), std::string());
        QCOMPARE(probe->process_image(window), std::string());
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestX11WindowProbe>(argc, argv);
}

#include "tst_x11_window_probe.moc"
