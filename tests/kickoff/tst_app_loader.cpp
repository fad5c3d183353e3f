// The loader thread: what the receiver sees for each way the start program's core can turn out.
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <stdexcept>

#include "kickoff/app_loader.h"
#include "stdout_capture.h"

using kickoff::AppLoader;
using kickoff::LoadedCore;

namespace {

// Each value is one way the main class or the core it returns can turn out; main_class_for and
// FakeCore act on it, and each row of outcomes_data pairs one value with the progress, output and
// handover it should give.
enum class Outcome { Valid, NotValid, ConstructorThrows, ConstructorThrowsOther, NoObject, ValidityThrows };

// What happened on the loader thread, read on the GUI thread once the thread has ended.
struct Trace {
    // Atomics because these are written on the loader thread and read on the GUI thread after
    // wait(); constructions counts calls of the main class, which every test here expects to be
    // exactly one.
    std::atomic<int> constructions{0};
    std::atomic<QThread *> constructed_on{nullptr};
    std::atomic<QCoreApplication *> app_argument{nullptr};
    std::atomic<QObject *> splash_argument{nullptr};
    // Set by ~FakeCore; the outcomes test compares it with builds_object to tell whether a built
    // core that was not handed over has been released.
    std::atomic<bool> destroyed{false};
    std::atomic<QThread *> destroyed_on{nullptr};
};

class FakeCore : public LoadedCore {
public:
    // trace_ is a reference, so the Trace must outlive the core; each test keeps its Trace on the
    // stack and deletes any handed core before the Trace goes away.
    FakeCore(Outcome outcome, Trace &trace) : outcome_(outcome), trace_(trace)
    {
        // A child made on the loader thread, as a real core's library or settings watcher is.
        auto *child = new QTimer(this);
        // The name lets the test find this child after handover and check that it moved to the GUI
        // thread together with its parent.
        child->setObjectName(QStringLiteral("child"));
    }

    ~FakeCore() override
    {
        // Recording the thread lets the tests tell a release on the loader thread (not handed
        // over) from a delete on the GUI thread (handed over).
        trace_.destroyed_on = QThread::currentThread();
        trace_.destroyed = true;
    }

