// Finding data/ and styles/ and the per-user folder.
#include "resources/resource_root.h"
#include "resources/user_folder.h"
#include "scoped_env.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestResourceRoot : public QObject {
    Q_OBJECT

private slots:
    // With the override set, resource_root returns it as given, and resource_path joins it with
    // "/".
    void override_wins()
    {
        QTemporaryDir dir;
        qputenv("ZUB_RESOURCE_ROOT", dir.path().toUtf8());
        QCOMPARE(resources::resource_root(), dir.path());
        QCOMPARE(resources::resource_path(QStringLiteral("data/emojis.json")),
                 dir.path() + QStringLiteral("/data/emojis.json"));
    }

    // The program lies in a folder of a temporary layout that holds data/ folders where the table
    // says; started from a working folder without data/, it finds the given folder of the layout.
    void without_override_the_folders_above_the_program_are_searched_data()
    {
        QTest::addColumn<QString>("program_folder");
        QTest::addColumn<QStringList>("data_folders");
        QTest::addColumn<QString>("found");
        QTest::newRow("beside the program") << "app" << QStringList{"app/data"} << "app";
        QTest::newRow("installed: bin/ beside data/") << "prefix/bin" << QStringList{"prefix/data"} << "prefix";
        QTest::newRow("built inside the source tree")
            << "source/build/debug/bin" << QStringList{"source/data"} << "source";
        // When two folders above both hold data/, the nearer one is taken.
        QTest::newRow("the nearest wins")
            << "source/build/bin" << QStringList{"source/data", "source/build/data"} << "source/build";
        // source is three folders above bin in the source-tree row and is found; here it is four
        // above and is not, so the working folder is returned.
        QTest::newRow("too far above: the working folder")
            << "source/a/b/c/bin" << QStringList{"source/data"} << QString();
    }
    void without_override_the_folders_above_the_program_are_searched()
    {
        QFETCH(QString, program_folder);
        QFETCH(QStringList, data_folders);
        QFETCH(QString, found);
        QTemporaryDir layout;
        QTemporaryDir working;
        const QDir root(layout.path());
        QVERIFY(root.mkpath(program_folder));
        for (const QString &folder : data_folders)
            QVERIFY(root.mkpath(folder));
        const QString program_path = root.filePath(program_folder + QStringLiteral("/resource_root_probe"));
        // The probe's path comes from an environment variable, and the probe is copied so that it
        // runs from inside the layout.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZUB_RESOURCE_ROOT_PROBE"), program_path));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing the override is needed, or it would win over the search.
        env.remove(QStringLiteral("ZUB_RESOURCE_ROOT"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(working.path());
        program.start(program_path, {});
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        const QString root_found = QString::fromUtf8(program.readAllStandardOutput().trimmed());
        const QString expected = found.isEmpty() ? working.path() : root.filePath(found);
        // Both paths are compared in canonical form, since temporary folders may be reached
        // through symbolic links.
        QCOMPARE(QFileInfo(root_found).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    }

    void user_folder_follows_the_data_home()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The user folder is a fixed folder name under XDG_DATA_HOME, and asking for it does not
        // create it; only ensure_user_folder does.
        QCOMPARE(resources::user_folder(), home.path() + QStringLiteral("/ZubDesk"));
        QCOMPARE(resources::user_file(QStringLiteral("session.json")),
                 home.path() + QStringLiteral("/ZubDesk/session.json"));
        QVERIFY(!QFileInfo(resources::user_folder()).exists());
        QVERIFY(resources::ensure_user_folder());
        QVERIFY(QFileInfo(resources::user_folder()).isDir());
    }

    // A relative XDG_DATA_HOME is no folder: whatever the working folder, the files are in the
    // home's default data folder.
    void a_relative_data_home_is_passed_over_data()
    {
        // Each value is relative, one of them starting with a dash.
        QTest::addColumn<QString>("data_home");
        QTest::newRow("a bare name") << "data";
        QTest::newRow("from the working folder") << "./data";
        QTest::newRow("from the folder above") << "../data";
        QTest::newRow("a leading dash") << "-data";
    }
    void a_relative_data_home_is_passed_over()
    {
        QFETCH(QString, data_home);
        QTemporaryDir home;
        const ScopedEnv home_env("HOME", home.path());
        const ScopedEnv data_home_env("XDG_DATA_HOME", data_home);
        // Whatever the relative value, the result is HOME's ".local/share" followed by the same
        // folder name.
        QCOMPARE(resources::user_folder(), home.path() + QStringLiteral("/.local/share/ZubDesk"));
    }
};

QTEST_GUILESS_MAIN(TestResourceRoot)
#include "tst_resource_root.moc"
