// The profile window in both themes on a real X display (Xvfb), with the application style sheet
// of the themed dialogs as the start program sets it. Checks what a person would see: texts with a
// contrast of at least 4.5:1, a visible focus ring, nothing cut off; then the invalid VAT number's
// look and a country without VAT numbers. Saves profile_<state>_<theme>.png and profile_sheet.png
// next to the test for a person to look at.
#include "contrast.h"
#include "dropdown_rows.h"
#include "private_x_server.h"
#include "profile_fixture.h"

#include <commonwidgets/modern_dropdown.h>

#include <QLineEdit>
#include <QPainter>
#include <QTest>

using profile::ProfileWindow;

namespace {

QImage region_of(const QImage &image, QWidget &window, QWidget *widget, const QMargins &inset = {})
{
    return image.copy(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()) - inset);
}

// The colour at the middle of a control's left edge, where the style sheet draws its frame or ring.
QColor edge_color(QWidget &window, QWidget *widget)
{
    return window.grab().toImage().pixelColor(widget->mapTo(&window, QPoint(1, widget->height() / 2)));
}

void use_application_style()
{
    QFile sheet(QStringLiteral("%1/styles/qss/dialogs.qss").arg(qEnvironmentVariable("ZUB_RESOURCE_ROOT")));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace

class TestProfileScreenshots : public QObject {
    Q_OBJECT

    QList<QImage> sheet_light_;
    QList<QImage> sheet_dark_;

    void keep(const QImage &image, const QString &state, const QString &theme)
    {
        const QString path = QDir::current().filePath(QStringLiteral("profile_%1_%2.png").arg(state, theme));
        QVERIFY(image.save(path));
        qInfo("screenshot: %s", qPrintable(path));
        (theme == QStringLiteral("dark") ? sheet_dark_ : sheet_light_).append(image);
    }

    // Texts readable, nothing cut off, every focusable control visibly marked when focused.
    void check_looks(ProfileWindow &window, const QString &theme)
    {
        const QImage image = window.grab().toImage();
        const QRect inside(QPoint(0, 0), window.size());
        const auto readable = [&](QWidget *widget, const QColor &color, const QMargins &inset) {
            const double ratio = text_contrast(color, region_of(image, window, widget, inset));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 %2: %3").arg(theme, widget->objectName()).arg(ratio)));
        };
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            readable(label, label->palette().color(label->foregroundRole()), {});
            QVERIFY2(label->width() >= label->sizeHint().width() || label->wordWrap(), qPrintable(label->text()));
            QVERIFY(inside.contains(QRect(label->mapTo(&window, QPoint(0, 0)), label->size())));
        }
        for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
            if (!field->isVisible())
                continue;
            const bool placeholder = field->text().isEmpty();
            if (placeholder && field->placeholderText().isEmpty())
                continue;
            readable(field, field->palette().color(placeholder ? QPalette::PlaceholderText : QPalette::Text),
                     QMargins(3, 3, 3, 3));
            const QString shown = placeholder ? field->placeholderText() : field->text();
            QVERIFY2(field->fontMetrics().horizontalAdvance(shown) <= field->width() - 24, qPrintable(shown));
        }
        auto *save = child<QPushButton>(window, "SaveButton");
        readable(save, save->palette().color(QPalette::ButtonText), QMargins(4, 4, 4, 4));

        // Every control that can take the focus looks different with it.
        QList<QWidget *> focusable;
        for (QWidget *widget : window.findChildren<QWidget *>())
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
                focusable << widget;
        QVERIFY(focusable.size() >= 12);
        for (QWidget *widget : focusable) {
            widget->setFocus();
            QTRY_VERIFY(widget->hasFocus());
            const QColor focused = edge_color(window, widget);
            QWidget *other = focusable[focusable[0] == widget ? 1 : 0];
            other->setFocus();
            QTRY_VERIFY(!widget->hasFocus());
            const QColor unfocused = edge_color(window, widget);
            QVERIFY2(contrast_ratio(focused, unfocused) >= 1.5,
                     qPrintable(QStringLiteral("%1 %2: ring %3 against %4")
                                    .arg(theme, widget->objectName(), focused.name(), unfocused.name())));
        }
        window.setFocus();
    }

