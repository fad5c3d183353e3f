// The chat bubble and the chat input: what a bubble shows (always as plain text), its badge and
// failed look, the input's height limits and which key presses ask for sending.
#include "panel_fixture.h"

#include <QLabel>
#include <QSignalSpy>

using musedeck::Bubble;
using musedeck::ChatInput;

namespace {

QStringList texts_below(Bubble &bubble)
{
    QStringList texts;
    for (QLabel *label : bubble.findChildren<QLabel *>())
        texts << label->objectName() + QLatin1Char('=') + label->text();
    return texts;
}

} // namespace

class TestChatWidgets : public QObject {
    Q_OBJECT

private slots:
    void bubble_lines_data()
    {
        QTest::addColumn<bool>("is_user");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("object_name");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("user with a time")
            << true << "09:05"
            << "BubbleUser" << QStringList{"BubbleText=Hi", "BubbleTimestamp=09:05  \u2713"};
        QTest::newRow("user without a time") << true << ""
                                             << "BubbleUser" << QStringList{"BubbleText=Hi"};
        QTest::newRow("AI never shows a time") << false << "09:05"
                                               << "BubbleAI" << QStringList{"BubbleText=Hi"};
    }

    void bubble_lines()
    {
        QFETCH(bool, is_user);
        QFETCH(QString, timestamp);
        QFETCH(QString, object_name);
        QFETCH(QStringList, labels);
        Bubble bubble(QStringLiteral("Hi"), is_user, timestamp);
        QCOMPARE(bubble.objectName(), object_name);
        QCOMPARE(texts_below(bubble), labels);
    }

    void answers_are_plain_text()
    {
        const QString answer = QStringLiteral("<b>bold</b> <img src=\"x\"> &amp; <a href=\"http://x\">link</a>");
        Bubble bubble(answer, false);
        auto *text = named<QLabel>(&bubble, "BubbleText");
        QCOMPARE(text->textFormat(), Qt::PlainText);
        bubble.set_text(answer + QStringLiteral("<br>more"));
        QCOMPARE(bubble.text(), answer + QStringLiteral("<br>more"));
        QCOMPARE(text->textInteractionFlags(), Qt::TextSelectableByMouse);
        QVERIFY(text->wordWrap());
    }

    void applied_badges_data()
    {
        QTest::addColumn<QString>("applied_label");
        QTest::addColumn<QString>("badge");
        QTest::newRow("default text") << ""
                                      << "\u2705  Applied to editor";
        QTest::newRow("translated text") << "Indsat i editoren"
                                         << "\u2705  Indsat i editoren";
    }

    void applied_badges()
    {
        QFETCH(QString, applied_label);
        QFETCH(QString, badge);
        Bubble bubble(QStringLiteral("New body"), false, {}, applied_label);
        bubble.mark_applied();
        QCOMPARE(texts_below(bubble), (QStringList{"BubbleText=New body", "BubbleApplied=" + badge}));
        QCOMPARE(named<QLabel>(&bubble, "BubbleApplied")->font().pointSize(), 9);
        bubble.mark_applied(); // each call adds one more
        QCOMPARE(bubble.findChildren<QLabel *>(QStringLiteral("BubbleApplied")).size(), 2);
    }

    void error_look_keeps_the_text()
    {
        Bubble bubble(QStringLiteral("\u274C  500: broken"), false);
        auto *text = named<QLabel>(&bubble, "BubbleText");
        QVERIFY(!text->property("error").isValid());
        bubble.mark_error();
        QCOMPARE(text->property("error").toString(), QStringLiteral("true"));
        QCOMPARE(bubble.text(), QStringLiteral("\u274C  500: broken"));
    }

    void input_height_follows_the_text()
    {
        ChatInput input;
        input.resize(300, input.height());
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        QCOMPARE(input.height(), ChatInput::MIN_H);
        input.setPlainText(QStringLiteral("one\ntwo"));
        const int two_lines = input.height();
        QVERIFY(two_lines > ChatInput::MIN_H);
        input.setPlainText(QStringLiteral("line\n").repeated(30));
        QCOMPARE(input.height(), ChatInput::MAX_H);
        input.setPlainText(QStringLiteral("one\ntwo"));
        QCOMPARE(input.height(), two_lines);
        input.clear();
        QCOMPARE(input.height(), ChatInput::MIN_H);
    }

    void send_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("sends");

        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Enter on the keypad")
            << int(Qt::Key_Enter) << (Qt::ControlModifier | Qt::KeypadModifier) << false;
        QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+Return") << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }

    // A key that does not send reaches the text edit's own handling, as in a plain QTextEdit.
    void send_keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, sends);
        ChatInput input;
        QTextEdit plain;
        for (QTextEdit *edit : {static_cast<QTextEdit *>(&input), &plain}) {
            edit->setPlainText(QStringLiteral("draft"));
            edit->moveCursor(QTextCursor::End);
        }
        QSignalSpy sent(&input, &ChatInput::send_requested);
        QTest::keyClick(&input, Qt::Key(key), modifiers);
        QCOMPARE(sent.size(), sends ? 1 : 0);
        if (sends) {
            QCOMPARE(input.toPlainText(), QStringLiteral("draft"));
        } else {
            QTest::keyClick(&plain, Qt::Key(key), modifiers);
            QCOMPARE(input.document()->toRawText(), plain.document()->toRawText());
        }
    }

    void plain_return_starts_a_new_paragraph()
    {
        ChatInput input;
        input.setPlainText(QStringLiteral("draft"));
        input.moveCursor(QTextCursor::End);
        QTest::keyClick(&input, Qt::Key_Return);
        QCOMPARE(input.document()->blockCount(), 2);
    }
};

QTEST_MAIN(TestChatWidgets)
#include "tst_chat_widgets.moc"
