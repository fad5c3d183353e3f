// Every dialog kind in both themes on a real X display (Xvfb), styled by styles/qss/dialogs.qss
// as the start program styles them. Checks what a person would see: texts with a contrast of at
// least 4.5:1, a visible focus ring, nothing cut off. Saves dialog_<kind>_<theme>.png and
// dialogs_sheet.png (all of them) next to the test for a person to look at.
#include "compositing_manager_stand_in.h"
#include "contrast.h"
#include "dialog_fixture.h"
#include "dialogs/app_alert.h"
#include "dialogs/app_input.h"
#include "private_x_server.h"
#include "resources/resource_root.h"

#include <platform/desktop.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using dialogs::AppAlert;
using dialogs::AppInput;

namespace {

// One alert's texts. kind is passed to AppAlert and also names the test row and the saved
// screenshot.
struct AlertTexts {
    const char *kind;
    const char *title;
    const char *message;
};

// alerts_data runs every entry in both themes; only the "question" entry gets a second button.
const AlertTexts ALERTS[] = {
    {"info", "Update available", "Version 2.1 of Zub Snippets is ready. It will be installed the next time you start."},
    {"warning", "Command in use",
     "The command +sig already belongs to the snippet \u201cSignature\u201d. Choose another command."},
    {"error", "Library not saved",
     "The snippet library could not be written because the disk is full. Your edits are still open."},
    {"success", "Snippet saved", "\u201cSignature\u201d is stored in the group Sales."},
    {"question", "Discard changes?", "The snippet \u201cSignature\u201d has edits that are not saved yet."},
};

// The colour painted under each grab, so the dialog's see-through margin and its shadow show over
// a theme-coloured surface rather than over nothing.
QColor backdrop(const QString &theme)
{
    return theme == QStringLiteral("dark") ? QColor(0x15, 0x14, 0x1F) : QColor(0xE9, 0xE8, 0xF2);
}

// The dialog as it appears over a window of its theme: its see-through margin shows the shadow.
QImage shot(QDialog &dialog, const QString &theme)
{
    // The grab keeps see-through pixels, so it is drawn over an opaque RGB32 image filled with the
    // backdrop; the composed image takes the grab's device pixel ratio so it keeps the grab's
    // scale.
    const QImage grabbed = dialog.grab().toImage();
    QImage composed(grabbed.size(), QImage::Format_RGB32);
    composed.setDevicePixelRatio(grabbed.devicePixelRatio());
    composed.fill(backdrop(theme));
    QPainter painter(&composed);
    painter.drawImage(0, 0, grabbed);
    return composed;
}

// Maps the widget's origin into dialog coordinates and copies its rectangle shrunk by the inset.
// With an inset of 3, a 100×30 button at (20, 40) gives the 94×24 area starting at (23, 43),
// leaving out the control's edge so only its fill and text are measured.
QImage region_of(const QImage &image, QWidget &dialog, QWidget *widget, const QMargins &inset = {})
{
    const QRect area(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
    return image.copy(area - inset);
}

// The colour at the middle of a control's left edge, where the style sheet draws its ring.
QColor edge_color(QDialog &dialog, QWidget *widget, const QString &theme)
{
    // A fresh shot on each call, so the colour reflects the focus as it is now; it is sampled one
    // pixel in from the left edge, at half the height.
    const QImage image = shot(dialog, theme);
    return image.pixelColor(widget->mapTo(&dialog, QPoint(1, widget->height() / 2)));
}

// Exposed means the dialog has been painted; active is needed as well because the focus checks in
// check_looks only take effect in an active window.
void wait_until_painted(QDialog &dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

// Each slot builds and shows its own dialog; keep collects the screenshots for the combined sheet.
class TestDialogScreenshots : public QObject {
    Q_OBJECT

    UserSettings settings_;
    // Screenshots in the order the slots ran, one list per theme; cleanupTestCase lays them out
    // side by side.
    QList<QImage> sheet_light_;
    QList<QImage> sheet_dark_;

    void use_theme(const QString &theme)
    {
        // Writes the theme into the user settings, then reloads dialogs.qss and applies it to the
        // whole application, so that the dialogs built afterwards are styled for that theme.
        settings_.write(QStringLiteral(R"({"theme": "%1"})").arg(theme).toUtf8());
        QFile sheet(resources::resource_path(QStringLiteral("styles/qss/dialogs.qss")));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }

    // Texts readable, nothing cut off, and the focused control visibly marked.
    void check_looks(QDialog &dialog, const QString &theme)
    {
        // A single shot serves all the text checks and is taken before the focus is moved further
        // down.
        const QImage image = shot(dialog, theme);
        const QRect card(dialog.findChild<QWidget *>(QStringLiteral("_card"))->geometry());
        const auto readable = [&](QWidget *widget, QPalette::ColorRole role, const QMargins &inset) {
            // Fails the test unless text_contrast gives at least 4.5 for the colour of the role
            // against the widget's area of the shot.
            const double ratio = text_contrast(widget->palette().color(role), region_of(image, dialog, widget, inset));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 %2: %3").arg(theme, widget->objectName()).arg(ratio)));
        };
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            readable(label, label->foregroundRole(), {});
            // A label shorter than its height for its width would cut off wrapped lines; it must
            // also lie wholly inside the card.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
            QVERIFY(card.contains(QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size())));
        }
        for (QLineEdit *field : dialog.findChildren<QLineEdit *>())
            readable(field, field->text().isEmpty() ? QPalette::PlaceholderText : QPalette::Text, QMargins(3, 3, 3, 3));
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            readable(button, QPalette::ButtonText, QMargins(3, 3, 3, 3));
            // A button narrower or lower than its size hint would cut its label, and it must also
            // lie inside the card.
            QVERIFY(button->width() >= button->sizeHint().width());
            QVERIFY(button->height() >= button->sizeHint().height());
            QVERIFY(card.contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())));
        }

        // Every control that can take the focus looks different with it.
        QList<QWidget *> focusable;
        // The TabFocus bit picks the controls the keyboard can reach; the test fails if there are
        // none.
        for (QWidget *widget : dialog.findChildren<QWidget *>())
            if (widget->focusPolicy() & Qt::TabFocus)
                focusable << widget;
        QVERIFY(!focusable.isEmpty());
        for (QWidget *widget : focusable) {
            widget->setFocus();
            // The focus change is applied through events, so the check is retried until it has
            // taken effect.
            QTRY_VERIFY(widget->hasFocus());
            const QColor focused = edge_color(dialog, widget, theme);
            // The focus goes to another control (the second one if this is the first, otherwise
            // the first) so the dialog keeps it; with a single control it is cleared. The edge
            // must then differ from its focused colour by a contrast of at least 3.
            QWidget *other = focusable.size() > 1 ? focusable[focusable[0] == widget ? 1 : 0] : nullptr;
            if (other)
                other->setFocus();
            else
                widget->clearFocus();
            QTRY_VERIFY(!widget->hasFocus());
            const QColor unfocused = edge_color(dialog, widget, theme);
            QVERIFY2(contrast_ratio(focused, unfocused) >= 3,
                     qPrintable(QStringLiteral("%1 %2: ring %3 against %4")
                                    .arg(theme, widget->objectName(), focused.name(), unfocused.name())));
        }
    }

    void keep(const QImage &image, const QString &name, const QString &theme)
    {
        // For example dialog_info_light.png, in the current directory.
        const QString path = QDir::current().filePath(QStringLiteral("dialog_%1_%2.png").arg(name, theme));
        QVERIFY(image.save(path));
        qInfo("screenshot: %s", qPrintable(path));
        (theme == QStringLiteral("dark") ? sheet_dark_ : sheet_light_).append(image);
    }

