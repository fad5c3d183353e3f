// The installed program: `cmake --install` into a temporary prefix lays out bin/, lib/, data/
// and styles/, and the installed zub-snippets, started on a private X server from a working
// folder without data, finds its data beside itself rather than in the source tree.

#include "private_x_server.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;

    QString installed(const QString &relative) const { return QDir(prefix.path()).filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        QProcess install;
        install.start(qEnvironmentVariable("ZUB_CMAKE"),
                      {"--install", qEnvironmentVariable("ZUB_BUILD_DIR"), "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {"bin/zub-snippets", "lib/libhotkeys.so", "lib/libglyphrun.so", "lib/libresources.so",
                                 "lib/libshellview.so", "data/emojis_raw.json", "data/emojis.json"})
            QTest::newRow(path) << QString(path);
    }
    void layout()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo::exists(installed(path)), qPrintable(path));
    }

    // Nothing of the build may be needed: the program runs on the installed libraries and reports
    // the install prefix as the folder that holds data/ and styles/.
    void installed_program_finds_its_files()
    {
        QTemporaryDir elsewhere;
        QTemporaryDir data_home;
        QVERIFY(elsewhere.isValid() && data_home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ZUB_RESOURCE_ROOT");
        env.remove("LD_LIBRARY_PATH");
        env.insert("XDG_DATA_HOME", data_home.path());
        env.insert("QT_LOGGING_RULES", "zub.app.debug=true");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(elsewhere.path());
        program.start(installed("bin/zub-snippets"), {});
        QVERIFY(program.waitForStarted(10000));

        // A program built with sanitizers starts slowly on a busy machine: the wait ends once it
        // listens, or once it has ended or said nothing for a minute.
        QByteArray output;
        while (!output.contains("is listening") && program.waitForReadyRead(60000))
            output += program.readAllStandardOutput();
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(output.contains("is listening"), errors.constData());
        static const QRegularExpression root_line("resource root: ([^\\n]*)");
        const QRegularExpressionMatch root = root_line.match(QString::fromUtf8(errors));
        QVERIFY2(root.hasMatch(), errors.constData());
        QCOMPARE(QFileInfo(root.captured(1)).canonicalFilePath(), QFileInfo(prefix.path()).canonicalFilePath());
        QVERIFY(QFileInfo(QDir(root.captured(1)).filePath("data/emojis_raw.json")).isFile());
        QVERIFY2(!errors.contains("no data/ folder"), errors.constData());

        program.terminate();
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestInstall>(argc, argv);
}
#include "tst_install.moc"
