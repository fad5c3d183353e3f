// The sign-in window and the two password dialogs on a real X display (Xvfb) in both themes and
// every language, styled by styles/qss/global.qss. Checks what a person would see: texts with a
// contrast of at least 4.5:1, no text cut off, a visible focus ring on every control. Saves
// sign_in_<window>_<theme>.png (English) next to the test for a person to look at.
#include "contrast.h"
#include "dropdown_rows.h"
#include "language_texts.h"
#include "login_window.h"
#include "password_windows.h"
#include "private_x_server.h"
#include "sign_in_fixture.h"

#include <commonwidgets/modern_dropdown.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the window that the row names: "forgot" and "reset" get the language texts for code, and
// "reset" also gets a fixed address. Any other name, "sign_in" included, gives a LoginWindow,
// which takes no language argument. Its language therefore has to come from the settings file,
// which windows() writes before calling this. The caller owns the returned widget.
std::unique_ptr<QWidget> build(const QString &window, const QString &code)
{
    const auto lang = std::make_shared<const resources::LanguageTexts>(resources::LanguageTexts::of_language(code));
    if (window == QStringLiteral("forgot"))
        return std::make_unique<gatehouse::ForgotPasswordWindow>(lang);
    if (window == QStringLiteral("reset"))
        return std::make_unique<gatehouse::ResetPasswordWindow>(lang, QStringLiteral("ana@example.test"));
    return std::make_unique<gatehouse::LoginWindow>();
}

QImage region_of(const QImage &image, QWidget *window, QWidget *widget, const QMargins &inset = {})
{
    // QRect minus QMargins shrinks each side by the inset. For example, a 100x30 widget at (10,
    // 20) in the window with an inset of 3 gives a 94x24 area starting at (13, 23). This keeps the
    // control's outer edge pixels out of the measured area.
    return image.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) - inset);
}

// The colour in the middle of a control's left edge, where the style sheet draws its border.
QColor edge_colour(QWidget *window, QWidget *widget)
{
    // The window is grabbed again on each call, so the colour reflects the current focus state.
    // For a control at (40, 100) that is 30 pixels high, the pixel read is (41, 115).
    return window->grab().toImage().pixelColor(widget->mapTo(window, QPoint(1, widget->height() / 2)));
}

bool inside(QWidget *window, QWidget *widget)
{
    // True only when the widget's whole rectangle, in window coordinates, lies within the window.
    // A control that is partly clipped by the window edge fails.
    return window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

} // namespace

// env_ is created once before the first test function and dropped after the last, so every test
// function shares the same environment.
class TestScreenshots : public QObject {
    Q_OBJECT

    std::unique_ptr<SignInEnvironment> env_;

    void readable(QWidget *window, const QImage &image, QWidget *widget, QPalette::ColorRole role,
                  const QMargins &inset = {})
    {
        // The text colour comes from the widget's palette for the given role and is measured
        // against the widget's area of the image. QVERIFY2 returns only from this helper, so on a
        // failure the calling check goes on with the remaining widgets, and each failure names the
        // class, text and ratio.
        const double ratio = text_contrast(widget->palette().color(role), region_of(image, window, widget, inset));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 \"%2\": contrast %3")
                                              .arg(QString::fromLatin1(widget->metaObject()->className()))
                                              .arg(widget->property("text").toString())
                                              .arg(ratio)));
    }

    // Texts readable and whole, every control inside the window.
    void check_texts(QWidget *window)
    {
        // One grab serves all text checks, so every measurement sees the window as it was before
        // check_focus moves the focus.
        const QImage image = window->grab().toImage();
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            readable(window, image, label, label->foregroundRole());
            // A label narrower than its size hint would cut its text, so the hint's width is the
            // least allowed.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY(inside(window, label));
        }
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            readable(window, image, field, QPalette::PlaceholderText, QMargins(3, 3, 3, 3));
            // The placeholder must fit within the field's width less 24 pixels, and less another
            // 28 for password fields. For example, a 300-pixel password field leaves 300 - 24 - 28
            // = 248 pixels for the placeholder.
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->placeholderText())
                         <= field->width() - 24 - (field->echoMode() == QLineEdit::Password ? 28 : 0),
                     qPrintable(field->placeholderText()));
            QVERIFY(inside(window, field));
        }
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            readable(window, image, button, QPalette::ButtonText, QMargins(3, 3, 3, 3));
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QVERIFY(inside(window, button));
        }
        // The dropdown is optional: windows without one skip this check, and only the first one
        // found is measured.
        if (auto *chooser = window->findChild<commonwidgets::ModernDropdown *>()) {
            readable(window, image, chooser, QPalette::Text, QMargins(3, 3, 3, 3));
            QVERIFY(chooser->width() >= chooser->sizeHint().width());
        }
    }

    // Every control that can take the focus looks different with it.
    void check_focus(QWidget *window)
    {
        QList<QWidget *> focusable;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // The TabFocus bit is also part of StrongFocus and WheelFocus, so every control
            // reachable with Tab is collected.
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
                focusable << widget;
        }
        // At least two are needed, because the focus is taken away by giving it to another control
        // in the list.
        QVERIFY(focusable.size() >= 2);
        for (QWidget *widget : focusable) {
            widget->setFocus();
            // Focus changes arrive through events, so QTRY_VERIFY polls until the widget has the
            // focus or the timeout ends.
            QTRY_VERIFY(widget->hasFocus());
            const QColor focused = edge_colour(window, widget);
            // The focus moves to the first control, or to the second when this widget is the
            // first, so it always leaves the widget being checked.
            focusable[focusable[0] == widget ? 1 : 0]->setFocus();
            QTRY_VERIFY(!widget->hasFocus());
            const QColor unfocused = edge_colour(window, widget);
            // The edge pixel with and without the focus must differ by a contrast of at least 3.
            // The failure message gives both colours.
            QVERIFY2(contrast_ratio(focused, unfocused) >= 3,
                     qPrintable(QStringLiteral("%1: ring %2 against %3")
                                    .arg(QString::fromLatin1(widget->metaObject()->className()), focused.name(),
                                         unfocused.name())));
        }
    }

    // Shared data for language_list and message_box: one theme column with a light row and a dark
    // row.
    static void both_themes()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    // The sign-in window in English and the theme, shown and asked to the front.
    std::unique_ptr<gatehouse::LoginWindow> english_sign_in(const QString &theme)
    {
        // The theme under test is given only through set_theme. The settings file names light in
        // every case and picks English.
        env_->set_theme(theme);
        env_->write_settings(R"({"theme": "light", "language": "en"})");
        auto window = std::make_unique<gatehouse::LoginWindow>();
        window->show();
        window->activateWindow();
        return window;
    }