    bool is_valid() const override
    {
        // Lets the failure come from is_valid itself, after construction; the matching row expects
        // progress 5 and 90 and a "Loader error:" line carrying this message.
        if (outcome_ == Outcome::ValidityThrows)
            throw std::runtime_error("settings cannot be read");
        return outcome_ == Outcome::Valid;
    }

private:
    Outcome outcome_;
    Trace &trace_;
};

// Builds a main class that records its call in trace and then throws, returns nothing or returns a
// FakeCore as outcome says; the lambda captures trace by reference, so the Trace must outlive the
// loader run.
kickoff::MainClass main_class_for(Outcome outcome, Trace &trace)
{
    return [outcome, &trace](QCoreApplication *app, QObject *splash) -> std::unique_ptr<LoadedCore> {
        ++trace.constructions;
        trace.constructed_on = QThread::currentThread();
        trace.app_argument = app;
        trace.splash_argument = splash;
        if (outcome == Outcome::ConstructorThrows)
            throw std::runtime_error("library file is locked");
        // An int rather than a std::exception, so the loader's catch-all branch runs; the matching
        // row expects "Loader error: unknown error".
        if (outcome == Outcome::ConstructorThrowsOther)
            throw 42;
        // Returns no object without throwing; the row expects progress 5 and 90 and nothing built,
        // so trace.destroyed stays false.
        if (outcome == Outcome::NoObject)
            return nullptr;
        return std::make_unique<FakeCore>(outcome, trace);
    };
}

// Everything the GUI thread receives from one run, in arrival order.
struct Received {
    QStringList events;
    QList<int> progress;
    int finished_calls = 0;
    int thread_ended_calls = 0;
    // The QPointer turns null if the core is destroyed, while raw_core keeps the address that was
    // handed over, so a test can delete it or check that the signal carried nullptr.
    QPointer<LoadedCore> core;
    LoadedCore *raw_core = nullptr;
};

// Runs one loader with a receiver on the GUI thread, up to the end of its thread, and delivers
// everything it posted.
void run_loader(kickoff::MainClass main_class, QObject *splash, Received &received)
{
    // The loader is a QThread and lives only for this call, so every check of what it posted is
    // made on Received after the thread has ended.
    AppLoader loader(QCoreApplication::instance(), std::move(main_class), splash);
    QObject receiver;
    // The receiver lives on the GUI thread while these signals are emitted on the loader thread,
    // so the lambdas run only when the queued events are delivered below.
    QObject::connect(&loader, &AppLoader::progress, &receiver, [&received](int percent) {
        received.progress.append(percent);
        received.events.append(QStringLiteral("progress"));
    });
    QObject::connect(&loader, &AppLoader::finished, &receiver, [&received](LoadedCore *core) {
        ++received.finished_calls;
        received.raw_core = core;
        received.core = core;
        received.events.append(QStringLiteral("finished"));
    });
    // The cast selects QThread::finished, the end of the thread, and not AppLoader::finished with
    // its core argument.
    QObject::connect(static_cast<QThread *>(&loader), &QThread::finished, &receiver,
                     [&received] { ++received.thread_ended_calls; });
    loader.start();
    // wait() only joins the thread; the queued signals stay pending until the two calls after it
    // deliver them, and the tests expect AppLoader::finished to be the last event.
    QVERIFY(loader.wait(20000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestAppLoader : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QList<int>>("expected_progress");
        QTest::addColumn<QByteArray>("expected_output");
        QTest::addColumn<bool>("hands_over");
        QTest::addColumn<bool>("builds_object");

        // Only a valid core reaches 100 and is handed over; a main class that returns, with or
        // without an object, reaches 90, and one that throws stops at 5.
        QTest::newRow("valid") << Outcome::Valid << QList<int>{5, 90, 100} << QByteArray() << true << true;
        QTest::newRow("not valid") << Outcome::NotValid << QList<int>{5, 90} << QByteArray() << false << true;
        QTest::newRow("constructor throws")
            << Outcome::ConstructorThrows << QList<int>{5} << QByteArray("Loader error: library file is locked\n")
            << false << false;
        QTest::newRow("constructor throws a non-exception")
            << Outcome::ConstructorThrowsOther << QList<int>{5} << QByteArray("Loader error: unknown error\n")
            << false << false;
        QTest::newRow("no object") << Outcome::NoObject << QList<int>{5, 90}
                                   << QByteArray("Loader error: the main class gave no object\n") << false << false;
        QTest::newRow("is_valid throws")
            << Outcome::ValidityThrows << QList<int>{5, 90} << QByteArray("Loader error: settings cannot be read\n")
            << false << true;
    }

    void outcomes()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QList<int>, expected_progress);
        QFETCH(QByteArray, expected_output);
        QFETCH(bool, hands_over);
        QFETCH(bool, builds_object);

        Trace trace;
        QObject splash;
        Received received;
        StdoutCapture output;
        run_loader(main_class_for(outcome, trace), &splash, received);
        QCOMPARE(output.text(), expected_output);

        QCOMPARE(received.progress, expected_progress);
        QCOMPARE(received.finished_calls, 1);
        QCOMPARE(received.events.last(), QStringLiteral("finished"));
        QCOMPARE(received.thread_ended_calls, 1);

        // The main class ran once, on the loader thread, with the application and the screen.
        QCOMPARE(trace.constructions.load(), 1);
        // Comparing against the current thread is enough because the test body runs on the GUI
        // thread.
        QVERIFY(trace.constructed_on.load() != QThread::currentThread());
        QCOMPARE(trace.app_argument.load(), QCoreApplication::instance());
        QCOMPARE(trace.splash_argument.load(), &splash);

        // On handover the core and its QTimer child must both belong to the application's thread,
        // and deleting the core here must run its destructor on this thread.
        if (hands_over) {
            QVERIFY(received.core);
            QVERIFY(!trace.destroyed);
            QCOMPARE(received.core->thread(), QCoreApplication::instance()->thread());
            auto *child = received.core->findChild<QTimer *>(QStringLiteral("child"));
            QVERIFY(child);
            QCOMPARE(child->thread(), QCoreApplication::instance()->thread());
            delete received.raw_core;
            QCOMPARE(trace.destroyed_on.load(), QThread::currentThread());
        } else {
            QCOMPARE(received.raw_core, nullptr);
            // An object built but not handed over is released on the thread it was made on.
            QCOMPARE(trace.destroyed.load(), builds_object);
            // builds_object is true only for the not-valid and is_valid-throws rows, where a
            // FakeCore exists and must have been destroyed on the loader thread.
            if (builds_object)
                QCOMPARE(trace.destroyed_on.load(), trace.constructed_on.load());
        }
    }

