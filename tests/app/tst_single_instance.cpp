// One running program per user: a lock file that a running program holds, or is taking right now,
// keeps a second start out; one left behind by a program that is gone does not, whatever it holds.

#include "single_instance.h"

#include <resources/user_folder.h>
#include <sys/file.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;

    static QString lock_path() { return resources::user_file(QStringLiteral("zub-snippets.lock")); }

private slots:
    void init()
    {
        qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
        QVERIFY(resources::ensure_user_folder());
        QFile::remove(lock_path());
    }
    void cleanup() { app::release_single_instance(); }

    void a_lock_file_found_at_start_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no lock file
        QTest::addColumn<int>("age_seconds");
        QTest::addColumn<bool>("held"); // by a program that has it open and locked
        QTest::addColumn<bool>("granted");
        QTest::newRow("none") << QByteArray() << 0 << false << true;
        QTest::newRow("empty, left when the machine went down") << QByteArray("") << 3600 << false << true;
        QTest::newRow("garbled, left when the machine went down") << QByteArray("\0\0\0x", 4) << 3600 << false << true;
        QTest::newRow("empty, just made by a start taking it") << QByteArray("") << 0 << false << false;
        QTest::newRow("empty, held by a running program") << QByteArray("") << 3600 << true << false;
    }
    void a_lock_file_found_at_start()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, age_seconds);
        QFETCH(bool, held);
        QFETCH(bool, granted);
        QFile file(lock_path());
        if (!content.isNull()) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(content), content.size());
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age_seconds),
                                     QFileDevice::FileModificationTime));
            if (held)
                QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
            else
                file.close();
        }
        const app::InstanceClaim claim = app::claim_single_instance();
        QCOMPARE(claim.granted, granted);
        if (!granted) {
            QVERIFY2(claim.message.contains("already running"), qPrintable(claim.message));
            file.close();
            QFile left(lock_path());
            QVERIFY(left.open(QIODevice::ReadOnly));
            QCOMPARE(left.readAll(), content);
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
