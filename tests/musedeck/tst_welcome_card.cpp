// The welcome card's tabs, rows, translation picker and keyboard navigation, with the card on its
// own and recording what it asks of its window.
#include "card/action_row.h"
#include "card/tab_btn_filter.h"
#include "card_actions.h"
#include "panel_fixture.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

using musedeck::ActionRow;
using musedeck::Labels;
using musedeck::WelcomeCard;

namespace {

// The card's window: it records the key presses the card lets through.
class KeySink : public QWidget {
public:
    // Key codes of the presses that reached the window; row_keys treats an empty list as proof
    // that the card consumed the key.
    QList<int> keys;

protected:
    // Records the key and stops there, without the base handler, so a key the card does not
    // consume ends up in keys and nowhere else.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// A WelcomeCard built as a child of a KeySink, so the window owns the card and deletes it with
// itself. Of the callbacks, only the placeholder one is filled in, and it records what the card
// asks for.
struct CardUnderTest {
    KeySink window;
    QString placeholder;
    WelcomeCard *card;

    // Empty Labels make the card fall back to its English texts, as starts_on_general shows.
    // card_actions() supplies the fixture's quick actions: five general rows, one sales row, no
    // support rows and two librarian rows.
    explicit CardUnderTest(const Labels &labels = Labels(), const WelcomeCard::QuickActions &actions = card_actions())
    {
        musedeck::CardCallbacks callbacks;
        // The lambda writes into this object's placeholder field, so the card's set_placeholder
        // requests can be read back from t.placeholder.
        callbacks.set_placeholder = [this](const QString &text) { placeholder = text; };
        card = new WelcomeCard(labels, callbacks, actions, &window);
        window.resize(460, 700);
    }

    // The keyboard tests need an active window, because setFocus and key clicks depend on it; the
    // result says whether activation happened within QTest's wait.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // flush_deletions runs first so that rows the card has discarded after a rebuild are not
    // counted among its children. tab_switch_closes_the_picker_and_rebuilds relies on this when it
    // checks that the old rows are gone.
    QList<ActionRow *> rows() const
    {
        flush_deletions();
        return card->findChildren<ActionRow *>();
    }

    // Collects one label's text from each row, in findChildren order; the tests compare that order
    // with the order of the quick actions.
    QStringList row_texts(const char *object_name) const
    {
        QStringList texts;
        for (ActionRow *row : rows())
            texts << named<QLabel>(row, object_name)->text();
        return texts;
    }

    // Returns null once the picker has been closed, which is how the tests check !t.picker(); the
    // flush keeps a closed frame from still being found.
    QFrame *picker() const
    {
        flush_deletions();
        return named<QFrame>(card, "AILangFrame");
    }

    // Matches by the end of the button's text, so anything placed before the language name is
    // ignored; returns nullptr when no button matches.
    QPushButton *language(const QString &name) const
    {
        for (QPushButton *button : picker()->findChildren<QPushButton *>())
            if (button->text().endsWith(name))
                return button;
        return nullptr;
    }
};

// The "active" property of the four tab buttons, read as strings; a new card gives {"true",
// "false", "false", "false"}.
QStringList active_flags(WelcomeCard *card)
{
    QStringList flags;
    for (int i = 0; i < 4; ++i)
        flags << tab_button(card, i)->property("active").toString();
    return flags;
}

} // namespace

class TestWelcomeCard : public QObject {
    Q_OBJECT

private slots:
    void starts_on_general()
    {
        CardUnderTest t;
        QCOMPARE(t.card->objectName(), QStringLiteral("AIWelcomeCard"));
        QCOMPARE(t.card->active_tab(), QStringLiteral("general"));
        // The generation starts at 1 and goes up by one on every tab click, even a click on the
        // tab that is already active.
        QCOMPARE(t.card->librarian_generation(), 1);
        QCOMPARE(active_flags(t.card), (QStringList{"true", "false", "false", "false"}));
        QStringList tabs;
        for (int i = 0; i < 4; ++i)
            tabs << tab_button(t.card, i)->text();
        QCOMPARE(
            tabs,
            (QStringList{"\U0001F9ED  General", "\U0001F3AF  Sales", "\U0001F3A7  Support", "\U0001F4DA  Librarian"}));
        QCOMPARE(named<QLabel>(t.card, "AIWelcomeHeader")->text(), QStringLiteral("What should AI do with your text?"));
        QCOMPARE(t.placeholder, QStringLiteral("Ask me anything\u2026 (Ctrl+Enter to send)"));
        // The five general rows of card_actions(), in their order; the tints that follow cycle
        // purple, pink, blue, green, then purple again, and each emoji label has the same tint as
        // its row.
        QCOMPARE(t.row_texts("ActionRowTitle"), (QStringList{"Improve", "Translate", "Shorter", "Fourth", "Fifth"}));
        QStringList tints;
        for (ActionRow *row : t.rows())
            tints << row->property("tint").toString() + "/"
                    + named<QLabel>(row, "ActionRowEmoji")->property("tint").toString();
        QCOMPARE(tints, (QStringList{"purple/purple", "pink/pink", "blue/blue", "green/green", "purple/purple"}));
    }

