// The themed input dialog: its start state, what get_text returns, and the Up and Down ring.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/app_input.h"

using dialogs::AppInput;

namespace {

// These helpers find the dialog's parts by object name; every test below relies on "_input" being
// the line edit, "_secondary" the Cancel button and "_primary" the OK button, as the start-state
// test checks through their texts.
QLineEdit *field_of(QWidget *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("_input")); }
QPushButton *cancel_of(QWidget *dialog) { return dialog->findChild<QPushButton *>(QStringLiteral("_secondary")); }
QPushButton *ok_of(QWidget *dialog) { return dialog->findChild<QPushButton *>(QStringLiteral("_primary")); }

// Replaces the line edit's text the way a user does: the selected default goes with the first key.
void type(QWidget *dialog, const QString &text)
{
    QLineEdit *field = field_of(dialog);
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

class TestAppInput : public QObject {
    Q_OBJECT

    UserSettings settings_;

private slots:
    // Before show the dialog is hidden; once shown and active, the focus is in the field with the
    // whole default selected. Until OK or Return, text_result reports the default with ok false,
    // so a dialog left without accepting counts as not accepted.
    void starts_with_the_default_selected_in_the_focused_field()
    {
        AppInput input(nullptr, QStringLiteral("Rename group"), QStringLiteral("New name:"), QStringLiteral("Sales"));
        QCOMPARE(input.objectName(), QStringLiteral("AppDialog"));
        QVERIFY(input.isModal());
        // An exact comparison, so any further window flag (a title bar hint, for one) fails here
        // as well.
        QCOMPARE(input.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
        QCOMPARE(input.findChild<QLabel *>(QStringLiteral("_title"))->text(), QStringLiteral("Rename group"));
        QCOMPARE(input.findChild<QLabel *>(QStringLiteral("_msg"))->text(), QStringLiteral("New name:"));
        QCOMPARE(cancel_of(&input)->text(), QStringLiteral("Cancel"));
        QCOMPARE(ok_of(&input)->text(), QStringLiteral("OK"));
        // Being the default button is what lets Return anywhere in the dialog act as OK, as the
        // "Return" rows of results expect.
        QVERIFY(ok_of(&input)->isDefault());
        QCOMPARE(field_of(&input)->minimumWidth(), 320);
        QVERIFY(!input.isVisible());

        input.show();
        // The focus widget is only set once the window is active, so the focus checks must wait
        // for activation and not only for exposure.
        QVERIFY(QTest::qWaitForWindowActive(&input));
        QCOMPARE(QApplication::focusWidget(), field_of(&input));
        QCOMPARE(field_of(&input)->selectedText(), QStringLiteral("Sales"));
        QCOMPARE(input.text_result().text, QStringLiteral("Sales"));
        QVERIFY(!input.text_result().ok);
    }

    // The default text is empty when left out; the placeholder appears only when the fifth
    // argument is passed, and it never fills the field itself.
    void placeholder_only_when_given()
    {
        AppInput without(nullptr, QStringLiteral("T"), QStringLiteral("L"));
        QVERIFY(field_of(&without)->placeholderText().isEmpty());
        AppInput with(nullptr, QStringLiteral("T"), QStringLiteral("L"), QString(), QStringLiteral("e.g. +sig"));
        QCOMPARE(field_of(&with)->placeholderText(), QStringLiteral("e.g. +sig"));
        QVERIFY(field_of(&with)->text().isEmpty());
    }

    // In each row a null typed text means nothing is typed, while an empty default is a real
    // default. For example, in "Cancel drops the typed text" Support is typed over Sales and
    // Cancel is clicked: the rejected dialog reports Sales with ok false, not what the field held.
    void results_data()
    {
        QTest::addColumn<QString>("default_text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK takes the typed text") << "Sales" << "Support" << "OK" << "Support" << true;
        QTest::newRow("OK with the default untouched") << "Sales" << QString() << "OK" << "Sales" << true;
        QTest::newRow("Return in the field") << "" << "Marketing" << "Return" << "Marketing" << true;
        QTest::newRow("Return on an empty field") << "" << QString() << "Return" << "" << true;
        QTest::newRow("spaces are kept") << "" << "  padded  " << "OK" << "  padded  " << true;
        QTest::newRow("Cancel drops the typed text") << "Sales" << "Support" << "Cancel" << "Sales" << false;
        QTest::newRow("Escape drops the typed text") << "Sales" << "Support" << "Escape" << "Sales" << false;
        QTest::newRow("closed by the window") << "Sales" << "Support" << "close" << "Sales" << false;
    }

    void results()
    {
        QFETCH(QString, default_text);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        when_shown([typed, ending](QWidget *dialog) {
            // isNull, not isEmpty: the "OK with the default untouched" row passes QString() so the
            // default stays in the field unchanged.
            if (!typed.isNull())
                type(dialog, typed);
            if (ending == QStringLiteral("OK"))
                ok_of(dialog)->click();
            else if (ending == QStringLiteral("Cancel"))
                cancel_of(dialog)->click();
            else if (ending == QStringLiteral("Return"))
                press(dialog, Qt::Key_Return);
            else if (ending == QStringLiteral("Escape"))
                press(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        // when_shown is set up before this call because get_text only returns once one of the
        // endings above has closed the dialog it opens.
        const dialogs::TextResult result =
            AppInput::get_text(nullptr, QStringLiteral("New group"), QStringLiteral("Name:"), default_text);
        QCOMPARE(result.text, text);
        QCOMPARE(result.ok, ok);
    }

    // The field shows a line break as a space; a name pasted from several lines came back with
    // its line breaks, so a group named what the field showed as "Team Sales" stood on two lines
    // in the list. The answer is now the one line the field shows.
    void line_breaks_become_spaces_data()
    {
        // "paste" puts the given text on the clipboard and pastes it with Ctrl+V into an empty
        // field; "default" passes it to get_text as the default text instead.
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::newRow("pasted line feed") << "paste" << "Team\nSales" << "Team Sales";
        // Each break becomes one space and CR LF counts as a single break, so "Team\r\nSales\r\n"
        // gives "Team", a space, "Sales" and one trailing space.
        QTest::newRow("pasted CR LF") << "paste" << "Team\r\nSales\r\n" << "Team Sales ";
        QTest::newRow("pasted line separator") << "paste" << u"Team\u2028Sales"_qs << "Team Sales";
        QTest::newRow("pasted paragraph separator") << "paste" << u"Team\u2029Sales"_qs << "Team Sales";
        QTest::newRow("default with a line break") << "default" << "Team\nSales" << "Team Sales";
        // A tab is not a line break, so it is kept as it was given.
        QTest::newRow("tabs stay") << "paste" << "Team\tSales" << "Team\tSales";
    }

    void line_breaks_become_spaces()
    {
        QFETCH(QString, road);
        QFETCH(QString, given);
        QFETCH(QString, text);
        const bool paste = road == QStringLiteral("paste");
        when_shown([paste, given](QWidget *dialog) {
            if (paste) {
                QApplication::clipboard()->setText(given);
                QTest::keyClick(field_of(dialog), Qt::Key_V, Qt::ControlModifier);
            }
            // The field itself must hold the one-line text, not only the returned result.
            QCOMPARE(field_of(dialog)->text(), field_of(dialog)->displayText());
            press(dialog, Qt::Key_Return);
        });
        const dialogs::TextResult result = AppInput::get_text(nullptr, QStringLiteral("New group"),
                                                              QStringLiteral("Name:"), paste ? QString() : given);
        QCOMPARE(result.text, text);
        QVERIFY(result.ok);
    }

    void up_and_down_cycle_the_focus_data()
    {
        // Start: where the focus is before the first key ("none": no member of the ring).
        QTest::addColumn<QString>("start");
        // The keys are stored as ints and turned back into Qt::Key when they are pressed.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("focus_after_each");
        const int down = Qt::Key_Down;
        const int up = Qt::Key_Up;
        // Down moves from the field to Cancel, then OK, then back to the field; Up goes round the
        // other way.
        QTest::newRow("down round the ring")
            << "_input" << QList<int>{down, down, down} << QStringList{"_secondary", "_primary", "_input"};
        QTest::newRow("up round the ring")
            << "_input" << QList<int>{up, up, up} << QStringList{"_primary", "_secondary", "_input"};
        // With nothing focused, Down lands on Cancel (the member after the field) and Up lands on
        // OK (the one before it).
        QTest::newRow("down from nowhere") << "none" << QList<int>{down} << QStringList{"_secondary"};
        QTest::newRow("up from nowhere") << "none" << QList<int>{up} << QStringList{"_primary"};
    }

    void up_and_down_cycle_the_focus()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, focus_after_each);
        AppInput input(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("text"));
        input.show();
        QVERIFY(QTest::qWaitForWindowActive(&input));
        if (start == QStringLiteral("none")) {
            // After clearing the focus no widget in the dialog holds it, which the next line
            // checks, so the "from nowhere" rows really start outside the ring.
            field_of(&input)->clearFocus();
            QCOMPARE(input.focusWidget(), nullptr);
        }
        QStringList seen;
        for (int key : keys) {
            press(&input, Qt::Key(key));
            // "none" is recorded if a key leaves no widget focused, so losing the focus shows up
            // as a mismatch.
            seen << (input.focusWidget() ? input.focusWidget()->objectName() : QStringLiteral("none"));
        }
        QCOMPARE(seen, focus_after_each);
    }

    // Unlike Up and Down, Left and Right move the cursor inside the text: from position 1, Right
    // gives 2, and Left twice gives 0, the start, while the focus stays in the field.
    void left_and_right_stay_in_the_field()
    {
        AppInput input(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("abc"));
        input.show();
        QVERIFY(QTest::qWaitForWindowActive(&input));
        QLineEdit *field = field_of(&input);
        field->setCursorPosition(1);
        press(&input, Qt::Key_Right);
        QCOMPARE(field->cursorPosition(), 2);
        press(&input, Qt::Key_Left);
        press(&input, Qt::Key_Left);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(QApplication::focusWidget(), field);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, feeding every row of a
// slot's _data companion to it.
QTEST_MAIN(TestAppInput)
#include "tst_app_input.moc"
