// Without emoji data (a resource folder with no data files) the emoji button shows nothing and
// the warm-up schedules nothing.
#include "emoji/emoji_warm_up.h"
#include "picker_fixture.h"
#include "window/window_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace shellview;

class TestEmojiWithoutData : public QObject {
    Q_OBJECT

    QTemporaryDir empty_root_;

private slots:
    // The catalogue is read once per process: this must come before anything reads it.
    void initTestCase()
    {
        qputenv("ZUB_RESOURCE_ROOT", QFile::encodeName(empty_root_.path()));
        QVERIFY(load_emoji_categories().isEmpty());
    }

    void emoji_button_shows_nothing()
    {
        HostWindow window;
        window._build_ui();
        window._tbEmoji->click();
        next_turn();
        QVERIFY(window.findChildren<EmojiPicker *>().isEmpty());
    }

    void warm_up_schedules_nothing()
    {
        HostWindow window;
        window._warm_emoji_cache();
        QVERIFY(window.findChildren<EmojiWarmUp *>().isEmpty());
    }
};

QTEST_MAIN(TestEmojiWithoutData)
#include "tst_emoji_without_data.moc"
