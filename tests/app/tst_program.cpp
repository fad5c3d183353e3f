// The program's start-up with its library file: examples written when there is none, a damaged
// file reported and left as it was, a close while the loader reads it. No X server here: the
// window opens offscreen, the listener cannot start and says so, and the test ends the program as
// a user would.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;

    QString library_path() const { return data_home.filePath("ZubDesk/library.json"); }

    // Starts the program with the given display and Qt platform (empty: none set) and reads its
    // error output until it holds awaited or the program ends; a program still running then is
    // ended (SIGTERM). Returns its exit code, or -1 when it was ended, and fills its error output.
    int run(QByteArray &errors, const QByteArray &awaited, const QString &display = {},
            const QString &platform = "offscreen")
    {
        QProcess program;
        start(program, display, platform);
        read_until(program, errors, awaited);
        const bool running = program.state() == QProcess::Running;
        if (running)
            program.terminate();
        program.waitForFinished(30000);
        errors += program.readAllStandardError();
        return running ? -1 : program.exitCode();
    }

    // Starts the program (through nohup when asked), its error output the channel read.
    void start(QProcess &program, const QString &display = {}, const QString &platform = "offscreen",
               bool nohup = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        env.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        env.insert("DISPLAY", display);
        program.setProcessEnvironment(env);
        program.setReadChannel(QProcess::StandardError);
        const QString path = qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM");
        if (nohup)
            program.start("nohup", {path});
        else
            program.start(path, {});
    }

    static void read_until(QProcess &program, QByteArray &errors, const QByteArray &awaited)
    {
        errors.clear();
        while (!errors.contains(awaited) && program.waitForReadyRead(30000))
            errors += program.readAllStandardError();
    }

    void write_library(const QByteArray &content)
    {
        QDir().mkpath(data_home.filePath("ZubDesk"));
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void init()
    {
        QVERIFY(data_home.isValid());
        QFile::remove(library_path());
        QDir(library_path()).removeRecursively();
    }

    void examples_written_when_missing()
    {
        QByteArray errors;
        run(errors, "cannot listen"); // no keyboard here
        QVERIFY2(errors.contains("cannot listen"), errors.constData());
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray snippets = QJsonDocument::fromJson(file.readAll())["snippets"].toArray();
        QCOMPARE(snippets.size(), 3);
        QCOMPARE(snippets[0]["command"].toString(), "+sig");
        QVERIFY(snippets[0]["encoded_text"].toString().toUcs4().contains(0x1D5DD)); // bold "J"
    }

    void damaged_library_left_alone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not JSON") << QByteArray("{\"snippets\": [") << QByteArray("not valid JSON");
        QTest::newRow("no snippet list") << QByteArray("{\"items\": []}") << QByteArray("no \"snippets\" list");
        QTest::newRow("a list, not an object") << QByteArray("[1, 2]") << QByteArray("no \"snippets\" list");
        QTest::newRow("entry that is not a snippet")
            << QByteArray("{\"snippets\": [42]}") << QByteArray("not a snippet");
        QTest::newRow("two snippet lists, joined by hand")
            << QByteArray(R"({"snippets": [{"name": "Mine"}], "snippets": [{"name": "Theirs"}]})")
            << QByteArray("more than one \"snippets\" list");
    }
    void damaged_library_left_alone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, message);
        write_library(content);
        QByteArray errors;
        run(errors, message);
        QVERIFY2(errors.contains(message), errors.constData());
        QVERIFY(!errors.contains("cannot listen")); // no window, no listener
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    // A folder or a pipe where the library should be is reported, not taken for a missing library
    // and replaced with the examples; the pipe, which nobody writes to, does not hold the start.
    void something_else_in_the_library_place_left_alone_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("a folder") << false << QByteArray("a folder, not a file");
        QTest::newRow("a named pipe") << true << QByteArray("not a regular file");
    }
    void something_else_in_the_library_place_left_alone()
    {
        QFETCH(bool, pipe);
        QFETCH(QByteArray, message);
        QVERIFY(QDir().mkpath(pipe ? data_home.filePath("ZubDesk") : library_path()));
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(library_path()).constData(), 0600), 0);
        QByteArray errors;
        run(errors, message);
        QVERIFY2(errors.contains(message), errors.constData());
        QVERIFY(!errors.contains("cannot listen")); // no window, no listener
        const QFileInfo place(library_path());
        QVERIFY(place.exists() && !place.isFile());
        QCOMPARE(place.isDir(), !pipe);
    }

    // Closed while the loader still reads a large library: the program ends, leaving the library
    // as it was and nothing behind.
    void closed_while_loading()
    {
        QJsonArray snippets;
        const QString text = QString("A line of a long snippet. ").repeated(20);
        for (int i = 0; i < 20000; ++i) {
            snippets.append(QJsonObject{{"name", QString("Snippet %1").arg(i)},
                                        {"command", QString("+s%1").arg(i)},
                                        {"group", QString("Group %1").arg(i % 40)},
                                        {"encoded_text", text}});
        }
        const QByteArray library = QJsonDocument(QJsonObject{{"snippets", snippets}}).toJson(QJsonDocument::Compact);
        write_library(library);
        qputenv("QT_LOGGING_RULES", "zub.app.debug=true");
        QByteArray errors;
        const int status = run(errors, "loading progress 5");
        qunsetenv("QT_LOGGING_RULES");
        QVERIFY2(errors.contains("loading progress 5"), errors.constData());
        QCOMPARE(status, -1);
        QVERIFY2(!errors.contains("LeakSanitizer"), errors.constData());
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), library);
    }

    // A hangup (its terminal closed, the end of the session) closes the program as SIGTERM does,
    // instead of ending it at once before its last save reaches the file; started with nohup, the
    // hangup stays ignored, as asked, and the program runs on.
    void a_hangup_closes_the_program_unless_ignored_data()
    {
        QTest::addColumn<bool>("nohup");
        QTest::newRow("closes it") << false;
        QTest::newRow("started with nohup") << true;
    }
    void a_hangup_closes_the_program_unless_ignored()
    {
        QFETCH(bool, nohup);
        QProcess program;
        start(program, {}, "offscreen", nohup);
        QByteArray errors;
        read_until(program, errors, "cannot listen"); // the window is up
        QVERIFY2(errors.contains("cannot listen"), errors.constData());
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGHUP), 0);
        if (nohup) {
            QVERIFY2(!program.waitForFinished(3000), program.readAllStandardError().constData());
            program.terminate();
        }
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Without a reachable X server the program says why and ends, instead of Qt's abort.
    void no_display_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("DISPLAY not set") << "" << QByteArray("needs an X display");
        QTest::newRow("DISPLAY names no server")
            << ":987" << QByteArray("cannot reach the X server named by DISPLAY (:987)");
    }
    void no_display()
    {
        QFETCH(QString, display);
        QFETCH(QByteArray, message);
        QByteArray errors;
        QCOMPARE(run(errors, "never said", display, {}), 1);
        QVERIFY2(errors.contains(message), errors.constData());
        QVERIFY2(!errors.contains("reinstalling"), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
