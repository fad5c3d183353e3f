// The main window on a real display (Xvfb at 1920 x 1080) at its initial size, in the light and
// the dark theme, with a small library and a formatted body: window_light.png and
// window_dark.png next to the test, for a person to look at.
#include "contrast.h"
#include "private_x_server.h"
#include "window_fixture.h"

#include <glyphrun/separators.h>
#include <shellview/app_theme.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextBlock>

namespace {

// Tiles in rows of at most 900 pixels, 12 pixels apart.
QImage contact_sheet(const QList<QImage> &tiles, const QColor &background)
{
    QList<QPoint> places;
    int x = 12, y = 12, row_height = 0, width = 0;
    for (const QImage &tile : tiles) {
        if (x > 12 && x + tile.width() > 900) {
            x = 12;
            y += row_height + 12;
            row_height = 0;
        }
        places.append({x, y});
        x += tile.width() + 12;
        row_height = std::max(row_height, tile.height());
        width = std::max(width, x);
    }
    QImage sheet(width, y + row_height + 12, QImage::Format_RGB32);
    sheet.fill(background);
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < tiles.size(); ++i)
        painter.drawImage(places[i], tiles[i]);
    return sheet;
}

} // namespace

class TestWindowScreenshots : public QObject {
    Q_OBJECT

private slots:
    void window_in_both_themes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void window_in_both_themes()
    {
        QFETCH(bool, dark);
        shellview::apply_app_theme(dark);
        QVERIFY(!qApp->styleSheet().isEmpty());

        HostWindow window;
        window._build_ui();
        fill_sample_library(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1480, 880));

        const QImage shot = window.grab().toImage();
        const QString path = QDir::current().filePath(dark ? u"window_dark.png"_qs : u"window_light.png"_qs);
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));

        // Each focusable control with the focus, side by side, in a sheet of its own.
        window.btnDeleteSelectedGroups->show();
        window.btnDeleteSelectedSnippets->show();
        window.updateButton->show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QList<QWidget *> controls = focusable_controls(window);
        QList<QImage> tiles;
        for (QWidget *control : controls) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(control->hasFocus());
            tiles.append(window.grab(focus_frame(window, control).adjusted(-6, -6, 6, 6)).toImage());
        }
        const QString sheet_path =
            QDir::current().filePath(dark ? u"window_focus_dark.png"_qs : u"window_focus_light.png"_qs);
        QVERIFY(contact_sheet(tiles, window.palette().color(QPalette::Window)).save(sheet_path));
        qInfo("focus sheet: %s", qPrintable(sheet_path));
        qApp->setStyleSheet(QString());
    }

    // At the smallest size the window allows, in both themes: every control whole and apart from
    // its neighbours, every field as wide as its text, and a separator line in the body that
    // stands out from the editor (3:1). window_minimum_light.png and window_minimum_dark.png.
    void window_at_its_minimum_size_data() { window_in_both_themes_data(); }

    void window_at_its_minimum_size()
    {
        QFETCH(bool, dark);
        shellview::apply_app_theme(dark);
        HostWindow window;
        window._build_ui();
        fill_sample_library(window);
        window._set_body_field_from_encoded(
            {u"Agenda\n"_qs + glyphrun::SEPARATOR_LINE + u"\nFirst point"_qs, {}, {}, {}, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(window.minimumSize());
        QTRY_COMPARE(window.size(), window.minimumSize());
        QVERIFY(window.minimumWidth() >= 1200 && window.minimumHeight() >= 720);

        const QImage shot = window.grab().toImage();
        const QString path =
            QDir::current().filePath(dark ? u"window_minimum_dark.png"_qs : u"window_minimum_light.png"_qs);
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));

        for (QLayout *layout : window.findChildren<QLayout *>()) {
            QList<QWidget *> placed;
            for (int i = 0; i < layout->count(); ++i) {
                QWidget *widget = layout->itemAt(i)->widget();
                if (!widget || !widget->isVisible())
                    continue;
                placed.append(widget);
                // The least the layout may give it: its fixed or minimum size, else its hint.
                QVERIFY2(widget->width() >= layout->itemAt(i)->minimumSize().width(), qPrintable(widget->objectName()));
            }
            for (QWidget *widget : placed) {
                const QString name = widget->objectName();
                for (QWidget *other : placed)
                    QVERIFY2(other == widget || !other->geometry().intersects(widget->geometry()),
                             qPrintable(name + u" over "_qs + other->objectName()));
            }
        }
        for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
            if (!field->isVisible())
                continue;
            const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
            QVERIFY2(field->fontMetrics().horizontalAdvance(text) <= field->contentsRect().width() - 8,
                     qPrintable(field->objectName() + u": "_qs + text));
        }
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }

        // The separator line, drawn across the block after "Agenda", stands out from the editor.
        QTextEdit *body = window.bodyField;
        const QRectF rule =
            body->document()->documentLayout()->blockBoundingRect(body->document()->firstBlock().next());
        const QImage editor = body->viewport()->grab().toImage();
        const int x = editor.width() / 2;
        const QColor background = editor.pixelColor(x, 2);
        QColor line = background;
        for (int y = int(rule.top()); y <= int(rule.bottom()); ++y) {
            if (contrast_ratio(editor.pixelColor(x, y), background) > contrast_ratio(line, background))
                line = editor.pixelColor(x, y);
        }
        const double ratio = contrast_ratio(line, background);
        QVERIFY2(ratio >= 3, qPrintable(u"separator %1 on %2: %3"_qs.arg(line.name(), background.name()).arg(ratio)));

        qApp->setStyleSheet(QString());
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestWindowScreenshots>(argc, argv);
}

#include "tst_window_screenshots.moc"
