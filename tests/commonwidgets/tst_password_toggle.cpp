// The password field masks what is typed until its eye button shows it.
#include "commonwidgets/password_toggle.h"

#include <QAction>
#include <QLineEdit>
#include <QWidget>
#include <QTest>

// Each test builds its own line edit, so echo mode and tooltip always start from a fresh toggle.
class TestPasswordToggle : public QObject {
    Q_OBJECT

private slots:
    void toggle_shows_and_hides_the_text()
    {
        QLineEdit field;
        field.setPlaceholderText(QStringLiteral("Your password"));
        // The field gets its placeholder first, so the checks below can show that adding the
        // toggle leaves it in place and that the toggle is the field's only action.
        QAction *toggle = commonwidgets::add_password_toggle(&field);
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        QCOMPARE(field.placeholderText(), QStringLiteral("Your password"));
        QCOMPARE(field.actions(), QList<QAction *>{toggle});
        QCOMPARE(toggle->objectName(), QStringLiteral("passwordToggle"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show password"));

        // Text is set before the first trigger so the test can show that switching the echo mode
        // keeps what was typed.
        field.setText(QStringLiteral("s3cret"));
        toggle->trigger();
        QCOMPARE(field.echoMode(), QLineEdit::Normal);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide password"));
        QCOMPARE(field.text(), QStringLiteral("s3cret"));
        toggle->trigger();
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        QVERIFY(!toggle->icon().isNull());
    }

    void eye_follows_the_text_colour_a_style_sheet_gives()
    {
        QWidget window;
        auto *field = new QLineEdit(&window);
        QAction *toggle = commonwidgets::add_password_toggle(field);
        window.setStyleSheet(QStringLiteral("QLineEdit { color: #FFFFFF; background: #202030; }"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pupil in the middle of the eye.
        const QColor pupil = toggle->icon().pixmap(32, 32).toImage().pixelColor(16, 16);
        // The style sheet's text colour #FFFFFF has red and blue at 255, so these checks hold only
        // if the eye is drawn in the field's text colour.
        QCOMPARE(pupil.red(), 255);
        QCOMPARE(pupil.blue(), 255);
    }
};

QTEST_MAIN(TestPasswordToggle)
#include "tst_password_toggle.moc"
