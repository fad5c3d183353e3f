// The drop-down chooser: items and data as callers use them, picking from the pop-up, searching.
// (The offscreen platform warns that it cannot raise or grab for pop-ups; that is harmless.)
#include "commonwidgets/modern_dropdown.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using commonwidgets::ModernDropdown;

namespace {

// Six items whose data differ from their text, apart from Other, so tests can tell currentData
// from currentText; two start with accented capitals for the search cases, and France sits at
// index 3.
const QList<std::pair<QString, QString>> countries{{"Denmark", "DK"}, {"Deutschland", "DE"}, {"España", "ES"},
                                                   {"France", "FR"},  {"Ísland", "IS"},      {"Other", "Other"}};

// Adds the pairs in list order, so indices match the list (Denmark 0 to Other 5), and a dropdown
// filled this way starts on Denmark.
void fill(ModernDropdown &dropdown)
{
    for (const auto &[text, data] : countries)
        dropdown.addItem(text, data);
}

// Finds the pop-up by object name among the dropdown's children; the tests wait for this to return
// null to know the pop-up has gone after a pick or Escape.
QFrame *popup_of(ModernDropdown &dropdown)
{
    return dropdown.findChild<QFrame *>(QStringLiteral("dropdownPopup"));
}

// Reads the model the pop-up's list view shows, column 0 row by row, so it reports the rows the
// search has left rather than the dropdown's own items; it needs a list view named dropdownList.
QStringList visible_rows(QFrame *popup)
{
    auto *list = popup->findChild<QListView *>(QStringLiteral("dropdownList"));
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows.append(list->model()->index(row, 0).data().toString());
    return rows;
}

// Each character goes as its own press and release, with the character carried as the event's
// text.
void type(QWidget *widget, const QString &text)
{
    // keyClicks takes ASCII only; other characters go in as text of unknown keys.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestModernDropdown : public QObject {
    Q_OBJECT

private slots:
    // An empty dropdown has no current data and finds nothing; once filled, the first item added
    // becomes current without an explicit setCurrentIndex.
    void items_and_data_as_the_windows_use_them()
    {
        ModernDropdown empty;
        QVERIFY(!empty.currentData().isValid());
        QCOMPARE(empty.findData("DK"), -1);

        ModernDropdown dropdown;
        QSignalSpy changes(&dropdown, &QComboBox::currentIndexChanged);
        fill(dropdown);
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("DK")); // the first item added
        // France is 3 because fill kept the order Denmark, Deutschland, España, France.
        QCOMPARE(dropdown.findData("FR"), 3);
        QCOMPARE(dropdown.findData("XX"), -1);
        dropdown.setCurrentIndex(dropdown.findData("ES"));
        QCOMPARE(dropdown.currentText(), QStringLiteral("España"));
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("ES"));
        changes.clear();
        QCOMPARE(dropdown.itemText(5), QStringLiteral("Other"));
    }

    // A click on France's row picks it with a single change signal carrying index 3, clears the
    // open property and takes the pop-up away.
    void picking_from_the_popup()
    {
        ModernDropdown dropdown;
        fill(dropdown);
        dropdown.show();
        QSignalSpy changes(&dropdown, &QComboBox::currentIndexChanged);
        dropdown.showPopup();
        QFrame *popup = popup_of(dropdown);
        QVERIFY(popup && popup->isVisible());
        QVERIFY(dropdown.property("open").toBool());
        QVERIFY(!popup->findChild<QLineEdit *>()); // not searchable

        auto *list = popup->findChild<QListView *>(QStringLiteral("dropdownList"));
        const QModelIndex france = list->model()->index(3, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(france).center());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toInt(), 3);
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("FR"));
        QVERIFY(!dropdown.property("open").toBool());
        // Retried, as the pop-up may still be a child when the click returns.
        QTRY_VERIFY(!popup_of(dropdown));
    }

    void a_pick_whose_handler_waits_in_a_loop_data()
    {
        QTest::addColumn<bool>("by_mouse"); // else by Return in the search field
        QTest::newRow("click on a row") << true;
        QTest::newRow("Return in the search field") << false;
    }

    // A window that answers a choice with a message box runs an event loop inside the pick: the
    // pop-up, hidden by then, must still be there when the pick comes back to it.
    void a_pick_whose_handler_waits_in_a_loop()
    {
        QFETCH(bool, by_mouse);
        // The first argument makes the pop-up searchable and the second is the search field's
        // placeholder; the Return case needs the search field, so it is searchable only when not
        // picking by mouse.
        ModernDropdown dropdown(!by_mouse, QStringLiteral("Search country"));
        fill(dropdown);
        dropdown.show();
        int waited = 0;
        // Runs a nested event loop that a zero timer quits, as a modal message box would; waited
        // reaches 1 only if the handler ran once and came back.
        connect(&dropdown, &QComboBox::currentIndexChanged, &dropdown, [&] {
            QEventLoop box;
            QTimer::singleShot(0, &box, &QEventLoop::quit);
            box.exec();
            ++waited;
        });
        dropdown.showPopup();
        QFrame *popup = popup_of(dropdown);
        auto *list = popup->findChild<QListView *>(QStringLiteral("dropdownList"));
        const QModelIndex france = list->model()->index(3, 0);
        if (by_mouse) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(france).center());
        } else {
            // "fra" leaves only France, so Return picks it.
            type(popup->findChild<QLineEdit *>(), QStringLiteral("fra"));
            QTest::keyClick(popup->findChild<QLineEdit *>(), Qt::Key_Return);
        }
        QCOMPARE(waited, 1);
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("FR"));
        QTRY_VERIFY(!popup_of(dropdown));
    }

    void search_filters_the_items_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("picked"); // data of the item Enter picks, or empty for none

        // With nothing typed, Enter keeps the current item France, so no change signal is
        // expected.
        QTest::newRow("nothing typed keeps the current item")
            << "" << QStringList{"Denmark", "Deutschland", "España", "France", "Ísland", "Other"} << "FR";
        // AN matches Deutschland, France and Ísland regardless of case; Enter then picks the first
        // row left, Deutschland, not the current France.
        QTest::newRow("any case, anywhere in the name")
            << "AN" << QStringList{"Deutschland", "France", "Ísland"} << "DE";
        // The lower-case ís matching Ísland shows that case folding covers accented capitals too.
        QTest::newRow("accented letters") << "ñ" << QStringList{"España"} << "ES";
        QTest::newRow("capital accented letter") << "ís" << QStringList{"Ísland"} << "IS";
        // No row is left, so Enter picks nothing, the pop-up stays and France stays current.
        QTest::newRow("no match") << "xyz" << QStringList{} << "";
    }

    void search_filters_the_items()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, picked);
        ModernDropdown dropdown(true, QStringLiteral("Search country"));
        fill(dropdown);
        dropdown.setCurrentIndex(dropdown.findData("FR"));
        dropdown.show();
        QSignalSpy changes(&dropdown, &QComboBox::currentIndexChanged);
        dropdown.showPopup();
        QFrame *popup = popup_of(dropdown);
        auto *search = popup->findChild<QLineEdit *>(QStringLiteral("dropdownSearch"));
        QVERIFY(search);
        QCOMPARE(search->placeholderText(), QStringLiteral("Search country"));
        type(search, typed);
        QCOMPARE(visible_rows(popup), rows);
        QTest::keyClick(search, Qt::Key_Return);
        if (picked.isEmpty()) {
            QVERIFY(popup->isVisible()); // nothing to pick: the pop-up stays
            QCOMPARE(dropdown.currentData().toString(), QStringLiteral("FR"));
        } else {
            QCOMPARE(dropdown.currentData().toString(), picked);
            QCOMPARE(changes.size(), picked == QStringLiteral("FR") ? 0 : 1);
        }
    }

    void arrow_keys_then_enter_and_escape()
    {
        ModernDropdown dropdown(true);
        fill(dropdown);
        dropdown.show();
        dropdown.showPopup();
        auto *search = popup_of(dropdown)->findChild<QLineEdit *>(QStringLiteral("dropdownSearch"));
        // "d" leaves Denmark, Deutschland and Ísland; the highlight starts on the first row, so
        // one Down reaches Deutschland and Return picks DE.
        type(search, QStringLiteral("d"));
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("DE"));

        // The pop-up is opened again with the search empty; Down then Escape must close it without
        // changing the pick or sending a signal.
        QSignalSpy changes(&dropdown, &QComboBox::currentIndexChanged);
        dropdown.showPopup();
        search = popup_of(dropdown)->findChild<QLineEdit *>(QStringLiteral("dropdownSearch"));
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Escape);
        QTRY_VERIFY(!popup_of(dropdown));
        QCOMPARE(dropdown.currentData().toString(), QStringLiteral("DE"));
        QCOMPARE(changes.size(), 0);
        QVERIFY(!dropdown.property("open").toBool());
    }

    // A 3000-character item would make a pop-up sized to its text far wider than the screen; the
    // pop-up must still lie within the available geometry, and a failure reports its width.
    void an_item_wider_than_the_screen_keeps_the_popup_on_it()
    {
        ModernDropdown dropdown(true);
        fill(dropdown);
        dropdown.addItem(QString(3000, u'W'), QStringLiteral("XX"));
        dropdown.show();
        dropdown.showPopup();
        const QRect room = dropdown.screen()->availableGeometry();
        QVERIFY2(room.contains(popup_of(dropdown)->geometry()),
                 qPrintable(QStringLiteral("%1 wide").arg(popup_of(dropdown)->width())));
    }

    void palette_colours_the_popup()
    {
        // Only the second and third colours are checked; the third, with alpha 40, must appear in
        // the pop-up's style sheet written as rgba(1, 2, 3, 40).
        ModernDropdown dropdown(true, QString(), {QColor("#AABBCC"), QColor("#102030"), QColor(1, 2, 3, 40)});
        fill(dropdown);
        dropdown.show();
        dropdown.showPopup();
        const QString sheet = popup_of(dropdown)->styleSheet();
        QVERIFY2(sheet.contains(QStringLiteral("#102030")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QStringLiteral("rgba(1, 2, 3, 40)")), qPrintable(sheet));
    }
};

// The tests show widgets, so they need the application object this macro creates.
QTEST_MAIN(TestModernDropdown)
#include "tst_modern_dropdown.moc"
