// The background warm-up of the picker's icons, its ticks driven by hand: how many icons each
// tick renders and when the next one is due, that a second pass only finds cached icons, and that
// a picker opened afterwards shows the very icons the warm-up made.
#include "emoji/emoji_warm_up.h"
#include "picker_fixture.h"
#include "window/window_fixture.h"

#include <QPointer>
#include <QTest>
#include <QTimerEvent>

using namespace shellview;

namespace {

// The first n emoji of the fixture catalogue, in catalogue order.
QStringList fixture_emojis(qsizetype n)
{
    QStringList emojis;
    for (const EmojiCategory &category : fixture_categories()) {
        for (const EmojiEntry &entry : category.emojis)
            emojis.append(entry.c);
    }
    return emojis.first(n);
}

QList<qint64> cache_keys(const QList<QIcon> &icons)
{
    QList<qint64> keys;
    for (const QIcon &icon : icons)
        keys.append(icon.cacheKey());
    return keys;
}

// Every icon of a pass, tick by tick, until the tick that finds nothing left.
QList<QIcon> run_pass(EmojiWarmUp &pass)
{
    QList<QIcon> icons;
    for (QList<QIcon> tick = pass.tick(); !tick.isEmpty(); tick = pass.tick())
        icons += tick;
    return icons;
}

} // namespace

class TestEmojiWarmUp : public QObject {
    Q_OBJECT

private slots:
    void ticks_render_six_at_a_time()
    {
        QObject owner;
        QPointer<EmojiWarmUp> pass = new EmojiWarmUp(fixture_emojis(13), 1.0, &owner);
        QVERIFY(!pass->timer().isActive());
        pass->start();
        QVERIFY(pass->timer().isActive());
        QCOMPARE(pass->timer().interval(), 40);

        for (const qsizetype rendered : {6, 6, 1}) {
            QCOMPARE(pass->tick().size(), rendered);
            QVERIFY(pass->timer().isActive());
            QCOMPARE(pass->timer().interval(), 30);
        }
        QVERIFY(pass->tick().isEmpty());
        QVERIFY(!pass->timer().isActive());
        next_turn();
        QVERIFY(pass.isNull());
    }

    // The timer's events delivered by hand: 13 icons take three ticks and one that ends the pass.
    void the_timer_drives_the_ticks()
    {
        QObject owner;
        QPointer<EmojiWarmUp> pass = new EmojiWarmUp(fixture_emojis(13), 1.0, &owner);
        pass->start();
        int ticks = 0;
        while (pass->timer().isActive()) {
            QTimerEvent due(pass->timer().timerId());
            QCoreApplication::sendEvent(&pass->timer(), &due);
            ++ticks;
        }
        QCOMPARE(ticks, 4);
        next_turn();
        QVERIFY(pass.isNull());
    }

    void a_second_pass_only_finds_cached_icons()
    {
        QObject owner;
        EmojiWarmUp first(fixture_emojis(13), 1.0, &owner);
        const QList<QIcon> warmed = run_pass(first);
        QCOMPARE(warmed.size(), 13);
        EmojiWarmUp second(fixture_emojis(13), 1.0, &owner);
        QCOMPARE(cache_keys(run_pass(second)), cache_keys(warmed));
    }

    void a_picker_opened_afterwards_shows_the_warmed_icons()
    {
        QObject owner;
        const double dpr = 1.25;
        EmojiWarmUp pass(fixture_emojis(20), dpr, &owner);
        const QList<QIcon> warmed = run_pass(pass);

        EmojiPicker picker(fixture_categories(), true, dpr, nullptr);
        QList<QIcon> shown;
        for (const QPushButton *button : shown_buttons(picker))
            shown.append(button->icon());
        QCOMPARE(cache_keys(shown), cache_keys(warmed));
    }

    // The window warms its catalogue at its own pixel ratio; a second call is a second pass that
    // finds the same icons.
    void window_warms_the_catalogue_in_order()
    {
        HostWindow window;
        window._warm_emoji_cache();
        window._warm_emoji_cache();
        const QList<EmojiWarmUp *> passes = window.findChildren<EmojiWarmUp *>();
        QCOMPARE(passes.size(), 2);
        QCOMPARE(passes[0]->timer().interval(), 40);
        QVERIFY(passes[0]->timer().isActive());

        QList<QIcon> expected;
        const EmojiCategories &catalogue = load_emoji_categories();
        QVERIFY(catalogue.first().emojis.size() >= 6);
        for (qsizetype i = 0; i < 6; ++i)
            expected.append(EmojiPicker::grid_icon(catalogue.first().emojis[i].c, window.devicePixelRatioF()));
        QCOMPARE(cache_keys(passes[0]->tick()), cache_keys(expected));
        QCOMPARE(cache_keys(passes[1]->tick()), cache_keys(expected));
    }
};

QTEST_MAIN(TestEmojiWarmUp)
#include "tst_emoji_warm_up.moc"