private slots:
    void initTestCase() { env_ = std::make_unique<SignInEnvironment>(); }
    void cleanupTestCase() { env_.reset(); }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("code");
        // 3 windows × 2 themes × 5 language codes give 30 rows, named for example "forgot dark
        // es".
        for (const char *window : {"sign_in", "forgot", "reset"}) {
            for (const char *theme : {"light", "dark"}) {
                for (const char *code : {"en", "dk", "es", "fr", "it"})
                    QTest::addRow("%s %s %s", window, theme, code) << window << theme << code;
            }
        }
    }

    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, theme);
        QFETCH(QString, code);
        env_->set_theme(theme);
        // The settings file is written before build(), because the sign-in window reads its
        // language from it. For code "fr" the file holds {"theme": "light", "language": "fr"}.
        env_->write_settings(QStringLiteral(R"({"theme": "light", "language": "%1"})").arg(code).toUtf8());
        const std::unique_ptr<QWidget> shown = build(window, code);
        shown->show();
        shown->activateWindow();
        // The window must be active before check_focus, because setFocus gives hasFocus only in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        if (code == QStringLiteral("en")) {
            // Only English rows save an image in the current directory. For example, the sign-in
            // window in the dark theme is saved as sign_in_sign_in_dark.png.
            const QString path = QDir::current().filePath(QStringLiteral("sign_in_%1_%2.png").arg(window, theme));
            QVERIFY(shown->grab().save(path));
            qInfo("screenshot: %s", qPrintable(path));
        }
        // Texts are checked first, while the focus is still where the window put it on showing.
        check_texts(shown.get());
        check_focus(shown.get());
    }

    // The language list that drops down from the chooser: every row readable in both themes, the
    // chosen one and the one under the pointer too.
    void language_list_data() { both_themes(); }

    void language_list()
    {
        QFETCH(QString, theme);
        const std::unique_ptr<gatehouse::LoginWindow> window = english_sign_in(theme);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The last argument is true only for the dark row. The image is saved as, for example,
        // sign_in_language_list_light.png.
        check_dropdown_rows(window->findChild<commonwidgets::ModernDropdown *>(),
                            QStringLiteral("sign_in_language_list_%1.png").arg(theme), theme == QStringLiteral("dark"));
    }

    // A message box over a window takes the window's look.
    void message_box_data() { both_themes(); }

    void message_box()
    {
        QFETCH(QString, theme);
        const std::unique_ptr<gatehouse::LoginWindow> shown_window = english_sign_in(theme);
        gatehouse::LoginWindow &window = *shown_window;
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The watcher hands each message box to before_dismiss while the box is still shown, so
        // its texts can be measured there.
        MessageBoxWatcher boxes;
        boxes.before_dismiss = [&](const QMessageBox &box) {
            // grab() is not const, so the const reference is cast to reach it.
            auto &shown = const_cast<QMessageBox &>(box);
            const QString path = QDir::current().filePath(QStringLiteral("sign_in_box_%1.png").arg(theme));
            shown.grab().save(path);
            qInfo("screenshot: %s", qPrintable(path));
            const QImage image = shown.grab().toImage();
            for (QLabel *label : shown.findChildren<QLabel *>()) {
                // Labels without text, such as one holding only a picture, have nothing to
                // measure.
                if (label->isVisible() && !label->text().isEmpty())
                    readable(&shown, image, label, label->foregroundRole());
            }
            for (QPushButton *button : shown.findChildren<QPushButton *>())
                readable(&shown, image, button, QPalette::ButtonText, QMargins(3, 3, 3, 3));
        };
        // Both fields empty: the missing-fields warning.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("primary")), Qt::LeftButton);
        // The count is taken straight after the click, with no wait, so the warning must have been
        // seen while the click was being handled.
        QCOMPARE(boxes.boxes.size(), 1);
    }
};

int main(int argc, char **argv)
{
    // Every test function runs through exec_on_private_display, which is given the program's
    // arguments.
    return exec_on_private_display<TestScreenshots>(argc, argv);
}

#include "tst_screenshots.moc"