private slots:
    void initTestCase() { use_application_style(); }

    void window_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void window()
    {
        QFETCH(QString, theme);
        ProfileEnvironment env;
        env.set_theme(theme);
        ProfileWindow window(sample_profile(QStringLiteral("DK"), QStringLiteral("DK12345678")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow(); // a bare X server has no window manager to do it
        QVERIFY(QTest::qWaitForWindowActive(&window));
        keep(window.grab().toImage(), QStringLiteral("form"), theme);
        check_looks(window, theme);

        // The chooser open, over the window: the pop-up's list text readable on its background.
        auto *chooser = child<commonwidgets::ModernDropdown>(window, "countryCombo");
        chooser->showPopup();
        QWidget *popup = nullptr;
        QTRY_VERIFY((popup = chooser->findChild<QWidget *>(QStringLiteral("dropdownPopup"))) && popup->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QImage open = window.grab().toImage();
        {
            QPainter painter(&open);
            painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
                              popup->grab().toImage());
        }
        keep(open, QStringLiteral("chooser_open"), theme);
        auto *list = popup->findChild<QWidget *>(QStringLiteral("dropdownList"));
        QVERIFY(text_contrast(list->palette().color(QPalette::Text), popup->grab().toImage()) >= 4.5);
        chooser->hidePopup();
        QTRY_VERIFY(!chooser->findChild<QWidget *>(QStringLiteral("dropdownPopup")));
        // Every row as drawn, the chosen one and the one under the pointer too.
        check_dropdown_rows(chooser, QStringLiteral("profile_country_list_%1.png").arg(theme),
                            theme == QStringLiteral("dark"));
        QTRY_VERIFY(!chooser->findChild<QWidget *>(QStringLiteral("dropdownPopup")));

        // A number that fails the check.
        auto *vat = child<QLineEdit>(window, "vat_field");
        vat->setText(QStringLiteral("DK123"));
        window.save_profile();
        QVERIFY(child<QLabel>(window, "vat_error_lbl")->isVisible());
        keep(window.grab().toImage(), QStringLiteral("invalid_vat"), theme);
        const QImage image = window.grab().toImage();
        const QColor fill = theme == QStringLiteral("dark") ? QColor(0x3A, 0x1A, 0x22) : QColor(0xFF, 0xF0, 0xF0);
        QCOMPARE(dominant_color(region_of(image, window, vat, QMargins(4, 4, 4, 4))), fill);
        const QColor text = theme == QStringLiteral("dark") ? QColor(0xFF, 0xB4, 0xB4) : QColor(0x1A, 0x1A, 0x2E);
        QVERIFY(contrast_ratio(text, fill) >= 4.5);
        auto *message = child<QLabel>(window, "vat_error_lbl");
        QVERIFY(text_contrast(message->palette().color(message->foregroundRole()), region_of(image, window, message))
                >= 4.5);

        // A themed box over the window keeps the dialogs' look: no account service is configured,
        // so saving a valid number tells why it failed.
        vat->setText(QStringLiteral("DK12345678"));
        AlertWatcher watcher;
        watcher.before_dismiss = [&](QWidget &box) {
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QImage shown = box.grab().toImage();
            keep(shown, QStringLiteral("error_box"), theme);
            for (QLabel *label : box.findChildren<QLabel *>()) {
                if (label->text().isEmpty())
                    continue;
                const QImage behind = shown.copy(QRect(label->mapTo(&box, QPoint(0, 0)), label->size()));
                QVERIFY2(text_contrast(label->palette().color(label->foregroundRole()), behind) >= 4.5,
                         qPrintable(label->text()));
            }
        };
        window.save_profile();
        QCOMPARE(watcher.alerts.size(), 1);
        window.activateWindow(); // no window manager hands the focus back
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // A country without VAT numbers: the field is read-only and says why.
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("US")));
        QTRY_VERIFY(vat->isReadOnly());
        keep(window.grab().toImage(), QStringLiteral("no_vat"), theme);
        check_looks(window, theme);
    }

    void a_stored_country_the_list_lacks_is_shown_faintly()
    {
        ProfileEnvironment env;
        ProfileWindow window(sample_profile(QStringLiteral("UK")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *chooser = child<commonwidgets::ModernDropdown>(window, "countryCombo");
        const QImage image = window.grab().toImage();
        keep(image, QStringLiteral("unknown_country"), QStringLiteral("light"));
        // The stored key stands in the chooser in the placeholder colour.
        const QImage text_area = region_of(image, window, chooser, QMargins(8, 6, 40, 6));
        const QColor background = dominant_color(text_area);
        QColor darkest = background;
        for (int y = 0; y < text_area.height(); ++y)
            for (int x = 0; x < text_area.width(); ++x)
                if (text_area.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = text_area.pixelColor(x, y);
        QVERIFY2(contrast_ratio(darkest, background) >= 4.5, qPrintable(darkest.name()));
    }

    void translated_texts_fit()
    {
        for (const char *code : {"en", "dk", "es", "fr", "it"}) {
            ProfileEnvironment env;
            env.set_language(QLatin1String(code));
            // A country without VAT numbers, whose VAT field says so.
            ProfileWindow window(sample_profile(QStringLiteral("US")));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (QLabel *label : window.findChildren<QLabel *>(QStringLiteral("FieldLabel")))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(QLatin1String(code) + label->text()));
            auto *vat = child<QLineEdit>(window, "vat_field");
            QVERIFY2(vat->fontMetrics().horizontalAdvance(vat->placeholderText()) <= vat->width() - 26,
                     qPrintable(vat->placeholderText()));
            if (QByteArray(code) == "fr")
                keep(window.grab().toImage(), QStringLiteral("form_fr"), QStringLiteral("light"));
        }
    }

    void cleanupTestCase()
    {
        // One picture of everything: light on the left, dark on the right.
        int width = 0;
        int height = 0;
        for (const QImage &image : sheet_light_) {
            width = std::max(width, image.width());
            height = std::max(height, image.height());
        }
        const int rows = int(std::max(sheet_light_.size(), sheet_dark_.size()));
        QImage sheet(rows * width, 2 * height, QImage::Format_RGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        for (int i = 0; i < sheet_light_.size(); ++i)
            painter.drawImage(i * width, 0, sheet_light_[i]);
        for (int i = 0; i < sheet_dark_.size(); ++i)
            painter.drawImage(i * width, height, sheet_dark_[i]);
        painter.end();
        sheet.save(QDir::current().filePath(QStringLiteral("profile_sheet.png")));
        qApp->setStyleSheet(QString());
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestProfileScreenshots>(argc, argv);
}

#include "tst_profile_screenshots.moc"