    void handed_core_receives_events_on_the_gui_thread()
    {
        Trace trace;
        Received received;
        run_loader(main_class_for(Outcome::Valid, trace), nullptr, received);
        QVERIFY(received.core);
        // The unique_ptr takes ownership, so the core is deleted on this thread when the test
        // returns.
        std::unique_ptr<LoadedCore> core(received.raw_core);

        // A queued call reaches the core through the GUI thread's event loop.
        QThread *ran_on = nullptr;
        // With the core as context object and a queued connection, the lambda runs on the thread
        // the core belongs to once sendPostedEvents delivers it, and that must be the GUI thread.
        QMetaObject::invokeMethod(core.get(), [&ran_on] { ran_on = QThread::currentThread(); }, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ran_on, QThread::currentThread());
    }

    void without_a_screen_the_main_class_gets_none()
    {
        Trace trace;
        Received received;
        run_loader(main_class_for(Outcome::NotValid, trace), nullptr, received);
        // With a null splash the main class receives nullptr, not some other object.
        QCOMPARE(trace.splash_argument.load(), nullptr);
    }

    void empty_main_class_is_a_failure()
    {
        Received received;
        StdoutCapture output;
        // A default-constructed MainClass fails before anything is built: progress stops at 5 and
        // finished carries nullptr.
        run_loader(kickoff::MainClass(), nullptr, received);
        QVERIFY(output.text().startsWith("Loader error: "));
        QCOMPARE(received.progress, QList<int>{5});
        QCOMPARE(received.finished_calls, 1);
        QCOMPARE(received.raw_core, nullptr);
    }

    void core_with_a_parent_is_a_failure()
    {
        // Such a core could not move to the GUI thread and would get no events there.
        struct ValidCore : LoadedCore {
            bool is_valid() const override { return true; }
        };
        std::atomic<QObject *> owner{nullptr};
        // The core is made a child of an object created on the loader thread, and Qt's
        // moveToThread refuses any object that has a parent.
        auto main_class = [&owner](QCoreApplication *, QObject *) -> std::unique_ptr<LoadedCore> {
            owner = new QObject;
            auto core = std::make_unique<ValidCore>();
            core->setParent(owner);
            return core;
        };
        Received received;
        StdoutCapture output;
        run_loader(main_class, nullptr, received);
        QCOMPARE(output.text(), QByteArray("Loader error: the core has a parent, so it cannot move to the GUI thread\n"));
        // Progress reaches 90 because the main class did return an object; the parent check fails
        // after that.
        QCOMPARE(received.progress, (QList<int>{5, 90}));
        QCOMPARE(received.raw_core, nullptr);
        // An empty children list shows the loader destroyed the parented core, since a destroyed
        // child leaves its parent's list; owner itself is deleted by the test.
        QVERIFY(owner.load()->children().isEmpty());
        delete owner.load();
    }
};

QTEST_GUILESS_MAIN(TestAppLoader)
#include "tst_app_loader.moc"
