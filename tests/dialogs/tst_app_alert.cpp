// The themed alert: badge and texts per kind, its buttons, and how question answers.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/app_alert.h"
#include "dialogs/badges.h"

using dialogs::AppAlert;
using dialogs::Badge;

namespace {

// Constructor builds through AppAlert's constructor with a kind string. The other values use the
// matching factory, which ignores that string.
enum class Maker { Constructor, Info, Warning, Error, Success };

// Title and message are fixed, so every row of kinds checks the same texts and only the badge
// differs.
std::unique_ptr<AppAlert> make_alert(Maker maker, const QString &kind)
{
    const QString title = QStringLiteral("Library saved");
    const QString message = QStringLiteral("All 12 snippets are stored.");
    switch (maker) {
    case Maker::Info:
        return AppAlert::info(nullptr, title, message);
    case Maker::Warning:
        return AppAlert::warning(nullptr, title, message);
    case Maker::Error:
        return AppAlert::error(nullptr, title, message);
    case Maker::Success:
        return AppAlert::success(nullptr, title, message);
    case Maker::Constructor:
        break;
    }
    return std::make_unique<AppAlert>(nullptr, kind, title, message);
}

// Buttons are sorted by x so the list follows their places on screen, not the order the dialog
// created them. Each entry reads "objectName:text", such as "_primary:Delete". Positions mean
// something only after layout, which is why the caller shows the dialog first.
QStringList button_captions_left_to_right(QWidget &dialog)
{
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton *button : buttons)
        captions << button->objectName() + QLatin1Char(':') + button->text();
    return captions;
}

} // namespace

// settings_ lives as long as the test object and points the per-user folder at an empty temporary
// folder. No settings.json is written, so the alerts start from no saved settings.
class TestAppAlert : public QObject {
    Q_OBJECT

    UserSettings settings_;

private slots:
    void kinds_data()
    {
        QTest::addColumn<Maker>("maker");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QColor>("color");
        const QColor purple(0x77, 0x73, 0xB5);
        // Info and question share one purple. An unknown kind and "Warning" with a capital fall
        // back to info's glyph and colour.
        QTest::newRow("info") << Maker::Info << QString() << "i" << purple;
        QTest::newRow("warning") << Maker::Warning << QString() << "!" << QColor(0xF5, 0xA4, 0x2A);
        QTest::newRow("error") << Maker::Error << QString() << u"\u2715"_qs << QColor(0xE8, 0x40, 0x40);
        QTest::newRow("success") << Maker::Success << QString() << u"\u2713"_qs << QColor(0x3D, 0xBF, 0x6E);
        QTest::newRow("question") << Maker::Constructor << "question" << "?" << purple;
        QTest::newRow("unknown kind shows as info") << Maker::Constructor << "notice" << "i" << purple;
        QTest::newRow("kinds are case-sensitive") << Maker::Constructor << "Warning" << "i" << purple;
    }

