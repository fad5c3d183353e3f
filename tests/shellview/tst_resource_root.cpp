// Finding data/ and styles/: the override, else beside the program or in the source tree.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "shellview/resource_root.h"

class TestResourceRoot : public QObject {
    Q_OBJECT

private slots:
    void override_wins()
    {
        QTemporaryDir dir;
        qputenv("ZUB_RESOURCE_ROOT", dir.path().toUtf8());
        QCOMPARE(shellview::resource_root(), dir.path());
        QCOMPARE(shellview::rp(QStringLiteral("data/emojis.json")), dir.path() + QStringLiteral("/data/emojis.json"));
    }

    void without_override_the_shipped_data_is_found()
    {
        qunsetenv("ZUB_RESOURCE_ROOT");
        QVERIFY(QFileInfo(shellview::rp(QStringLiteral("data/emojis_raw.json"))).isFile());
    }
};

QTEST_GUILESS_MAIN(TestResourceRoot)
#include "tst_resource_root.moc"
