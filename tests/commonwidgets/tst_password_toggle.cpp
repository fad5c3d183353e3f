// The password field masks what is typed until its eye button shows it.
#include "commonwidgets/password_toggle.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

class TestPasswordToggle : public QObject {
    Q_OBJECT

private slots:
    void toggle_shows_and_hides_the_text()
    {
        QLineEdit field;
        field.setPlaceholderText(QStringLiteral("Your password"));
        QAction *toggle = commonwidgets::add_password_toggle(&field);
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        QCOMPARE(field.placeholderText(), QStringLiteral("Your password"));
        QCOMPARE(field.actions(), QList<QAction *>{toggle});
        QCOMPARE(toggle->objectName(), QStringLiteral("passwordToggle"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show password"));

        field.setText(QStringLiteral("s3cret"));
        toggle->trigger();
        QCOMPARE(field.echoMode(), QLineEdit::Normal);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide password"));
        QCOMPARE(field.text(), QStringLiteral("s3cret"));
        toggle->trigger();
        QCOMPARE(field.echoMode(), QLineEdit::Password);
        QVERIFY(!toggle->icon().isNull());
    }
};

QTEST_MAIN(TestPasswordToggle)
#include "tst_password_toggle.moc"
