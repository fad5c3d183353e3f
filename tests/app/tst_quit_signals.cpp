// SIGTERM closes the program as closing its window does: a window with unsaved changes asks, and
// after Cancel the program runs on and the next SIGTERM asks again; so do SIGINT and SIGHUP. A
// SIGTERM while the question is open is dropped: the user is answering it. Any other dialog open
// is closed with the program, and after Cancel the windows the main window owns stay as they were.

#include "quit_signals.h"

#include <dialogs/app_alert.h>
#include <dialogs/app_input.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The handler has written the signal's byte by the time raise() returns: the event loop of the
// question that is open reads it now, and the user answers in a later turn of that loop.
void read_signal()
{
    QCoreApplication::processEvents();
}

// A window with unsaved changes: each close asks a question, answered in a later turn of its loop.
class AskingWindow : public QWidget {
public:
    int asked = 0;
    bool answer_cancel = true;
    bool signal_while_asking = false;
    int signal = SIGTERM;
    std::function<void()> cancelled;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++asked;
        dialogs::AppAlert question(this, QStringLiteral("question"), QStringLiteral("Unsaved changes"),
                                   QStringLiteral("Save them?"), QStringLiteral("Save"), QStringLiteral("Cancel"));
        QTimer::singleShot(0, &question, [this, &question] {
            if (signal_while_asking) {
                std::raise(signal);
                read_signal();
            }
            QTimer::singleShot(0, &question, [this, &question] {
                if (answer_cancel)
                    question.reject();
                else
                    question.accept();
            });
        });
        if (question.exec() == QDialog::Accepted)
            return;
        event->ignore();
        if (cancelled)
            cancelled();
    }
};

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::close_on_signals(*qApp); }

    // Quitting happens only in the application's own event loop, which this test runs.
    void each_signal_asks_until_the_window_lets_go_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT: Ctrl+C") << SIGINT;
#ifdef Q_OS_UNIX
        // Ended the program at once: a save on its way never reached the file.
        QTest::newRow("SIGHUP: its terminal closed, or the session's end") << SIGHUP;
#endif
    }
    void each_signal_asks_until_the_window_lets_go()
    {
        QFETCH(int, signal);
        AskingWindow window;
        window.signal = signal;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.signal_while_asking = true;
        window.cancelled = [&window, signal] {
            window.signal_while_asking = false;
            window.answer_cancel = false;
            QTimer::singleShot(0, qApp, [signal] { std::raise(signal); });
        };
        QTimer::singleShot(0, qApp, [signal] { std::raise(signal); });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); }); // no second question came
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(window.asked, 2);
        QVERIFY(!window.isVisible());
    }

    // After Cancel the program goes on as it was: the windows the main window owns (the AI panel
    // with its conversation, the profile window) were not closed before it asked. Many of them, as
    // the order in which Qt would close its windows is not fixed.
    void cancel_keeps_the_other_windows_open()
    {
        AskingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::vector<std::unique_ptr<QWidget>> owned;
        for (int i = 0; i < 12; ++i) {
            owned.push_back(std::make_unique<QWidget>(&window, Qt::Window));
            owned.back()->show();
        }
        window.cancelled = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(3); }); };
        QTimer::singleShot(0, qApp, [] { std::raise(SIGTERM); });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 3);
        QCOMPARE(window.asked, 1);
        QVERIFY(window.isVisible());
        for (const auto &other : owned)
            QVERIFY(other->isVisible());
    }

    // A question open when the signal comes stays open and takes the user's own answer: a delete
    // is not refused, and a group's name typed is not thrown away, for the user.
    void a_question_open_keeps_its_answer_data()
    {
        QTest::addColumn<bool>("name");
        QTest::newRow("yes or no") << false;
        QTest::newRow("a group's name") << true;
    }
    void a_question_open_keeps_its_answer()
    {
        QFETCH(bool, name);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<QDialog> question;
        if (name)
            question =
                std::make_unique<dialogs::AppInput>(&window, QStringLiteral("New group"), QStringLiteral("Group name"));
        else
            question = std::make_unique<dialogs::AppAlert>(
                &window, QStringLiteral("question"), QStringLiteral("Delete snippet"), QStringLiteral("Delete it?"),
                QStringLiteral("Delete"), QStringLiteral("Cancel"));
        constexpr int ANSWERED = 3;
        QTimer::singleShot(0, qApp, [&question, name] {
            QTimer::singleShot(0, question.get(), [&question, name] {
                std::raise(SIGTERM);
                read_signal();
                QTimer::singleShot(0, question.get(), [&question, name] {
                    if (name) {
                        auto *field = question->findChild<QLineEdit *>();
                        QTest::keyClicks(field, QStringLiteral("Work"));
                        QTest::keyClick(field, Qt::Key_Return);
                    } else
                        question->accept();
                });
            });
            const int result = question->exec();
            QCoreApplication::exit(result == QDialog::Accepted ? ANSWERED : 1);
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), ANSWERED);
        if (name)
            QCOMPARE(static_cast<dialogs::AppInput *>(question.get())->text_result().text, QStringLiteral("Work"));
        QVERIFY(window.isVisible());
    }

    // A message or a window of its own (the profile window) open when the signal comes is closed
    // with the program, the window closing as at a click on its close button: a session's end is
    // not held up by a dialog nobody answers.
    void other_dialogs_do_not_hold_the_program_data()
    {
        QTest::addColumn<bool>("message");
        QTest::newRow("a message") << true;
        QTest::newRow("a window of its own") << false;
    }
    void other_dialogs_do_not_hold_the_program()
    {
        QFETCH(bool, message);
        AskingWindow window;
        window.answer_cancel = false;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer::singleShot(0, qApp, [&window, message] {
            const std::unique_ptr<QDialog> open = message
                ? dialogs::AppAlert::info(&window, QStringLiteral("Saved"), QStringLiteral("The snippet is saved."))
                : std::make_unique<QDialog>(&window);
            QTimer::singleShot(0, open.get(), [] { std::raise(SIGTERM); });
            open->exec();
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); }); // the signal was dropped
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(window.asked, 1);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestQuitSignals)
#include "tst_quit_signals.moc"