    // Each row lists the tab's rows, its header and whether a Librarian preview exists. Support
    // has no rows, and only Librarian changes the header and adds the preview.
    void switching_tabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("preview");
        QTest::newRow("sales") << 1 << "sales" << QStringList{"Persuade"} << "What should AI do with your text?"
                               << false;
        QTest::newRow("support has no rows")
            << 2 << "support" << QStringList{} << "What should AI do with your text?" << false;
        QTest::newRow("librarian") << 3 << "librarian" << QStringList{"Tidy", "Condense"}
                                   << "What should AI do with your prompt?" << true;
    }

    void switching_tabs()
    {
        QFETCH(int, tab);
        QFETCH(QString, id);
        QFETCH(QStringList, titles);
        QFETCH(QString, header);
        QFETCH(bool, preview);
        CardUnderTest t;
        QSignalSpy changed(t.card, &WelcomeCard::tab_changed);
        tab_button(t.card, tab)->click();
        QCOMPARE(changed.value(0).value(0).toString(), id);
        QCOMPARE(t.card->active_tab(), id);
        // A single click on any tab moves the generation from 1 to 2.
        QCOMPARE(t.card->librarian_generation(), 2);
        // Only the clicked tab's flag is "true"; every other tab is "false".
        QStringList flags{"false", "false", "false", "false"};
        flags[tab] = "true";
        QCOMPARE(active_flags(t.card), flags);
        QCOMPARE(t.row_texts("ActionRowTitle"), titles);
        QCOMPARE(named<QLabel>(t.card, "AIWelcomeHeader")->text(), header);
        QCOMPARE(t.card->librarian_preview() != nullptr, preview);
        if (preview) {
            QCOMPARE(t.card->librarian_preview()->state(), QStringLiteral("idle"));
            QCOMPARE(named<QLabel>(t.card, "AIWelcomeSubheader")->text(),
                     QStringLiteral("Make your prompt structured, reusable or more reliable."));
        }
    }

    void row_texts_from_labels()
    {
        // Labels in use: a number (qa_translate = 7) falls back to the English "Translate", while
        // an empty string (qa_improve_desc, ai_header) is kept and shown as empty.
        CardUnderTest t(Labels(QJsonObject{{"qa_improve", "Forbedr"},
                                           {"qa_improve_desc", ""},
                                           {"qa_translate", 7},
                                           {"ai_tab_sales", "Salg"},
                                           {"ai_header", ""}}));
        QCOMPARE(t.row_texts("ActionRowTitle"), (QStringList{"Forbedr", "Translate", "Shorter", "Fourth", "Fifth"}));
        QCOMPARE(t.row_texts("ActionRowDesc").mid(0, 3), (QStringList{"", "Translate desc", "Shorter desc"}));
        QCOMPARE(tab_button(t.card, 1)->text(), QStringLiteral("\U0001F3AF  Salg"));
        QCOMPARE(named<QLabel>(t.card, "AIWelcomeHeader")->text(), QString());

        QSignalSpy picked(t.card, &WelcomeCard::action_triggered);
        QTest::mouseClick(t.rows()[0], Qt::LeftButton);
        // The signal carries the shown title, emoji included, and the action's prompt; a
        // translated title leaves the prompt "Do: Improve" unchanged.
        QCOMPARE(picked.value(0), (QVariantList{"\u2728 Forbedr", "Do: Improve"}));
    }

    void only_the_left_button_picks()
    {
        CardUnderTest t;
        QSignalSpy picked(t.card, &WelcomeCard::action_triggered);
        QTest::mousePress(t.rows()[2], Qt::RightButton);
        QCOMPARE(picked.size(), 0);
        // The action fires on the left-button press itself, with no release needed; a right-button
        // press does nothing.
        QTest::mousePress(t.rows()[2], Qt::LeftButton); // on the press, before any release
        QCOMPARE(picked.value(0), (QVariantList{"\u2702\uFE0F Shorter", "Do: Shorter"}));
    }

