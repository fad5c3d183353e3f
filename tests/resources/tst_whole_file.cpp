// The files of the per-user folder are replaced whole or not at all: when the disk is full, the
// writer says so and the old file stays as it was, with no temporary file left beside it.
#include "full_disk.h"
#include "resources/owner_only_file.h"
#include "resources/settings.h"
#include "resources/user_folder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

class TestWholeFile : public QObject {
    Q_OBJECT

    QTemporaryDir data_home_;

private slots:
    void init()
    {
        qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
        QDir(resources::user_folder()).removeRecursively();
        // The folder is created here because the test writes straight into it.
        QVERIFY(resources::ensure_user_folder());
    }

    void a_full_disk_leaves_the_file_as_it_was_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("settings") << "settings.json";
        QTest::newRow("a file for its owner only") << "session.json";
    }
    void a_full_disk_leaves_the_file_as_it_was()
    {
        QFETCH(QString, name);
        const QString path = resources::user_file(name);
        // 400 characters of padding make the old file over 400 bytes, so half of it is over 200.
        const QString padding(400, u'x');
        const QByteArray before = QJsonDocument(QJsonObject{{"theme", "light"}, {"padding", padding}}).toJson();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
        QString error;
        bool written = true;
        {
            // FullDisk is given half the old file's size and lives only in this block, so the
            // checks below run without it. The owner-only writer gets twice the old content, and
            // the settings writer gets the old object with theme changed; both are larger than
            // that half. The expected error holds the system text for EFBIG.
            const FullDisk full(before.size() / 2);
            if (name == "settings.json")
                written = resources::store_setting("theme", "dark", &error);
            else
                written = resources::write_owner_only(path, before + before, &error);
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Only the target file is left in the folder, with no temporary file beside it.
        QCOMPARE(QDir(resources::user_folder()).entryList(QDir::Files), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_whole_file.moc"