    void kinds()
    {
        QFETCH(Maker, maker);
        QFETCH(QString, kind);
        QFETCH(QString, glyph);
        QFETCH(QColor, color);
        const std::unique_ptr<AppAlert> alert = make_alert(maker, kind);

        QVERIFY(!alert->isVisible());
        QCOMPARE(alert->objectName(), QStringLiteral("AppDialog"));
        QVERIFY(alert->isModal());
        // An exact comparison: any further window flag fails the test.
        QCOMPARE(alert->windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
        QVERIFY(alert->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(alert->findChild<QWidget *>(QStringLiteral("_card")));

        const QList<Badge *> badges = alert->findChildren<Badge *>();
        // Exactly one badge per alert, whatever its kind.
        QCOMPARE(badges.size(), 1);
        QCOMPARE(badges[0]->glyph(), glyph);
        QCOMPARE(badges[0]->color(), color);
        QCOMPARE(badges[0]->size(), QSize(42, 42));

        auto *title = alert->findChild<QLabel *>(QStringLiteral("_title"));
        auto *message = alert->findChild<QLabel *>(QStringLiteral("_msg"));
        QCOMPARE(title->text(), QStringLiteral("Library saved"));
        QVERIFY(title->wordWrap());
        QCOMPARE(message->text(), QStringLiteral("All 12 snippets are stored."));
        QVERIFY(message->wordWrap());

        // Only OK: the kinds that tell something have no cancel button.
        auto *ok = alert->findChild<QPushButton *>(QStringLiteral("_primary"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!alert->findChild<QPushButton *>(QStringLiteral("_secondary")));
    }

    void cancel_button_sits_left_of_ok()
    {
        AppAlert alert(nullptr, QStringLiteral("question"), QStringLiteral("Delete?"), QStringLiteral("Gone for good."),
                       QStringLiteral("Delete"), QStringLiteral("Keep"));
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        // Keep, the cancel button, sits left of Delete, the OK button.
        QCOMPARE(button_captions_left_to_right(alert), (QStringList{"_secondary:Keep", "_primary:Delete"}));
        QCOMPARE(alert.findChild<QPushButton *>(QStringLiteral("_secondary"))->cursor().shape(),
                 Qt::PointingHandCursor);
    }

    void empty_cancel_caption_gives_only_ok()
    {
        // The explicit empty cancel caption leaves the OK button as the only button.
        AppAlert alert(nullptr, QStringLiteral("info"), QStringLiteral("Note"), QStringLiteral("Text"),
                       QStringLiteral("Fine"), QStringLiteral(""));
        QCOMPARE(alert.findChildren<QPushButton *>().size(), 1);
    }

    void escape_rejects_an_alert_with_only_ok()
    {
        const std::unique_ptr<AppAlert> alert = AppAlert::error(nullptr, QStringLiteral("Error"), QStringLiteral("Disk full"));
        // when_shown is called before exec() because its zero-delay timer fires only inside exec's
        // event loop; called afterwards it would wait until the dialog had closed. Escape rejects
        // even an alert that has no cancel button, and ok_clicked stays false.
        when_shown([](QWidget *dialog) { press(dialog, Qt::Key_Escape); });
        QCOMPARE(alert->exec(), int(QDialog::Rejected));
        QVERIFY(!alert->ok_clicked());
    }

    void ok_accepts_an_alert()
    {
        const std::unique_ptr<AppAlert> alert = AppAlert::success(nullptr, QStringLiteral("Saved"), QStringLiteral("Done"));
        // Clicking OK both accepts the dialog and sets ok_clicked.
        when_shown([](QWidget *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("_primary"))->click(); });
        QCOMPARE(alert->exec(), int(QDialog::Accepted));
        QVERIFY(alert->ok_clicked());
    }

    void question_answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes clicked") << "click _primary" << true;
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("Enter on the keypad") << "Enter" << true;
        QTest::newRow("No clicked") << "click _secondary" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("window closed") << "close" << false;
    }

    void question_answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        // The action is captured by value because the lambda runs later, inside question(). A
        // failing QVERIFY only returns from the lambda, and when_shown then closes the dialog so
        // question() returns.
        when_shown([action](QWidget *dialog) {
            // The default captions.
            QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("_primary"))->text() == QStringLiteral("Yes"));
            QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("_secondary"))->text() == QStringLiteral("No"));
            // mid(6) drops "click ", leaving the button's object name, such as "_secondary".
            if (action.startsWith(QStringLiteral("click ")))
                dialog->findChild<QPushButton *>(action.mid(6))->click();
            else if (action == QStringLiteral("Return"))
                press(dialog, Qt::Key_Return);
            else if (action == QStringLiteral("Enter"))
                press(dialog, Qt::Key_Enter);
            else if (action == QStringLiteral("Escape"))
                press(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        // question() reduces the dialog's result to a bool: Yes, Return and Enter give true; No,
        // Escape and closing the window give false.
        QCOMPARE(AppAlert::question(nullptr, QStringLiteral("Discard changes?"), QStringLiteral("The edits are lost.")),
                 answer);
    }

    void message_width_stays_between_280_and_420()
    {
        AppAlert short_alert(nullptr, QStringLiteral("info"), QStringLiteral("Hi"), QStringLiteral("Saved."));
        short_alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&short_alert));
        // A two-word message is still given 280 px, the least width.
        QCOMPARE(short_alert.findChild<QLabel *>(QStringLiteral("_msg"))->width(), 280);

        // Three copies are far wider than 420 px. The message stops at that width and wraps onto
        // more than two lines, and its height is at least what its text needs at that width, so no
        // line is cut.
        const QString long_text = QStringLiteral("This snippet's command is already used by another snippet, ").repeated(3);
        AppAlert long_alert(nullptr, QStringLiteral("warning"), QStringLiteral("Command in use"), long_text);
        long_alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&long_alert));
        auto *message = long_alert.findChild<QLabel *>(QStringLiteral("_msg"));
        QCOMPARE(message->width(), 420);
        QVERIFY(message->height() > 2 * message->fontMetrics().height());
        QVERIFY(message->height() >= message->heightForWidth(420));
    }

    // A word wider than the whole message (a snippet's long name, an address) is broken, not cut
    // off at the card's edge: it takes as many lines as its width needs.
    void a_word_wider_than_the_message_is_broken_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("letters") << QString(90, QLatin1Char('W'));
        QTest::newRow("underscores")
            << QStringLiteral("Signature_for_the_international_customer_support_department_in_the_north_2024");
    }

    void a_word_wider_than_the_message_is_broken()
    {
        QFETCH(QString, word);
        AppAlert alert(nullptr, QStringLiteral("question"), QStringLiteral("Unsaved changes"), word);
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        auto *message = alert.findChild<QLabel *>(QStringLiteral("_msg"));
        QCOMPARE(message->width(), 420);
        const QFontMetrics metrics = message->fontMetrics();
        // Integer division rounds down, and the +1 counts the last, partly filled line. For
        // example, a 1000 px word in a 400 px box gives 1000 / 400 + 1 = 3 lines.
        const int lines_needed = metrics.horizontalAdvance(word) / message->contentsRect().width() + 1;
        QVERIFY2(message->height() >= lines_needed * metrics.height(),
                 qPrintable(QStringLiteral("%1 px high for %2 lines").arg(message->height()).arg(lines_needed)));
    }

    // A message taller than the screen (a name of thousands of characters) left the dialog at
    // two thirds of the screen with the rest of the message cut off, the question at its end
    // included. The dialog now stays within the screen and shows whole lines only: the middle of
    // the message gives way.
    void a_message_taller_than_the_screen_fits_it_data()
    {
        QTest::addColumn<QString>("name");
        // The rows give one 20000-character word, 4000 short words, and 300 line breaks.
        QTest::newRow("one long word") << QStringLiteral("Long").repeated(5000);
        QTest::newRow("many words") << QStringLiteral("Sales team ").repeated(2000);
        QTest::newRow("many lines") << QStringLiteral("line\n").repeated(300);
    }

    void a_message_taller_than_the_screen_fits_it()
    {
        QFETCH(QString, name);
        AppAlert alert(nullptr, QStringLiteral("question"), QStringLiteral("Delete groups"),
                       QStringLiteral("Delete the group \u201C%1\u201D? This cannot be undone.").arg(name),
                       QStringLiteral("Delete"), QStringLiteral("Cancel"));
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        // The whole dialog, buttons included, must fit in the screen's available height.
        QVERIFY2(alert.height() <= alert.screen()->availableGeometry().height(),
                 qPrintable(QStringLiteral("%1 px high").arg(alert.height())));
        auto *message = alert.findChild<QLabel *>(QStringLiteral("_msg"));
        // The label itself is as tall as its text needs at its width, so no line is clipped inside
        // it.
        const int needed = message->heightForWidth(message->width());
        QVERIFY2(message->height() >= needed,
                 qPrintable(QStringLiteral("%1 px high for %2").arg(message->height()).arg(needed)));
    }
};

// Creates a QApplication, which the dialogs need as widgets.
QTEST_MAIN(TestAppAlert)
#include "tst_app_alert.moc"
