// Finding data/ and styles/ and the per-user folder.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "resources/resource_root.h"
#include "resources/user_folder.h"

class TestResourceRoot : public QObject {
    Q_OBJECT

private slots:
    void override_wins()
    {
        QTemporaryDir dir;
        qputenv("ZUB_RESOURCE_ROOT", dir.path().toUtf8());
        QCOMPARE(resources::resource_root(), dir.path());
        QCOMPARE(resources::resource_path(QStringLiteral("data/emojis.json")),
                 dir.path() + QStringLiteral("/data/emojis.json"));
    }

    void without_override_the_folders_above_the_program_are_searched()
    {
        // The test program is built inside the source tree, whose data/ lies a few levels up.
        qunsetenv("ZUB_RESOURCE_ROOT");
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const QString emoji = resources::resource_path(QStringLiteral("data/emojis_raw.json"));
        QDir::setCurrent(before);
        QVERIFY2(QFileInfo(emoji).isFile(), qPrintable(emoji));
    }

    void user_folder_follows_the_data_home()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(resources::user_folder(), home.path() + QStringLiteral("/ZubDesk"));
        QCOMPARE(resources::user_file(QStringLiteral("session.json")),
                 home.path() + QStringLiteral("/ZubDesk/session.json"));
        QVERIFY(!QFileInfo(resources::user_folder()).exists());
        QVERIFY(resources::ensure_user_folder());
        QVERIFY(QFileInfo(resources::user_folder()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestResourceRoot)
#include "tst_resource_root.moc"
