// Keyboard navigation of the emoji picker on a small catalogue: the arrow keys along the category
// row and around a grid of 20 (rows of 8, 8 and 4) at its edges, Up from the top row to the first
// category, the page keys, Home and End, Enter, the keys it never takes, and scrolling just far
// enough to show a button.
#include "picker_fixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace shellview;

namespace {

// "cat:N" is category button N, "emoji:N" button N of the page shown.
QPushButton *button_named(const EmojiPicker &picker, const QString &name)
{
    // The number after the colon is the index. QList::value returns null when the index is out of
    // range, which QVERIFY(from) in navigation then catches.
    const int index = name.section(u':', 1).toInt();
    if (name.startsWith(u"cat:"))
        return picker.category_buttons().value(index);
    return shown_buttons(picker).value(index);
}

QString name_of(const EmojiPicker &picker, QWidget *widget)
{
    if (const qsizetype index = picker.category_buttons().indexOf(widget); index >= 0)
        return u"cat:"_qs + QString::number(index);
    if (const qsizetype index = shown_buttons(picker).indexOf(widget); index >= 0)
        return u"emoji:"_qs + QString::number(index);
    // A widget that is neither a category nor a shown button is reported by its object name, and
    // no focus at all is reported as none.
    return widget ? widget->objectName() : u"none"_qs;
}

// Sends one key press through the filter, as if it came to the watched button.
bool press(EmojiPicker &picker, QWidget *watched, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The filter is called directly, so its return value tells whether it took the key. Any focus
    // or page change must come from the filter itself.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return picker.key_filter()->eventFilter(watched, &event);
}

} // namespace

class TestEmojiKeyFilter : public QObject {
    Q_OBJECT

private slots:
    // The columns are: the category clicked first, the focused button, the key and its modifiers,
    // whether the filter takes the key, the focus afterwards and the page index shown afterwards.
    void navigation_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("shown");

        const int none = Qt::NoModifier;
        QTest::newRow("Right") << 0 << u"emoji:0"_qs << int(Qt::Key_Right) << none << true << u"emoji:1"_qs << 0;
        QTest::newRow("Right at a row's end goes to the next row")
            << 0 << u"emoji:7"_qs << int(Qt::Key_Right) << none << true << u"emoji:8"_qs << 0;
        QTest::newRow("Left at a row's start goes to the row above")
            << 0 << u"emoji:8"_qs << int(Qt::Key_Left) << none << true << u"emoji:7"_qs << 0;
        QTest::newRow("Shift+Right moves as Right")
            << 0 << u"emoji:2"_qs << int(Qt::Key_Right) << int(Qt::ShiftModifier) << true << u"emoji:3"_qs << 0;
        // The first page has 20 emoji in rows of 8, 8 and 4. Down from 4 gives 12, and down from 8
        // gives 16. There is no column 4 in the last row, so Down from 12 is left untaken and the
        // focus stays.
        QTest::newRow("Down") << 0 << u"emoji:4"_qs << int(Qt::Key_Down) << none << true << u"emoji:12"_qs << 0;
        QTest::newRow("Down into the short last row")
            << 0 << u"emoji:8"_qs << int(Qt::Key_Down) << none << true << u"emoji:16"_qs << 0;
        QTest::newRow("Down with no button below")
            << 0 << u"emoji:12"_qs << int(Qt::Key_Down) << none << false << u"emoji:12"_qs << 0;
        QTest::newRow("Up") << 0 << u"emoji:16"_qs << int(Qt::Key_Up) << none << true << u"emoji:8"_qs << 0;
        QTest::newRow("Up from the top row to the first category")
            << 0 << u"emoji:5"_qs << int(Qt::Key_Up) << none << true << u"cat:0"_qs << 0;
        // Up from any top-row button goes to category 0, but the page shown does not change.
        QTest::newRow("Up from the top row of another category keeps its page")
            << 3 << u"emoji:3"_qs << int(Qt::Key_Up) << none << true << u"cat:0"_qs << 3;
        QTest::newRow("Right on the last emoji")
            << 0 << u"emoji:19"_qs << int(Qt::Key_Right) << none << false << u"emoji:19"_qs << 0;
        QTest::newRow("Left on the first emoji")
            << 0 << u"emoji:0"_qs << int(Qt::Key_Left) << none << false << u"emoji:0"_qs << 0;
        // Transport: 100 emoji, twelve rows of 8 and one of 4, six rows in view.
        QTest::newRow("Page Down moves the focus a page down")
            << 3 << u"emoji:2"_qs << int(Qt::Key_PageDown) << none << true << u"emoji:50"_qs << 3;
        QTest::newRow("Page Down near the end goes to the column's last row")
            << 3 << u"emoji:58"_qs << int(Qt::Key_PageDown) << none << true << u"emoji:98"_qs << 3;
        QTest::newRow("Page Down over the short last row stops above it")
            << 3 << u"emoji:61"_qs << int(Qt::Key_PageDown) << none << true << u"emoji:93"_qs << 3;
        // From 93 (row 11), Page Up lands on row 5: 40 + 5 = 45. From 21 (row 2), it is clamped to
        // the top row: 5.
        QTest::newRow("Page Up moves the focus a page up")
            << 3 << u"emoji:93"_qs << int(Qt::Key_PageUp) << none << true << u"emoji:45"_qs << 3;
        QTest::newRow("Page Up near the top goes to the top row")
            << 3 << u"emoji:21"_qs << int(Qt::Key_PageUp) << none << true << u"emoji:5"_qs << 3;
        QTest::newRow("Home goes to the first emoji")
            << 3 << u"emoji:50"_qs << int(Qt::Key_Home) << none << true << u"emoji:0"_qs << 3;
        QTest::newRow("End goes to the last emoji")
            << 3 << u"emoji:3"_qs << int(Qt::Key_End) << none << true << u"emoji:99"_qs << 3;
        // Category 2 has one row, so Page Down is taken but the focus stays on 1.
        QTest::newRow("Page Down on a page of one row keeps the focus")
            << 2 << u"emoji:1"_qs << int(Qt::Key_PageDown) << none << true << u"emoji:1"_qs << 2;

