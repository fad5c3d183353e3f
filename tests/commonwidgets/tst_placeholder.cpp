// Placeholders in their own colour: the chooser shows its placeholder while nothing is chosen, and
// set_placeholder_colour keeps a readable colour after a style sheet has faded it.
#include "commonwidgets/modern_dropdown.h"
#include "commonwidgets/placeholder_colour.h"
#include "commonwidgets/style_hooks.h"
#include "rendered.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using commonwidgets::ModernDropdown;

namespace {

// How many pixels of the image are clearly red, and how many dark grey or black.
int red_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 0 && c.red() - c.green() > 60;
        }
    return count;
}

int dark_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 0 && c.lightness() < 100 && qAbs(c.red() - c.green()) < 20;
        }
    return count;
}

} // namespace

class TestPlaceholder : public QObject {
    Q_OBJECT

private slots:
    void the_chooser_shows_its_placeholder_while_nothing_is_chosen()
    {
        QWidget window;
        auto *dropdown = new ModernDropdown(false, {}, {}, &window);
        dropdown->addItem(QStringLiteral("Denmark"), QStringLiteral("DK"));
        dropdown->setPlaceholderText(QStringLiteral("Choose a country"));
        dropdown->setCurrentIndex(-1);
        dropdown->resize(220, 36);
        window.setStyleSheet(QStringLiteral("QComboBox { color: #000000; background: #FFFFFF; border: none; }"));
        const QColor placeholder(0xD0, 0x10, 0x10);
        commonwidgets::set_placeholder_colour(&window, placeholder);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The placeholder in its colour while nothing is chosen; the item in the text colour after.
        // (Only the text's side: the arrow is drawn in the text colour.)
        const QRect text_side(0, 0, dropdown->width() - 40, dropdown->height());
        const QImage empty = rendered(*dropdown).copy(text_side);
        QVERIFY(red_pixels(empty) > 10);
        QCOMPARE(dark_pixels(empty), 0);

        dropdown->setCurrentIndex(0);
        const QImage chosen = rendered(*dropdown).copy(text_side);
        QCOMPARE(red_pixels(chosen), 0);
        QVERIFY(dark_pixels(chosen) > 10);
    }

    // Every field kind gets the colour and keeps it when polishing would fade it again: its own
    // style sheet changed, or a property its rules select on; a second call changes it.
    void fields_get_the_colour_and_keep_it()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit;
        auto *text = new QTextEdit;
        auto *dropdown = new ModernDropdown;
        layout->addWidget(field);
        layout->addWidget(text);
        layout->addWidget(dropdown);
        window.setStyleSheet(QStringLiteral("QLineEdit, QTextEdit, QComboBox { color: #202020; }"
                                            "QLineEdit[error=\"true\"] { color: #A00000; }"));
        window.ensurePolished();
        const QColor readable(0x62, 0x62, 0x75);
        commonwidgets::set_placeholder_colour(&window, readable);
        for (QWidget *widget : {static_cast<QWidget *>(field), static_cast<QWidget *>(text), static_cast<QWidget *>(dropdown)})
            QCOMPARE(widget->palette().color(QPalette::PlaceholderText), readable);

        field->setStyleSheet(QStringLiteral("QLineEdit { color: #101010; }"));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), readable);
        commonwidgets::set_style_hook(field, "error", QStringLiteral("true"));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), readable);
        window.setStyleSheet(QStringLiteral("QLineEdit { color: #303030; }"));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), readable);

        commonwidgets::set_placeholder_colour(field, QColor(0x11, 0x22, 0x33));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(0x11, 0x22, 0x33));
        field->setStyleSheet(QStringLiteral("QLineEdit { color: #404040; }"));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(0x11, 0x22, 0x33));
    }
};

QTEST_MAIN(TestPlaceholder)
#include "tst_placeholder.moc"
