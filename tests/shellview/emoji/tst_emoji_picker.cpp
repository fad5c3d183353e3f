// The emoji picker on a small catalogue: the page shown at opening, category pages built on first
// use, search (case, white space, pasted emoji, no match), each search's matches on the one
// results page without making buttons, Return in the search field, row snapping of a released
// scroll bar, rows of category buttons, a category without icon or emoji, and what a closed
// picker leaves behind.
#include "emoji/emoji_images.h"
#include "picker_fixture.h"

#include <QButtonGroup>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace shellview;

namespace {

// Sets the whole query in one step, as a paste would, instead of typing it key by key, so each
// test sees the picker's answer to exactly this text.
void type_search(EmojiPicker &picker, const QString &text)
{
    picker.search_field()->setText(text);
}

} // namespace

// Each test opens its own picker, through ShownPicker or EmojiPicker::open, over the catalogue
// that fixture_categories() gives, so no picker's state reaches the next test.
class TestEmojiPicker : public QObject {
    Q_OBJECT

private slots:
    void opens_on_the_first_category()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        QVERIFY(picker.isVisible());
        // The picker's width is the fixed EmojiPicker::W, and the page area below the category
        // buttons is 230 pixels high.
        QCOMPARE(picker.width(), EmojiPicker::W);
        QCOMPARE(picker.pages()->height(), 230);
        // The fixture catalogue has four categories, and each gets one button in the row at the
        // top.
        QCOMPARE(picker.category_buttons().size(), 4);
        QVERIFY(picker.category_buttons().first()->isChecked());
        // The focus starts on the first category button, not in the search field, so the arrow
        // keys reach the category buttons first.
        QCOMPARE(picker.focusWidget(), picker.category_buttons().first());
        QCOMPARE(picker.pages()->currentIndex(), 0);
        QCOMPARE(shown_names(picker).size(), 20);
        QCOMPARE(shown_names(picker).first(), u"grinning face"_qs);
        // Only the first category is built; the others wait as placeholders.
        for (int i = 1; i < 4; ++i)
            QVERIFY(!qobject_cast<QScrollArea *>(picker.pages()->widget(i)));
        // The placeholder ends in the one ellipsis character U+2026, not three full stops.
        QCOMPARE(picker.search_field()->placeholderText(), u"Search\u2026"_qs);
    }

    void category_pages_are_built_once()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        picker.category_buttons()[2]->click();
        QCOMPARE(picker.pages()->currentIndex(), 2);
        QVERIFY(picker.category_buttons()[2]->isChecked());
        QVERIFY(!picker.category_buttons()[0]->isChecked());
        QCOMPARE(shown_names(picker), (QStringList{u"red apple"_qs, u"pear"_qs, u"lemon"_qs}));
        // The page is kept by address: the same widget after going away and coming back proves it
        // was built once and not rebuilt.
        QWidget *food = picker.pages()->currentWidget();

        picker.category_buttons()[0]->click();
        QCOMPARE(shown_names(picker).size(), 20);
        picker.category_buttons()[2]->click();
        QCOMPARE(picker.pages()->currentWidget(), food);
        // Only the four category pages exist so far; the first search adds the results page at
        // index 4, which is why a later test sees five.
        QCOMPARE(picker.pages()->count(), 4);
    }

    void search_data()
    {
        // Each row gives a query and the names the results page must show, in order and with
        // repeats.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("inside names, in catalogue order, an entry of two categories twice")
            << u"grinning"_qs
            << QStringList{u"grinning face"_qs, u"Grinning Face With Big Eyes"_qs,
                           u"grinning face with smiling eyes"_qs, u"grinning face"_qs};
        QTest::newRow("capitals find what lower case finds")
            << u"GRINNING FACE WITH"_qs
            << QStringList{u"Grinning Face With Big Eyes"_qs, u"grinning face with smiling eyes"_qs};
        QTest::newRow("surrounding white space ignored") << u"  pear \t"_qs << QStringList{u"pear"_qs};
        QTest::newRow("a pasted emoji finds its own entry") << u"\U0001F34E"_qs << QStringList{u"red apple"_qs};
        QTest::newRow("an emoji without its variation selector") << u"\u263A"_qs << QStringList{u"smiling face"_qs};
        QTest::newRow("across the space between name and emoji")
            << u"grinning face \U0001F600"_qs << QStringList{u"grinning face"_qs, u"grinning face"_qs};
        // Matching is inside the text, so "vehicle 9" also finds vehicle 90 to 99: 1 + 10 = 11
        // matches, all of them shown.
        QTest::newRow("every match, no cap")
            << u"vehicle 9"_qs << QStringList{u"vehicle 9"_qs,  u"vehicle 90"_qs, u"vehicle 91"_qs, u"vehicle 92"_qs,
                                              u"vehicle 93"_qs, u"vehicle 94"_qs, u"vehicle 95"_qs, u"vehicle 96"_qs,
                                              u"vehicle 97"_qs, u"vehicle 98"_qs, u"vehicle 99"_qs};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        type_search(picker, query);
        // Index 4 is the results page, one past the four category pages.
        QCOMPARE(picker.pages()->currentIndex(), 4);
        QCOMPARE(shown_names(picker), names);
        // Every real match can be picked, unlike the single entry shown when nothing matches.
        for (const QPushButton *button : shown_buttons(picker))
            QVERIFY(button->isEnabled());
        // The chosen category stays chosen meanwhile.
        QVERIFY(picker.category_buttons().first()->isChecked());
    }

    void no_match_shows_an_entry_that_cannot_be_picked()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        QSignalSpy picked(&picker, &EmojiPicker::emoji_picked);
        type_search(picker, u"xyzzy"_qs);
        const QList<QPushButton *> buttons = shown_buttons(picker);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->toolTip(), u"no results"_qs);
        QVERIFY(!buttons.first()->isEnabled());
        // The disabled entry still carries an icon, so the empty results page is not blank.
        QVERIFY(!buttons.first()->icon().isNull());

        // A click on a disabled button does nothing in Qt.
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The picker's key filter must not take Return on this entry, so the key is not turned
        // into a pick.
        QVERIFY(!picker.key_filter()->eventFilter(buttons.first(), &enter));
        // A pick is handed on only after the event that caused it, so the count is read after a
        // turn of the event loop.
        next_turn();
        QCOMPARE(picked.size(), 0);
    }

    void all_space_query_shows_the_checked_category()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        picker.category_buttons()[2]->click();
        type_search(picker, u"cat"_qs);
        QCOMPARE(picker.pages()->currentIndex(), 4);
        // White space alone is trimmed to an empty query, which returns to the checked category,
        // index 2 here and not the first one.
        type_search(picker, u"   "_qs);
        QCOMPARE(picker.pages()->currentIndex(), 2);
        QCOMPARE(shown_names(picker), (QStringList{u"red apple"_qs, u"pear"_qs, u"lemon"_qs}));
    }

    void clicking_a_category_clears_the_search()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        type_search(picker, u"cat"_qs);
        QCOMPARE(shown_names(picker), QStringList{u"cat face"_qs});
        // A real mouse click, not click(), so the path a user takes is the one that must empty the
        // search field.
        QTest::mouseClick(picker.category_buttons()[3], Qt::LeftButton);
        QVERIFY(picker.search_field()->text().isEmpty());
        QCOMPARE(picker.pages()->currentIndex(), 3);
        // The fourth category holds 100 entries.
        QCOMPARE(shown_names(picker).size(), 100);
    }

    // Each search shows its own matches from the top, on the one results page: none of the
    // buttons of a longer list before it is left over, and a page scrolled down starts again.
    void each_search_shows_its_matches_from_the_top()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        type_search(picker, u"vehicle"_qs);
        // Lets the first search's pages lay out before the scroll bar is moved.
        next_turn();
        QWidget *results = picker.pages()->currentWidget();
        QCOMPARE(shown_names(picker).size(), 100);
        // The page is scrolled down first, so the check below shows that a new search starts again
        // from the top.
        shown_page(picker)->verticalScrollBar()->setValue(300);
        type_search(picker, u"vehicle 1"_qs);
        // Still five pages: the second search reuses the results page and adds none.
        QCOMPARE(picker.pages()->count(), 5);
        QCOMPARE(picker.pages()->currentWidget(), results);
        // "vehicle 1" finds vehicle 1 and vehicle 10 to 19, so 11 matches.
        QCOMPARE(shown_names(picker).size(), 11);
        QCOMPARE(shown_names(picker).first(), u"vehicle 1"_qs);
        QCOMPARE(shown_names(picker).last(), u"vehicle 19"_qs);
        next_turn();
        QCOMPARE(shown_page(picker)->verticalScrollBar()->value(), 0);
        // The matches sit in rows of eight from the top left, the first button where a category
        // page has its first.
        const QList<QPushButton *> buttons = shown_buttons(picker);
        QCOMPARE(buttons[0]->pos(), QPoint(0, 4));
        // Button 9 is the second of the second row (9 = 8 + 1), so it sits one PITCH right of and
        // one PITCH below button 0.
        QCOMPARE(buttons[9]->pos(), QPoint(EmojiPicker::PITCH, 4 + EmojiPicker::PITCH));
        // Eleven matches fill two rows, which fit the page, so the scroll bar has no range.
        QVERIFY(shown_page(picker)->verticalScrollBar()->maximum() == 0);
    }

    // A letter typed used to build a page of buttons for every match, a quarter of a second a
    // letter with the whole catalogue. The results page's buttons are made while the picker is
    // open; a search typed, changed and emptied then makes or deletes none.
    void searching_makes_no_buttons()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        qsizetype entries = 0;
        for (const EmojiCategory &category : fixture_categories())
            entries += category.emojis.size();
        // The buttons of the first category page, made when the picker opened.
        const qsizetype first_page = shown_buttons(picker).size();
        // The results buttons come later while the picker is open, one per catalogue entry (an
        // entry in two categories counts twice), so the count is polled until they all exist.
        QTRY_COMPARE(picker.findChildren<QPushButton *>(u"emojiBtn"_qs).size(), first_page + entries);
        const QList<QPushButton *> buttons = picker.findChildren<QPushButton *>();
        // A QPointer turns null if its button is deleted, which shows any button destroyed during
        // the searches below.
        QList<QPointer<QPushButton>> watched(buttons.begin(), buttons.end());

        // Longer and shorter lists, none, the category page, and a search anew.
        const QList<std::pair<QString, qsizetype>> searches{
            {u"v"_qs, 100}, {u"ve"_qs, 100}, {u"vehicle 5"_qs, 11}, {u"vehicle 5x"_qs, 1},
            {u"e"_qs, 124}, {QString(), 20}, {u"f"_qs, 19},         {u"face"_qs, 17},
        };
        for (const auto &[text, count] : searches) {
            type_search(picker, text);
            next_turn();
            // "vehicle 5x" shows its one no-results entry, and the empty query shows the 20
            // buttons of the first category page.
            QCOMPARE(shown_buttons(picker).size(), count);
        }
        // The same buttons in the same order: no search made or removed one.
        QCOMPARE(picker.findChildren<QPushButton *>(), buttons);
        for (const QPointer<QPushButton> &button : std::as_const(watched))
            QVERIFY(!button.isNull());
    }

    void return_in_the_search_field_picks_nothing()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        QSignalSpy picked(&picker, &EmojiPicker::emoji_picked);
        picker.search_field()->setFocus();
        // Typed key by key this time, so the field gets real key presses before Return.
        QTest::keyClicks(picker.search_field(), u"grin"_qs);
        QTest::keyClick(picker.search_field(), Qt::Key_Return);
        // The Enter key of the keypad is checked as well as Return.
        QTest::keyClick(picker.search_field(), Qt::Key_Enter, Qt::KeypadModifier);
        next_turn();
        QCOMPARE(picked.size(), 0);
        QVERIFY(picker.isVisible());
        // Return neither clears the query nor closes the picker.
        QCOMPARE(picker.search_field()->text(), u"grin"_qs);
        QVERIFY(picker.category_buttons().first()->isChecked());
    }

    void clicked_emoji_is_handed_on_after_the_click()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        QSignalSpy picked(&picker, &EmojiPicker::emoji_picked);
        QTest::mouseClick(shown_buttons(picker)[1], Qt::LeftButton);
        // Nothing is picked yet when the click returns: the emoji is handed on after the click's
        // own events, in the next turn.
        QCOMPARE(picked.size(), 0);
        next_turn();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), u"\U0001F603"_qs);
        // Picking an emoji leaves the picker open.
        QVERIFY(picker.isVisible());
    }

    void snapped_scroll_value_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("snapped");
        // The rows in this table assume rows 38 pixels apart: value / 38 is rounded to the nearest
        // row, and a tie goes to the even row, so 19 gives row 0 and 57 (1.5 rows) gives row 2,
        // 76.
        QTest::newRow("half a row goes to the even row, 0") << 19 << 1000 << 0;
        QTest::newRow("just under half a row") << 56 << 1000 << 38;
        QTest::newRow("half a row goes to the even row, 2") << 57 << 1000 << 76;
        QTest::newRow("over half a row") << 60 << 1000 << 76;
        // 95 is 2.5 rows, a tie, so it goes to the even row 2, 76, and not up to row 3.
        QTest::newRow("two and a half rows go to 2") << 95 << 1000 << 76;
        QTest::newRow("a whole row stays") << 114 << 1000 << 114;
        // 60 would give 76, but the result never passes the maximum, so it is 50.
        QTest::newRow("never past the maximum") << 60 << 50 << 50;
    }

    void snapped_scroll_value()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, snapped);
        // A static function, so snapping is checked without opening a picker.
        QCOMPARE(EmojiPicker::snapped_scroll_value(value, maximum), snapped);
    }

    void released_slider_snaps_to_a_row()
    {
        ShownPicker shown;
        EmojiPicker &picker = *shown.picker;
        // The 100 entries of the fourth category make a page tall enough to scroll.
        picker.category_buttons()[3]->click();
        next_turn();
        QScrollBar *bar = shown_page(picker)->verticalScrollBar();
        // One arrow step of the scroll bar moves one row.
        QCOMPARE(bar->singleStep(), EmojiPicker::PITCH);
        QVERIFY(bar->maximum() > 100);
        bar->setValue(57);
        // The release signal is sent by hand, as after a drag; 57 then snaps to 76, as in the
        // table above.
        emit bar->sliderReleased();
        QCOMPARE(bar->value(), 76);
        // Only a release snaps.
        bar->setValue(57);
        QCOMPARE(bar->value(), 57);
    }

    // More categories than a row holds go on in rows below, in the columns of the first row.
    void category_buttons_show_whole_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a full row") << 8 << 1;
        QTest::newRow("one more than a row") << 9 << 2;
        QTest::newRow("all ten groups, components and flags too") << 10 << 2;
        QTest::newRow("the most the picker takes") << 32 << 4;
    }
    void category_buttons_show_whole()
    {
        QFETCH(int, count);
        QWidget window;
        EmojiCategories categories;
        // Builds count categories with a name and no icon, taking the emoji lists of the four
        // fixture categories in turn.
        for (int i = 0; i < count; ++i)
            categories.append({u"Group "_qs + QString::number(i), {}, fixture_categories().at(i % 4).emojis});
        QPointer<EmojiPicker> picker = EmojiPicker::open(&window, categories, true, &window);
        next_turn();
        QCOMPARE(picker->width(), EmojiPicker::W);
        const QList<QPushButton *> &buttons = picker->category_buttons();
        QSet<int> tops;
        for (int i = 0; i < count; ++i) {
            // The button's area in the picker's coordinates, so buttons in different rows can be
            // compared.
            const QRect area(buttons[i]->mapTo(picker, QPoint(0, 0)), buttons[i]->size());
            QCOMPARE(area.size(), QSize(36, 36));
            QVERIFY2(picker->contentsRect().contains(area), qPrintable(u"button %1"_qs.arg(i)));
            // Each button is checked against all earlier ones, so no two buttons overlap.
            for (int j = 0; j < i; ++j) {
                const QRect other(buttons[j]->mapTo(picker, QPoint(0, 0)), buttons[j]->size());
                QVERIFY2(!area.intersects(other), qPrintable(u"buttons %1 and %2"_qs.arg(j).arg(i)));
            }
            // A button in a later row lines up with the button of the same column in the first
            // row.
            QCOMPARE(area.x(), buttons[i % EmojiPicker::CATEGORIES_PER_ROW]->mapTo(picker, QPoint(0, 0)).x());
            // Each distinct top edge is one row; the data give 1 row up to 8 categories, 2 for 9
            // or 10, and 4 for 32.
            tops.insert(area.y());
        }
        QTEST(int(tops.size()), "rows");
        // The pages start below the last row.
        QVERIFY(picker->pages()->mapTo(picker, QPoint(0, 0)).y() > buttons.last()->mapTo(picker, QPoint(0, 36)).y());
        delete picker;
    }

    // A category read without icon, name or emoji still shows: a dot, no tooltip, an empty page.
    void a_bare_category_shows_a_dot_and_an_empty_page()
    {
        QWidget window;
        EmojiCategories categories = fixture_categories();
        // A category made with default values, so it has no name, no icon and no emoji.
        categories.prepend({});
        QPointer<EmojiPicker> picker = EmojiPicker::open(&window, categories, true, &window);
        next_turn();
        const QPushButton *bare = picker->category_buttons().first();
        // Its button shows a bullet drawn by render_emoji_icon, and the two icons are compared by
        // cache key.
        QCOMPARE(bare->icon().cacheKey(),
                 render_emoji_icon(u"\u2022"_qs, 30, 19, window.devicePixelRatioF()).cacheKey());
        QVERIFY(bare->toolTip().isEmpty());
        // Even without entries the category gets a scroll page, which holds no buttons.
        QVERIFY(shown_page(*picker));
        QVERIFY(shown_buttons(*picker).isEmpty());
        delete picker;
    }

    void no_categories_open_nothing()
    {
        QWidget window;
        // An empty catalogue opens nothing: open returns null and the window gains no dialog.
        QCOMPARE(EmojiPicker::open(&window, {}, true, &window), nullptr);
        QVERIFY(window.findChildren<QDialog *>().isEmpty());
    }

    // Esc, a click outside (close) and any other ending delete the picker with all it holds.
    void a_closed_picker_leaves_nothing_behind()
    {
        QWidget window;
        // The window's objects before any picker is opened, the number that all the rounds must
        // return to.
        const qsizetype objects = window.findChildren<QObject *>().size();
        for (int i = 0; i < 100; ++i) {
            // Odd rounds pass true and close with Escape; even rounds pass false and call close().
            QPointer<EmojiPicker> picker = EmojiPicker::open(&window, fixture_categories(), i % 2, &window);
            next_turn();
            // Searching first means the results page and its buttons also have to go when the
            // picker closes.
            type_search(*picker, u"face"_qs);
            if (i % 2)
                QTest::keyClick(picker->focusWidget(), Qt::Key_Escape);
            else
                picker->close();
            QVERIFY(!picker->isVisible());
            // The picker is gone only after a turn of the event loop, so the QPointer is checked
            // after it.
            next_turn();
            QVERIFY(picker.isNull());
        }
        // After 100 opened and closed pickers the window holds as many objects as before, so no
        // picker leaves anything behind.
        QCOMPARE(window.findChildren<QObject *>().size(), objects);
    }
};

QTEST_MAIN(TestEmojiPicker)
#include "tst_emoji_picker.moc"