        // Left and Right on the category row also switch the page shown, unlike Down, which leaves
        // it alone.
        QTest::newRow("Right on a category selects the next")
            << 2 << u"cat:2"_qs << int(Qt::Key_Right) << none << true << u"cat:3"_qs << 3;
        QTest::newRow("Left on a category selects the previous")
            << 2 << u"cat:2"_qs << int(Qt::Key_Left) << none << true << u"cat:1"_qs << 1;
        QTest::newRow("Left on the first category")
            << 0 << u"cat:0"_qs << int(Qt::Key_Left) << none << false << u"cat:0"_qs << 0;
        QTest::newRow("Right on the last category")
            << 3 << u"cat:3"_qs << int(Qt::Key_Right) << none << false << u"cat:3"_qs << 3;
        QTest::newRow("Up on a category") << 1 << u"cat:1"_qs << int(Qt::Key_Up) << none << false << u"cat:1"_qs << 1;
        QTest::newRow("Down from a category to the top-left emoji of its page")
            << 2 << u"cat:2"_qs << int(Qt::Key_Down) << none << true << u"emoji:0"_qs << 2;
        // Down follows the page shown (3), not the category it starts from (0).
        QTest::newRow("Down from the first category to the page shown")
            << 3 << u"cat:0"_qs << int(Qt::Key_Down) << none << true << u"emoji:0"_qs << 3;
        // Enter and Ctrl+Return on a category switch the page but leave the focus on the category.
        QTest::newRow("Enter on a category shows its page")
            << 0 << u"cat:2"_qs << int(Qt::Key_Enter) << none << true << u"cat:2"_qs << 2;
        QTest::newRow("Ctrl+Return on a category shows its page")
            << 0 << u"cat:1"_qs << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << u"cat:1"_qs << 1;

