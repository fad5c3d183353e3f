// The main window's questions in their real themed dialogs, answered from the keyboard: the
// button that has the focus is the one Return, Enter and Space press.
#include "../dialogs/dialog_fixture.h"
#include "host_prompts.h"

#include <QPushButton>
#include <QTest>

using app::UnsavedChoice;

// Each row registers, through answer_with, a callback for the next dialog that is shown. The
// callback focuses a captioned button and presses a key, and the test then compares what the
// HostPrompts call returns. The row's press is set up before the question is asked, so it is ready
// when the dialog opens. The metatype declaration lets the data tables carry UnsavedChoice values.
Q_DECLARE_METATYPE(UnsavedChoice)

namespace {

// Returns the first button whose text matches the caption exactly, or nullptr, which answer_with
// reports as a failure.
QPushButton *button_captioned(QWidget *dialog, const QString &caption)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// Moves the focus to the button captioned focus (none: the focus stays where the dialog put it),
// then presses key there.
void answer_with(const QString &focus, Qt::Key key)
{
    when_shown([focus, key](QWidget *dialog) {
        if (!focus.isEmpty()) {
            QPushButton *button = button_captioned(dialog, focus);
            QVERIFY2(button, qPrintable(focus));
            button->setFocus(Qt::TabFocusReason);
            // Checks that the focus really moved, so the key lands on that button and not on
            // whichever one the dialog focused itself.
            QCOMPARE(QApplication::focusWidget(), button);
        }
        // With an empty focus the key goes to the dialog as it opened; "Return as it opens"
        // expects Save.
        press(dialog, key);
    });
}

} // namespace

class TestHostPrompts : public QObject {
    Q_OBJECT

    UserSettings settings_;
    // One prompts object serves every row.
    app::HostPrompts prompts_;

private slots:
    void the_unsaved_question_answers_with_the_focused_button_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<UnsavedChoice>("choice");
        // Three keys on three buttons give nine rows; three more rows follow.
        for (const auto &[name, key] : {std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter},
                                        std::pair{"Space", Qt::Key_Space}}) {
            QTest::addRow("%s on Discard", name) << "Discard" << key << UnsavedChoice::Discard;
            QTest::addRow("%s on Cancel", name) << "Cancel" << key << UnsavedChoice::Cancel;
            QTest::addRow("%s on Save", name) << "Save" << key << UnsavedChoice::Save;
        }
        QTest::newRow("Return as it opens") << QString() << Qt::Key_Return << UnsavedChoice::Save;
        QTest::newRow("Escape as it opens") << QString() << Qt::Key_Escape << UnsavedChoice::Cancel;
        // Escape cancels whatever has the focus, even Discard.
        QTest::newRow("Escape on Discard") << "Discard" << Qt::Key_Escape << UnsavedChoice::Cancel;
    }
    void the_unsaved_question_answers_with_the_focused_button()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(UnsavedChoice, choice);
        answer_with(focus, key);
        QCOMPARE(prompts_.ask_unsaved(nullptr, QStringLiteral("Signature")), choice);
    }

    void the_delete_question_answers_with_the_focused_button_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("deleted");
        // Return on Cancel must not delete, so the focused button counts, not a default one.
        QTest::newRow("Return on Cancel") << "Cancel" << Qt::Key_Return << false;
        QTest::newRow("Space on Cancel") << "Cancel" << Qt::Key_Space << false;
        QTest::newRow("Return on Delete") << "Delete" << Qt::Key_Return << true;
        QTest::newRow("Escape") << QString() << Qt::Key_Escape << false;
    }
    void the_delete_question_answers_with_the_focused_button()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(bool, deleted);
        answer_with(focus, key);
        QCOMPARE(prompts_.confirm_delete(nullptr, QStringLiteral("Delete snippet"),
                                         QStringLiteral("Delete the snippet \u201CSignature\u201D?")),
                 deleted);
    }
};

QTEST_MAIN(TestHostPrompts)
#include "tst_host_prompts.moc"