private slots:
    // Light rows first, then dark, one row for each alert kind in each theme.
    void alerts_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("index");
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")})
            for (int i = 0; i < int(std::size(ALERTS)); ++i)
                QTest::addRow("%s %s", ALERTS[i].kind, qPrintable(theme)) << theme << i;
    }

    void alerts()
    {
        QFETCH(QString, theme);
        QFETCH(int, index);
        use_theme(theme);
        const AlertTexts &texts = ALERTS[index];
        // The question alert gets the buttons Discard and Keep editing; every other kind gets a
        // single OK, its second label being a null string.
        const bool asks = QByteArray(texts.kind) == "question";
        AppAlert alert(nullptr, QString::fromLatin1(texts.kind), QString::fromUtf8(texts.title),
                       QString::fromUtf8(texts.message), asks ? QStringLiteral("Discard") : QStringLiteral("OK"),
                       asks ? QStringLiteral("Keep editing") : QString());
        wait_until_painted(alert);
        // The screenshot is kept before check_looks moves the focus around, so it shows the dialog
        // as it first opens.
        keep(shot(alert, theme), QString::fromLatin1(texts.kind), theme);
        check_looks(alert, theme);
    }

    void input_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void input()
    {
        QFETCH(QString, theme);
        use_theme(theme);
        AppInput input(nullptr, QStringLiteral("Rename group"),
                       QStringLiteral("New name for the group \u201cSales\u201d:"), QStringLiteral("Sales"));
        wait_until_painted(input);
        keep(shot(input, theme), QStringLiteral("input"), theme);
        check_looks(input, theme);
        // Closed so that only the placeholder dialog below is on screen when it is shown and waits
        // to become active.
        input.close();

        // An empty field shows its placeholder.
        AppInput empty(nullptr, QStringLiteral("New group"), QStringLiteral("Name of the new group:"), QString(),
                       QStringLiteral("e.g. Customer replies"));
        wait_until_painted(empty);
        keep(shot(empty, theme), QStringLiteral("input_placeholder"), theme);
        check_looks(empty, theme);
    }

    // No compositing manager runs on this X server, so see-through margins would show black: each
    // dialog is cut to its rounded card. Once a compositing manager runs (it owns the selection
    // _NET_WM_CM_S0), the desktop shows them.
    void cut_to_the_card_without_compositing()
    {
        QVERIFY(!platform::desktop_shows_translucency());
        use_theme(QStringLiteral("light"));
        AppAlert alert(nullptr, QStringLiteral("info"), QStringLiteral("Saved"), QStringLiteral("All is stored."));
        wait_until_painted(alert);
        const QRect card = alert.findChild<QWidget *>(QStringLiteral("_card"))->geometry();
        const QRegion shape = alert.mask();
        // The mask must hold the card's middle and a point 20 pixels along its top edge, but not
        // the card's own corner pixel at (1, 1) or the dialog's pixel at (2, 2) in the margin.
        QVERIFY(shape.contains(card.center()));
        QVERIFY(shape.contains(card.topLeft() + QPoint(20, 1)));
        QVERIFY(!shape.contains(card.topLeft() + QPoint(1, 1))); // the rounded corner
        QVERIFY(!shape.contains(QPoint(2, 2)));                  // the margin

        const CompositingManagerStandIn manager;
        QVERIFY(manager.running());
        QVERIFY(platform::desktop_shows_translucency());
    }

    // Cut to its card, a dialog's rounded corners show the card's colours only: no dark specks
    // where the card's smoothed edge meets what lies under it.
    void corners_are_clean_without_compositing_data() { input_data(); }

    void corners_are_clean_without_compositing()
    {
        QFETCH(QString, theme);
        use_theme(theme);
        AppAlert alert(nullptr, QStringLiteral("info"), QStringLiteral("Saved"), QStringLiteral("All is stored."));
        wait_until_painted(alert);
        const QRect card = alert.findChild<QWidget *>(QStringLiteral("_card"))->geometry();
        // What the screen shows, not what the window holds: the desktop drops see-through parts.
        const auto on_screen = [&alert] {
            return alert.screen()->grabWindow(0, alert.x(), alert.y(), alert.width(), alert.height()).toImage();
        };
        const QPoint inside_top(card.center().x(), card.top() + 8);
        const QPoint inside_bottom(card.center().x(), card.bottom() - 8);
        QImage screen;
        // Grabs again on each try until the card has been drawn: its inside is not black and its
        // top and bottom agree in colour.
        QTRY_VERIFY((screen = on_screen(),
                     screen.pixelColor(inside_top) != QColor(Qt::black)
                         && screen.pixelColor(inside_top) == screen.pixelColor(inside_bottom)));
        const QColor fill = screen.pixelColor(inside_top);
        // The card's border, sampled on its top row at the middle.
        const QColor border = screen.pixelColor(card.center().x(), card.top());
        // Every corner pixel that the mask keeps must be at least as light as the darker of fill
        // and border, or nearly the same colour (a contrast below 1.1).
        const QColor darker = relative_luminance(fill) < relative_luminance(border) ? fill : border;
        keep(screen, QStringLiteral("cut_corners"), theme);

        // An 18-pixel square is tested at each corner; for the right-hand corners the origin moves
        // 17 pixels left, so the square ends on the card's right column.
        const int corner = 18; // a little more than the card's corner radius
        const QRegion shape = alert.mask();
        for (const QPoint &origin :
             {card.topLeft(), card.topRight() - QPoint(corner - 1, 0), card.bottomLeft() - QPoint(0, corner - 1),
              card.bottomRight() - QPoint(corner - 1, corner - 1)}) {
            for (int y = origin.y(); y < origin.y() + corner; ++y) {
                for (int x = origin.x(); x < origin.x() + corner; ++x) {
                    // Pixels cut away by the mask are not shown, so they are skipped.
                    if (!shape.contains(QPoint(x, y)))
                        continue;
                    const QColor seen = screen.pixelColor(x, y);
                    QVERIFY2(relative_luminance(seen) >= relative_luminance(darker)
                                 || contrast_ratio(seen, darker) < 1.1,
                             qPrintable(QStringLiteral("%1: %2 at (%3, %4), the card is %5 with a %6 edge")
                                            .arg(theme, seen.name())
                                            .arg(x)
                                            .arg(y)
                                            .arg(fill.name(), border.name())));
                }
            }
        }
    }

    // The sheet is twice as wide as the widest light screenshot and as high as the light ones
    // stacked; the dark ones go in the right column at the same heights, and grey shows wherever
    // an image is narrower.
    void cleanupTestCase()
    {
        // One picture of everything: light on the left, dark on the right.
        int width = 0;
        int height = 0;
        for (const QImage &image : sheet_light_) {
            width = std::max(width, image.width());
            height += image.height();
        }
        QImage sheet(2 * width, height, QImage::Format_RGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        for (int column = 0; column < 2; ++column) {
            int y = 0;
            for (const QImage &image : column == 0 ? sheet_light_ : sheet_dark_) {
                painter.drawImage(column * width, y, image);
                y += image.height();
            }
        }
        painter.end();
        sheet.save(QDir::current().filePath(QStringLiteral("dialogs_sheet.png")));
        // Clears the style sheet at the end, after the sheet has been saved.
        qApp->setStyleSheet(QString());
    }
};

// Runs TestDialogScreenshots through exec_on_private_display, on the test's own X display.
int main(int argc, char **argv)
{
    return exec_on_private_display<TestDialogScreenshots>(argc, argv);
}

#include "tst_dialog_screenshots.moc"
