// A start that cannot make sure it runs only once (its per-user folder cannot be made, so neither
// can its lock) says why in a dialog, not only on an error output that a start from the desktop
// never shows, and leaves what is in the folder's place as it was. The real program on a private
// X server.

#include "desktop_driver.h"
#include "private_x_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using desktop::PATIENCE_MS;

class TestStartRefused : public QObject {
    Q_OBJECT

private slots:
    void the_reason_is_shown_data()
    {
        QTest::addColumn<QString>("in_place"); // what lies where the folder ZubDesk belongs
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to nowhere") << "dangling link";
    }
    void the_reason_is_shown()
    {
        QFETCH(QString, in_place);
        QTemporaryDir data_home;
        const QString folder = data_home.filePath("ZubDesk");
        const QByteArray kept = "notes the user keeps here";
        if (in_place == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(kept), kept.size());
        } else {
            QVERIFY(QFile::link(data_home.filePath("gone"), folder));
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!desktop::windows_of(program.processId()).isEmpty()
                                     || program.state() == QProcess::NotRunning,
                                 PATIENCE_MS);
        const bool dialog_shown = program.state() == QProcess::Running;
        if (dialog_shown) {
            program.terminate();
            QVERIFY(program.waitForFinished(PATIENCE_MS));
        }
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(dialog_shown, errors.constData());
        QVERIFY2(errors.contains("cannot create its folder"), errors.constData());

        if (in_place == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kept);
        } else {
            QCOMPARE(QFile::symLinkTarget(folder), data_home.filePath("gone"));
        }
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestStartRefused>(argc, argv);
}

#include "tst_start_refused.moc"