        // Each of these keys is checked on both an emoji and a category, and none of them may be
        // taken.
        for (const QString &start : {u"emoji:9"_qs, u"cat:1"_qs}) {
            for (const auto &[name, key] : {std::pair{"Escape", Qt::Key_Escape}, std::pair{"Tab", Qt::Key_Tab},
                                            std::pair{"Backtab", Qt::Key_Backtab}, std::pair{"a letter", Qt::Key_A},
                                            std::pair{"Space", Qt::Key_Space}}) {
                QTest::addRow("%s on %s is not taken", name, qPrintable(start))
                    << 0 << start << int(key) << none << false << start << 0;
            }
        }
    }

    void navigation()
    {
        QFETCH(int, category);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, consumed);
        QFETCH(QString, focus);
        QFETCH(int, shown);

        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        // The page is switched by a real click, and the test waits for next_turn before focusing
        // the start button.
        picker.category_buttons()[category]->click();
        next_turn();
        QPushButton *from = button_named(picker, start);
        QVERIFY(from);
        from->setFocus();
        QCOMPARE(picker.focusWidget(), from);

        QCOMPARE(press(picker, from, key, Qt::KeyboardModifiers(modifiers)), consumed);
        QCOMPARE(name_of(picker, picker.focusWidget()), focus);
        QCOMPARE(picker.pages()->currentIndex(), shown);
        // The checked category must always match the page shown.
        QVERIFY(picker.category_buttons()[shown]->isChecked());
        // Return picks the focused emoji: it must be the one in sight.
        QWidget *focused = picker.focusWidget();
        // The focused button's visible region must equal its whole rect, so any move must have
        // scrolled it fully into view.
        QCOMPARE(focused->visibleRegion().boundingRect(), focused->rect());
    }

    void key_releases_pass()
    {
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        // The filter passes key releases through and does not take them.
        QVERIFY(!picker.key_filter()->eventFilter(shown_buttons(picker).first(), &release));
    }

    void enter_on_an_emoji_picks_it_and_keeps_the_picker_open()
    {
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        QSignalSpy picked(&picker, &EmojiPicker::emoji_picked);
        QPushButton *third = shown_buttons(picker)[2];
        third->setFocus();
        // Return on the third emoji of the first page must be taken. The picked signal is counted
        // only after next_turn.
        QVERIFY(press(picker, third, Qt::Key_Return));
        next_turn();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), u"\U0001F604"_qs);
        // Picking leaves the picker open and the focus on the button picked.
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.focusWidget(), third);
    }

    // During a search the page shown is the results page.
    void down_from_a_category_during_a_search_goes_to_the_first_result()
    {
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        picker.search_field()->setText(u"lemon"_qs);
        QPushButton *category = picker.category_buttons()[1];
        // With a search running, Down from category 1 goes to the results page, whose first button
        // has the tooltip lemon.
        QVERIFY(press(picker, category, Qt::Key_Down));
        QCOMPARE(picker.focusWidget()->toolTip(), u"lemon"_qs);
    }

    // The filter watches every grid page: the first at opening, others once built, and each
    // results page. Keys go to the focused widget here as they do from the keyboard.
    void every_page_is_watched()
    {
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        // QTest::keyClick goes through normal event delivery, so these keys only move the focus if
        // the filter watches that page.
        QTest::keyClick(picker.category_buttons()[0], Qt::Key_Down);
        QCOMPARE(name_of(picker, picker.focusWidget()), u"emoji:0"_qs);

        // Right on category 0 switches to page 1. The Right that follows inside page 1 reaching
        // emoji:1 shows that page 1 is watched once it is built.
        QTest::keyClick(picker.category_buttons()[0], Qt::Key_Right);
        QCOMPARE(picker.pages()->currentIndex(), 1);
        QTest::keyClick(picker.category_buttons()[1], Qt::Key_Down);
        QTest::keyClick(picker.focusWidget(), Qt::Key_Right);
        QCOMPARE(name_of(picker, picker.focusWidget()), u"emoji:1"_qs);

        // On the results page, rows hold 8 buttons, so Down from 0 gives 8, and two presses of Up
        // give 0 and then category 0.
        picker.search_field()->setText(u"face"_qs);
        shown_buttons(picker)[0]->setFocus();
        QTest::keyClick(picker.focusWidget(), Qt::Key_Down);
        QCOMPARE(name_of(picker, picker.focusWidget()), u"emoji:8"_qs);
        QTest::keyClick(picker.focusWidget(), Qt::Key_Up);
        QTest::keyClick(picker.focusWidget(), Qt::Key_Up);
        QCOMPARE(name_of(picker, picker.focusWidget()), u"cat:0"_qs);
    }

    // Tab and Shift+Tab stop only where the picker shows the focus: on the search field and on
    // its buttons in full view, never on a page itself, which draws no focus at all.
    void tab_stops_only_where_focus_shows_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("key");
        QTest::newRow("category page, Tab") << 0 << QString() << int(Qt::Key_Tab);
        QTest::newRow("category page, Shift+Tab") << 0 << QString() << int(Qt::Key_Backtab);
        QTest::newRow("results page, Tab") << 0 << u"face"_qs << int(Qt::Key_Tab);
        QTest::newRow("results page, Shift+Tab") << 0 << u"face"_qs << int(Qt::Key_Backtab);
        QTest::newRow("page longer than the view, Tab") << 3 << QString() << int(Qt::Key_Tab);
        QTest::newRow("page longer than the view, Shift+Tab") << 3 << QString() << int(Qt::Key_Backtab);
        QTest::newRow("results longer than the view, Shift+Tab") << 0 << u"vehicle"_qs << int(Qt::Key_Backtab);
    }

    void tab_stops_only_where_focus_shows()
    {
        QFETCH(int, category);
        QFETCH(QString, search);
        QFETCH(int, key);
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        picker.category_buttons()[category]->click();
        next_turn();
        picker.search_field()->setText(search);
        next_turn();
        picker.search_field()->setFocus();
        // Once round: the search field, the category row and every emoji of the page shown.
        const qsizetype stops = 1 + picker.category_buttons().size() + shown_buttons(picker).size();
        // The loop runs stops + 1 times, so after one full round the focus has also wrapped back
        // and been checked once more.
        for (qsizetype i = 0; i <= stops; ++i) {
            QWidget *focus = picker.focusWidget();
            QVERIFY(focus);
            const bool shows_focus = focus == picker.search_field() || picker.category_buttons().contains(focus)
                || shown_buttons(picker).contains(focus);
            QVERIFY2(shows_focus, qPrintable(u"stop %1: %2"_qs.arg(i).arg(focus->metaObject()->className())));
            // An emoji button stopped at is in full view, its focus ring with it.
            QVERIFY2(focus->visibleRegion().boundingRect() == focus->rect(), qPrintable(u"stop %1"_qs.arg(i)));
            QTest::keyClick(focus, Qt::Key(key));
        }
    }

    // Rows are 38 px apart below a 4 px margin, in a page 230 px high: row 5 is the last one in
    // full view at the top.
    void moves_scroll_just_far_enough()
    {
        ShownPicker fixture;
        EmojiPicker &picker = *fixture.picker;
        picker.category_buttons()[3]->click();
        next_turn();
        // Category 3's page has 100 emoji, which is more than the view holds, so it scrolls.
        QScrollBar *bar = shown_page(picker)->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        struct Move {
            int key;
            QString focus;
            int scrolled;
        };
        // Row r starts at 4 + 38r. Down to row 6 (top 232) scrolls 38, which puts the view's
        // bottom at 268. Row 7 scrolls 76. While going up, rows 6 to 2 are already in view, so
        // nothing scrolls. Row 1 (top 42) and row 0 (top 4) then scroll their tops to the top of
        // the view.
        const QList<Move> moves{
            {Qt::Key_Down, u"emoji:48"_qs, 38}, {Qt::Key_Down, u"emoji:56"_qs, 76}, {Qt::Key_Right, u"emoji:57"_qs, 76},
            {Qt::Key_Up, u"emoji:49"_qs, 76},   {Qt::Key_Up, u"emoji:41"_qs, 76},   {Qt::Key_Up, u"emoji:33"_qs, 76},
            {Qt::Key_Up, u"emoji:25"_qs, 76},   {Qt::Key_Up, u"emoji:17"_qs, 76},   {Qt::Key_Up, u"emoji:9"_qs, 42},
            {Qt::Key_Up, u"emoji:1"_qs, 4},
        };
        // The start button, 40, is in row 5, the last row fully in view at scroll 0.
        QPushButton *at = shown_buttons(picker)[40];
        at->setFocus();
        for (const Move &move : moves) {
            QVERIFY(press(picker, at, move.key));
            // The next press goes to whichever button the filter focused last.
            at = qobject_cast<QPushButton *>(picker.focusWidget());
            QCOMPARE(name_of(picker, at), move.focus);
            QCOMPARE(bar->value(), move.scrolled);
        }
    }
};

QTEST_MAIN(TestEmojiKeyFilter)
#include "tst_emoji_key_filter.moc"