    void translation_picker()
    {
        CardUnderTest t;
        QSignalSpy picked(t.card, &WelcomeCard::action_triggered);
        ActionRow *translate = t.rows()[1];
        // The Translate row opens the picker instead of emitting a request.
        QTest::mouseClick(translate, Qt::LeftButton);
        QVERIFY(t.picker());
        QCOMPARE(picked.size(), 0);
        QCOMPARE(named<QLabel>(t.picker(), "AILangTitle")->text(), QStringLiteral("Choose a language:"));
        // Ten languages in five pairs, below the rows.
        QCOMPARE(t.picker()->findChildren<QPushButton *>(QStringLiteral("AILangBtn")).size(), 10);
        // Six layout items: the title and the five pairs of language buttons.
        QCOMPARE(t.picker()->layout()->count(), 6);
        auto *area = named(t.card, "AIActionsContainer");
        // The picker is the last item in the actions container, below the rows.
        QCOMPARE(area->layout()->indexOf(t.picker()), area->layout()->count() - 1);

        // Clicking Translate again toggles the picker closed; the next click reopens it for the
        // checks that follow.
        QTest::mouseClick(translate, Qt::LeftButton); // a second pick closes it
        QVERIFY(!t.picker());
        QTest::mouseClick(translate, Qt::LeftButton);

        // Another action leaves it open.
        QTest::mouseClick(t.rows()[0], Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QVERIFY(t.picker());

        // The picker is gone before the request is handed on.
        bool picker_shown_when_emitted = true;
        // The check runs during the emission itself. A frame still waiting for deletion may be
        // found, so it counts as shown only if it is not hidden.
        connect(t.card, &WelcomeCard::action_triggered, this, [&] {
            auto *frame = t.card->findChild<QFrame *>(QStringLiteral("AILangFrame"));
            picker_shown_when_emitted = frame && !frame->isHidden();
        });
        t.language("Dutch")->click();
        QVERIFY(!picker_shown_when_emitted);
        // Picking Dutch emits the Translate title plus the language and a prompt with the language
        // filled in; the picker is gone afterwards.
        QCOMPARE(picked.value(1),
                 (QVariantList{"\U0001F30D Translate to Dutch",
                               "Translate this snippet into Dutch. Answer in Dutch only."}));
        QVERIFY(!t.picker());
    }

    void every_language_replaces_every_placeholder_data()
    {
        QTest::addColumn<QString>("language");
        // The ten names of the picker's ten buttons; each data row checks one of them.
        for (const char *name : {"English", "Spanish", "French", "German", "Italian", "Portuguese", "Dutch", "Danish",
                                 "Japanese", "Chinese"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // With the program's own quick actions.
    void every_language_replaces_every_placeholder()
    {
        QFETCH(QString, language);
        // Uses the program's real quick actions. The Translate row is located by needs_input ==
        // "translate", and its index into the rows assumes the rows follow the general list's
        // order.
        CardUnderTest t(Labels(), prompts::QUICK_ACTIONS);
        const auto general = prompts::QUICK_ACTIONS.value("general");
        const auto translation = std::find_if(general.cbegin(), general.cend(), [](const prompts::QuickAction &a) {
            return a.needs_input == QStringLiteral("translate");
        });
        QVERIFY(translation != general.cend());
        QSignalSpy picked(t.card, &WelcomeCard::action_triggered);
        QTest::mouseClick(t.rows()[translation - general.cbegin()], Qt::LeftButton);
        t.language(language)->click();
        QCOMPARE(picked.value(0).value(0).toString(), QStringLiteral("\U0001F30D Translate to ") + language);
        const QString prompt = picked.value(0).value(1).toString();
        QVERIFY(!prompt.contains(QStringLiteral("{language}")));
        // QString::replace substitutes every "{language}", so templates that use the name several
        // times are covered too.
        QCOMPARE(prompt, QString(translation->prompt).replace(QStringLiteral("{language}"), language));
    }

    void tab_switch_closes_the_picker_and_rebuilds()
    {
        CardUnderTest t;
        QTest::mouseClick(t.rows()[1], Qt::LeftButton);
        QVERIFY(t.picker());
        const QList<ActionRow *> before = t.rows();
        // Clicking the active tab still rebuilds: the picker closes, the rows are new objects and
        // the generation goes up.
        tab_button(t.card, 0)->click(); // the active tab again
        QVERIFY(!t.picker());
        const QList<ActionRow *> after = t.rows();
        QCOMPARE(after.size(), before.size());
        QVERIFY(!after.contains(before[0]));
        QCOMPARE(t.card->librarian_generation(), 2);
    }

    // Right and Left move to the neighbouring tab and activate it; Down moves the focus to the
    // first row and leaves the tab unchanged. Right on the last tab, Left on the first, Up and
    // Space are not consumed.
    void tab_keys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("to");      // tab button that has the focus afterwards, or -1 for the first row
        QTest::addColumn<QString>("tab"); // the active tab afterwards
        QTest::newRow("Right on general") << 0 << int(Qt::Key_Right) << true << 1 << "sales";
        QTest::newRow("Right on support") << 2 << int(Qt::Key_Right) << true << 3 << "librarian";
        QTest::newRow("Left on sales") << 1 << int(Qt::Key_Left) << true << 0 << "general";
        QTest::newRow("Down on sales") << 1 << int(Qt::Key_Down) << true << -1 << "general";
        QTest::newRow("Right on librarian") << 3 << int(Qt::Key_Right) << false << 0 << "general";
        QTest::newRow("Left on general") << 0 << int(Qt::Key_Left) << false << 0 << "general";
        QTest::newRow("Up on sales") << 1 << int(Qt::Key_Up) << false << 0 << "general";
        QTest::newRow("Space on sales") << 1 << int(Qt::Key_Space) << false << 0 << "general";
    }

    // A key the filter does not consume goes on to the button's own handling.
    void tab_keys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(bool, consumed);
        QFETCH(int, to);
        QFETCH(QString, tab);
        CardUnderTest t;
        QVERIFY(t.show());
        QPushButton *button = tab_button(t.card, from);
        button->setFocus();
        auto *filter = t.card->findChild<musedeck::TabBtnFilter *>();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // eventFilter is called directly so that its return value, whether the key was consumed,
        // can be compared.
        QCOMPARE(filter->eventFilter(button, &press), consumed);
        QCOMPARE(t.card->active_tab(), tab);
        if (consumed)
            QCOMPARE(QApplication::focusWidget(),
                     to >= 0 ? static_cast<QWidget *>(tab_button(t.card, to)) : t.rows().value(0));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // Key releases are never consumed, and neither is a press on a row: the filter acts on tab
        // buttons only.
        QVERIFY(!filter->eventFilter(button, &release));
        QVERIFY(!filter->eventFilter(t.rows()[0], &press));
    }

    // Down and Up move between rows. Up on the first row goes to the Librarian tab button (index
    // 3), not the active General tab. Down on the last row is not consumed and reaches the window.
    void row_keys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to"); // row with the focus afterwards, or -1 for the Librarian tab button
        QTest::addColumn<bool>("consumed");
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1 << true;
        QTest::newRow("Down on the last row") << 4 << int(Qt::Key_Down) << 4 << false;
        QTest::newRow("Up") << 3 << int(Qt::Key_Up) << 2 << true;
        QTest::newRow("Up on the first row") << 0 << int(Qt::Key_Up) << -1 << true;
        QTest::newRow("Left") << 2 << int(Qt::Key_Left) << 2 << false;
    }

    void row_keys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(bool, consumed);
        CardUnderTest t;
        QVERIFY(t.show());
        const QList<ActionRow *> rows = t.rows();
        rows[from]->setFocus();
        QTest::keyClick(rows[from], Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), to >= 0 ? static_cast<QWidget *>(rows[to]) : tab_button(t.card, 3));
        // The key was consumed exactly when it never reached the KeySink.
        QCOMPARE(t.window.keys.isEmpty(), consumed);
    }

    void return_on_a_row_picks_it()
    {
        CardUnderTest t;
        QVERIFY(t.show());
        QSignalSpy picked(t.card, &WelcomeCard::action_triggered);
        t.rows()[0]->setFocus();
        QTest::keyClick(t.rows()[0], Qt::Key_Return);
        // Return and keypad Enter each pick the row, and neither reaches the window.
        QTest::keyClick(t.rows()[0], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(picked.size(), 2);
        QVERIFY(t.window.keys.isEmpty());
    }

    void down_reaches_the_preview_when_librarian_has_no_rows()
    {
        WelcomeCard::QuickActions actions = card_actions();
        // Without librarian actions, the container holds only the preview (count 1), so Down from
        // the Librarian tab lands on the preview itself.
        actions.remove("librarian");
        CardUnderTest t(Labels(), actions);
        QVERIFY(t.show());
        tab_button(t.card, 3)->click();
        QVERIFY(t.rows().isEmpty());
        auto *area = named(t.card, "AIActionsContainer");
        QCOMPARE(area->layout()->count(), 1);
        tab_button(t.card, 3)->setFocus();
        QTest::keyClick(tab_button(t.card, 3), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), t.card->librarian_preview());
    }

    void tab_goes_round_tabs_and_rows()
    {
        CardUnderTest t;
        QVERIFY(t.show());
        tab_button(t.card, 0)->setFocus();
        QList<QWidget *> order;
        order << QApplication::focusWidget();
        // The ten widgets seen over nine Tab presses are the four tabs, the five rows and then the
        // first tab again, so the order wraps around.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QList<QWidget *> expected;
        for (int i = 0; i < 4; ++i)
            expected << tab_button(t.card, i);
        for (ActionRow *row : t.rows())
            expected << row;
        expected << tab_button(t.card, 0);
        QCOMPARE(order, expected);
        // Backtab from the first tab wraps back to the last row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), t.rows().last());
    }
};

QTEST_MAIN(TestWelcomeCard)
#include "tst_welcome_card.moc"
