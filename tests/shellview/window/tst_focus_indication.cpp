// Every control that takes the keyboard focus looks different with it, in both themes: the
// edge of the control (or of the frame that carries its focus) changes clearly along at least
// the length of the control's longer side. Only the edge counts, so that text moving by a pixel
// or a caret is no focus indication.
#include "window_fixture.h"

#include <shellview/app_theme.h>

#include <QTest>

namespace {

// Pixels within 3 pixels of the image's edge whose colour changed by more than a faint shade.
int changed_edge_pixels(const QImage &before, const QImage &after)
{
    constexpr int edge = 3;
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (x >= edge && y >= edge && x < before.width() - edge && y < before.height() - edge)
                continue;
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int difference =
                std::max({qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
            if (difference > 48)
                ++changed;
        }
    }
    return changed;
}

} // namespace

class TestFocusIndication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qApp->setStyleSheet(QString()); }

    void control_shows_focus_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("index");
        HostWindow window;
        window._build_ui();
        const QList<QWidget *> controls = focusable_controls(window);
        for (bool dark : {false, true}) {
            for (int i = 0; i < controls.size(); ++i) {
                const QString name = (dark ? u"dark: "_qs : u"light: "_qs) + controls[i]->objectName();
                QTest::newRow(qPrintable(name)) << dark << i;
            }
        }
    }

    void control_shows_focus()
    {
        QFETCH(bool, dark);
        QFETCH(int, index);
        shellview::apply_app_theme(dark);
        HostWindow window;
        window._build_ui();
        fill_sample_library(window);
        window.btnDeleteSelectedGroups->show();
        window.btnDeleteSelectedSnippets->show();
        window.updateButton->show();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *control = focusable_controls(window).at(index);
        window.setFocus();
        QTRY_VERIFY(!control->hasFocus());
        const QRect area = focus_frame(window, control);
        const QImage before = window.grab(area).toImage();

        // Not the Tab reason: line edits would select their text, which is no focus indication.
        control->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage after = window.grab(area).toImage();

        const int changed = changed_edge_pixels(before, after);
        const int wanted = std::max(control->width(), control->height());
        QVERIFY2(changed >= wanted, qPrintable(u"%1 pixels changed, %2 wanted"_qs.arg(changed).arg(wanted)));
    }
};

QTEST_MAIN(TestFocusIndication)
#include "tst_focus_indication.moc"
