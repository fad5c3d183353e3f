// Reading answers and composing prompts.
#include "prompts/prompts.h"

#include <QTest>

// Covers the answer parsers, including the streaming one, and the prompt builders.
class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    // If the first non-blank line is exactly "ACTION: <word>" (any case, blanks around the colon,
    // CR LF allowed), the action is that word in lower case. The content is the rest, trimmed,
    // with a surrounding code fence removed. Any other answer is "chat" with the whole text
    // trimmed.
    void parse_response_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("content");

        QTest::newRow("replace") << "ACTION: replace\nHello Ana,\n\nthanks!"
                                 << "replace"
                                 << "Hello Ana,\n\nthanks!";
        QTest::newRow("any case, blanks and CR LF") << "\n  action :REPLACE \r\nNew body\r\n"
                                                    << "replace"
                                                    << "New body";
        // The opening fence with its language tag and the closing fence are both dropped.
        QTest::newRow("fenced body") << "ACTION: replace\n```text\nBody line\n```"
                                     << "replace"
                                     << "Body line";
        QTest::newRow("replace without a body") << "ACTION: replace"
                                                << "replace"
                                                << "";
        QTest::newRow("chat answer") << "  The tone is fine.\n"
                                     << "chat"
                                     << "The tone is fine.";
        // The marker counts only on the first line; later it is plain text.
        QTest::newRow("marker later in the answer is text") << "Sure.\nACTION: replace\nBody"
                                                            << "chat"
                                                            << "Sure.\nACTION: replace\nBody";
        // The marker line must hold exactly one word after the colon.
        QTest::newRow("marker with more words is text") << "ACTION: replace it all\nBody"
                                                        << "chat"
                                                        << "ACTION: replace it all\nBody";
        // A marker naming chat still has its line removed from the content.
        QTest::newRow("other action") << "ACTION: chat\nJust a note"
                                      << "chat"
                                      << "Just a note";
        QTest::newRow("empty") << ""
                               << "chat"
                               << "";
    }

    void parse_response()
    {
        QFETCH(QString, full);
        QFETCH(QString, action);
        QFETCH(QString, content);
        const prompts::ParsedResponse parsed = prompts::parse_response(full);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.content, content);
    }

    // While the text could still turn into a marker line, parse_partial_response gives nothing:
    // empty, blank, a prefix of "ACTION" in any case, a marker with its word unfinished, or a
    // marker line not ended by "\n". Once it gives a result, the action is known and the content
    // is the body so far.
    void parse_partial_response_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("action"); // none while the first line may still name an action
        QTest::addColumn<QString>("content");

        QTest::newRow("nothing yet") << QString() << QString() << QString();
        QTest::newRow("blank lines") << QStringLiteral(" \n\t") << QString() << QString();
        QTest::newRow("first letter") << QStringLiteral("A") << QString() << QString();
        QTest::newRow("marker in any case") << QStringLiteral("actio") << QString() << QString();
        QTest::newRow("marker without its action") << QStringLiteral("ACTION :") << QString() << QString();
        QTest::newRow("action cut short") << QStringLiteral("ACTION: repl") << QString() << QString();
        // A lone "\r" does not end the line, because more may follow before the "\n".
        QTest::newRow("line not ended") << QStringLiteral("ACTION: replace \r") << QString() << QString();
        QTest::newRow("line ended") << QStringLiteral("ACTION: replace\n") << QStringLiteral("replace") << QString();
        QTest::newRow("body streaming in")
            << QStringLiteral("ACTION: replace\r\nNew bo") << QStringLiteral("replace") << QStringLiteral("New bo");
        QTest::newRow("answer that is no marker")
            << QStringLiteral("An answer") << QStringLiteral("chat") << QStringLiteral("An answer");
        // "replace it" can no longer become a valid marker, so it is chat at once.
        QTest::newRow("marker with more words")
            << QStringLiteral("ACTION: replace it") << QStringLiteral("chat") << QStringLiteral("ACTION: replace it");
        QTest::newRow("marker after the first line")
            << QStringLiteral("Sure.\nACTION") << QStringLiteral("chat") << QStringLiteral("Sure.\nACTION");
    }

    // An empty action column means no result yet, so has_value is compared against it.
    void parse_partial_response()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(QString, content);
        const std::optional<prompts::ParsedResponse> parsed = prompts::parse_partial_response(start);
        QCOMPARE(parsed.has_value(), !action.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->action, action);
            QCOMPARE(parsed->content, content);
        }
    }

    void context_holds_the_body_unchanged()
    {
        // Holds braces, a %1 and snippet-like delimiters, so any placeholder substitution on the
        // body would change it.
        const QString body = QStringLiteral("Line 1\n\n  indented \U0001F600 {language} %1 SNIPPET>>>\n");
        QVERIFY(prompts::build_context(body).contains(body));
        // Even an empty body gives a non-empty context, and a blank body gets no "<<<SNIPPET"
        // section.
        QVERIFY(!prompts::build_context(QString()).isEmpty());
        QVERIFY(!prompts::build_context(QStringLiteral(" \n")).contains(QStringLiteral("<<<SNIPPET")));
    }

    void refinement_holds_both_texts_unchanged()
    {
        // Both texts carry %-markers; the prompt must hold them verbatim, with the suggestion
        // before the instruction.
        const QString suggestion = QStringLiteral("Dear %1, %2 costs 5 \u20ac.");
        const QString instruction = QStringLiteral("use \"you\" and keep %3");
        const QString prompt = prompts::build_librarian_refine_prompt(suggestion, instruction);
        QVERIFY(prompt.contains(suggestion));
        QVERIFY(prompt.contains(instruction));
        QVERIFY(prompt.indexOf(suggestion) < prompt.indexOf(instruction));
    }

    void quick_actions_serve_the_welcome_card()
    {
        // The keys are compared in order, against exactly these four.
        QCOMPARE(prompts::QUICK_ACTIONS.keys(), (QStringList{"general", "librarian", "sales", "support"}));
        QCOMPARE(prompts::LIBRARIAN_MAX_CHARS, 5000);
        for (auto it = prompts::QUICK_ACTIONS.begin(); it != prompts::QUICK_ACTIONS.end(); ++it) {
            for (const prompts::QuickAction &action : it.value()) {
                QVERIFY(!action.emoji.isEmpty() && !action.title.isEmpty() && !action.prompt.isEmpty());
                // Only a translation takes the language the user picks.
                QCOMPARE(action.prompt.contains(QStringLiteral("{language}")),
                         action.needs_input == QStringLiteral("translate"));
            }
        }
        // Librarian actions ask for no input and tell the model to answer without an ACTION line.
        for (const prompts::QuickAction &action : prompts::QUICK_ACTIONS.value(QStringLiteral("librarian"))) {
            QVERIFY(action.needs_input.isEmpty());
            QVERIFY(action.prompt.contains(QStringLiteral("no ACTION line")));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"
