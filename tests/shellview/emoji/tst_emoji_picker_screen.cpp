// The emoji picker on a real display (Xvfb at 1920 x 1080). In both palettes: a sheet of the
// picker as opened, with a search typed and the focus on an emoji, and with no match
// (emoji_picker_light.png, emoji_picker_dark.png next to the test, for a person to look at); its
// texts readable, the emojis' names in their tooltips too, and its focus and hover visible. And
// where it opens with the emoji button near each edge of the screen: below or above the button,
// never past an edge.
#include "contrast.h"
#include "picker_fixture.h"
#include "private_x_server.h"
#include "window/window_fixture.h"

#include <shellview/app_theme.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolTip>

using namespace shellview;

namespace {

// Tiles side by side, 12 pixels apart.
QImage side_by_side(const QList<QImage> &tiles, const QColor &background)
{
    int width = 12, height = 0;
    for (const QImage &tile : tiles) {
        width += tile.width() + 12;
        height = std::max(height, tile.height());
    }
    QImage sheet(width, height + 24, QImage::Format_RGB32);
    sheet.fill(background);
    QPainter painter(&sheet);
    int x = 12;
    for (const QImage &tile : tiles) {
        painter.drawImage(x, 12, tile);
        x += tile.width() + 12;
    }
    return sheet;
}

// Pixels along the edge (2 pixels deep) whose colour changed by more than a faint shade.
int changed_edge_pixels(const QImage &before, const QImage &after)
{
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (x >= 2 && y >= 2 && x < before.width() - 2 && y < before.height() - 2)
                continue;
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            if (std::max({qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())}) > 48)
                ++changed;
        }
    }
    return changed;
}

QImage grab_of(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QWidget *shown_tooltip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The focus of a button shows along its edge as the picker draws it, on all four sides, in a
// colour that stands out 3:1 from the picker's background.
void verify_focus_shows(EmojiPicker &picker, QPushButton *button, const QColor &background)
{
    const QRect area(button->mapTo(&picker, QPoint(0, 0)), button->size());
    picker.search_field()->setFocus();
    QTRY_VERIFY(!button->hasFocus());
    const QImage before = picker.grab(area).toImage();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    const QImage after = picker.grab(area).toImage();
    QVERIFY2(changed_edge_pixels(before, after) >= 2 * button->width(), qPrintable(button->toolTip()));
    const int right = after.width() - 1, bottom = after.height() - 1;
    for (const QPoint &side :
         {QPoint(right / 2, 0), QPoint(right / 2, bottom), QPoint(0, bottom / 2), QPoint(right, bottom / 2)}) {
        const QColor ring = after.pixelColor(side);
        QVERIFY2(contrast_ratio(ring, background) >= 3.0,
                 qPrintable(button->toolTip() + u": "_qs + ring.name() + u" at "_qs + QString::number(side.x())
                            + u","_qs + QString::number(side.y())));
    }
}

// An emoji's name shows in a tooltip that can be read, as a category's does, and the emoji under
// the mouse lights up in the palette's hover colour. The pages' background once reached the
// buttons and their tooltips: a tooltip's text stood on the page's own colour (white on white in
// the light palette, near black on black in the dark one), and no hover colour showed.
void verify_names_and_hover_show(EmojiPicker &picker, const QColor &hover)
{
    for (QPushButton *button : {shown_buttons(picker)[1], picker.category_buttons()[1]}) {
        QToolTip::showText(button->mapToGlobal(button->rect().center()), button->toolTip(), button);
        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = shown_tooltip()) != nullptr);
        // Inside the border, which has a colour of its own.
        const QImage text = grab_of(tip).copy(tip->rect().adjusted(3, 3, -3, -3));
        QVERIFY2(drawn_text_contrast(text) >= 4.5, qPrintable(button->toolTip()));
        QToolTip::hideText();
        QTRY_VERIFY(!shown_tooltip());
    }

    // From another button, as the mouse may already stand where an earlier test left it.
    QPushButton *hovered = shown_buttons(picker)[9];
    QTest::mouseMove(shown_buttons(picker)[0]);
    QTRY_VERIFY(shown_buttons(picker)[0]->underMouse());
    QTest::mouseMove(hovered);
    QTRY_VERIFY(hovered->underMouse());
    // Below the emoji, inside the rounded border.
    QTRY_COMPARE(grab_of(hovered).pixelColor(hovered->rect().center() + QPoint(0, 15)), hover);
    QTest::mouseMove(picker.search_field());
}

enum class Across { AtButton, LeftEdge, RightEdge };
enum class Along { Below, Above, TopEdge };

} // namespace

Q_DECLARE_METATYPE(Across)
Q_DECLARE_METATYPE(Along)

class TestEmojiPickerScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qApp->setStyleSheet(QString()); }

    void picker_in_both_palettes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void picker_in_both_palettes()
    {
        QFETCH(bool, dark);
        apply_app_theme(dark);
        HostWindow window;
        window._build_ui();
        fill_sample_library(window);
        window.settings_source = [dark] { return QJsonObject{{u"theme"_qs, dark ? u"dark"_qs : u"light"_qs}}; };
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window._tbEmoji->click();
        EmojiPicker *picker = visible_picker(window);
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QTRY_VERIFY(picker->category_buttons().first()->hasFocus());
        const QColor background(dark ? u"#111220"_qs : u"#FFFFFF"_qs);
        QList<QImage> tiles{grab_of(picker)};
        QCOMPARE(tiles.first().pixelColor(5, tiles.first().height() / 2), background);
        QCOMPARE(tiles.first().pixelColor(0, 0), QColor(dark ? u"#282A40"_qs : u"#D0D0E0"_qs));

        QLineEdit *search = picker->search_field();
        const QImage empty_search = grab_of(search);
        const QColor placeholder = search->palette().color(QPalette::PlaceholderText);
        QVERIFY2(text_contrast(placeholder, empty_search) >= 4.5,
                 qPrintable(placeholder.name(QColor::HexArgb) + u" on "_qs + dominant_color(empty_search).name()));

        verify_focus_shows(*picker, picker->category_buttons()[2], background);
        verify_focus_shows(*picker, picker->category_buttons().last(), background);
        picker->category_buttons()[0]->click();
        verify_focus_shows(*picker, shown_buttons(*picker)[9], background);
        verify_focus_shows(*picker, shown_buttons(*picker)[15], background);
        verify_names_and_hover_show(*picker, QColor(dark ? u"#1E2038"_qs : u"#F0F0F8"_qs));

        search->setFocus();
        QTest::keyClicks(search, u"face"_qs);
        QVERIFY2(text_contrast(search->palette().color(QPalette::Text), grab_of(search)) >= 4.5, "search text");
        search->selectAll();
        QVERIFY2(contrast_ratio(search->palette().color(QPalette::HighlightedText),
                                search->palette().color(QPalette::Highlight))
                     >= 4.5,
                 "selected search text");
        shown_buttons(*picker)[2]->setFocus();
        QTRY_VERIFY(shown_buttons(*picker)[2]->hasFocus());
        tiles.append(grab_of(picker));

        search->setText(u"xyzzy"_qs);
        // The page lays out its remaining button once the layout requests queued by the search
        // have been handled, as the window does before its next paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        tiles.append(grab_of(picker));

        const QString path =
            QDir::current().filePath(dark ? u"emoji_picker_dark.png"_qs : u"emoji_picker_light.png"_qs);
        QVERIFY(side_by_side(tiles, window.palette().color(QPalette::Window)).save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("button");
        QTest::addColumn<Across>("across");
        QTest::addColumn<Along>("along");
        QTest::newRow("room below") << QPoint(200, 200) << Across::AtButton << Along::Below;
        QTest::newRow("near the bottom edge: above") << QPoint(200, 1040) << Across::AtButton << Along::Above;
        QTest::newRow("near the right edge: moved left") << QPoint(1880, 200) << Across::RightEdge << Along::Below;
        QTest::newRow("bottom right corner") << QPoint(1890, 1050) << Across::RightEdge << Along::Above;
        QTest::newRow("past the left edge: moved right") << QPoint(-20, 400) << Across::LeftEdge << Along::Below;
        QTest::newRow("past the top edge: moved down") << QPoint(600, -40) << Across::AtButton << Along::TopEdge;
    }

    void placement()
    {
        QFETCH(QPoint, button);
        QFETCH(Across, across);
        QFETCH(Along, along);
        HostWindow window;
        window._build_ui();
        window.settings_source = [] { return QJsonObject(); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(button - window._tbEmoji->mapTo(&window, QPoint(0, 0)));
        QTRY_COMPARE(window._tbEmoji->mapToGlobal(QPoint(0, 0)), button);

        window._fmt_emoji();
        EmojiPicker *picker = visible_picker(window);
        QVERIFY(picker);
        const QRect screen = window.screen()->availableGeometry();
        const int h = window._tbEmoji->height();
        const int below = button.y() + h - 1;
        const int x = across == Across::AtButton ? button.x() : across == Across::LeftEdge ? 0 : 1920 - picker->width();
        const int y = along == Along::Below ? below : along == Along::Above ? below - picker->height() - h : 0;
        QCOMPARE(picker->frameGeometry().topLeft(), QPoint(x, y));
        QVERIFY(screen.contains(picker->frameGeometry()));
        delete picker;
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEmojiPickerScreen>(argc, argv);
}

#include "tst_emoji_picker_screen.moc"
