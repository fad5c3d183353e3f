// The main window on a real library file: choosing groups and snippets, filtering, adding,
// renaming, saving, moving and deleting, the refused duplicate command, the question about
// unsaved changes, the listener's use count, the size choice and the theme switch.

#include "host_window_fixture.h"
#include "shown_tip.h"
#include "theme_choice.h"

#include <dialogs/app_alert.h>
#include <musedeck/open_ai_panel.h>
#include <resources/settings.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

Q_DECLARE_METATYPE(app::UnsavedChoice)

namespace {

// The rows a list shows selected, and its current row.
QString selection_text(const QListWidget *list)
{
    QStringList rows;
    for (const QListWidgetItem *item : list->selectedItems())
        rows << item->text();
    rows.sort();
    return QStringLiteral("%1 [%2]").arg(list->currentItem() ? list->currentItem()->text() : "-", rows.join(", "));
}

// The text a menu draws for an action: "&&" is an "&", a lone "&" marks the shortcut letter.
QString as_drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QChar(1));
    text.remove(u'&');
    return text.replace(QChar(1), u'&');
}

} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT

    HostWindowFixture f;

    app::HostWindow &w() { return *f.window; }

private slots:
    void init() { f.open(); }
    void cleanup()
    {
        f.window.reset();
        f.library.reset();
    }

    void opens_on_the_first_group()
    {
        QCOMPARE(f.rows(w().groupList), QStringList({"Mail", "Contact"}));
        QCOMPARE(w().current_group(), "Mail");
        QCOMPARE(f.rows(w().snippetList), QStringList({"Signature", "Thanks"}));
        QCOMPARE(w().current_snippet(), -1);
        QVERIFY(!w().has_unsaved_changes());
    }

    void a_chosen_snippet_fills_the_form()
    {
        f.pick(w().snippetList, "Thanks");
        QCOMPARE(w().current_snippet(), 1);
        QCOMPARE(w().nameField->text(), "Thanks");
        QCOMPARE(w().nameField->cursorPosition(), 0); // a name longer than its field shows its start
        QCOMPARE(w().cmdKey2->text(), "thanks");
        QCOMPARE(w().commandFull->text(), "+thanks");
        QVERIFY(!w().commandFull->isHidden());
        QCOMPARE(w().comboGroupBtn->text(), "Mail");
        QCOMPARE(f.body_text(), "Thank you!");
        QVERIFY(!w().has_unsaved_changes());
        f.pick(w().groupList, "Contact");
        QCOMPARE(f.rows(w().snippetList), QStringList({"Address"}));
        QCOMPARE(w().current_snippet(), -1);
        QCOMPARE(w().nameField->text(), QString());
        QVERIFY(w().commandFull->isHidden());
    }

    void the_filter_narrows_the_list_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("name, any case") << "SIGN" << QStringList({"Signature"});
        QTest::newRow("command") << "+th" << QStringList({"Thanks"});
        QTest::newRow("nothing matches") << "zzz" << QStringList();
        QTest::newRow("blank shows all") << "  " << QStringList({"Signature", "Thanks"});
    }
    void the_filter_narrows_the_list()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        w().filterBar->setText(filter);
        QCOMPARE(f.rows(w().snippetList), shown);
    }

    void a_snippet_saved_before_a_cancelled_add_stays_in_view_data()
    {
        QTest::addColumn<QString>("plus");
        QTest::newRow("new group") << "btnAddGroup";
        QTest::newRow("new snippet") << "btnAddSnippet";
    }
    // The filter no longer matches the open snippet's new name: the snippet, saved on the way to
    // a name question that is then cancelled, is still the one in the form and keeps its row.
    void a_snippet_saved_before_a_cancelled_add_stays_in_view()
    {
        QFETCH(QString, plus);
        w().filterBar->setText("signa");
        f.pick(w().snippetList, "Signature");
        w().nameField->setText("Farewell");
        f.prompts->unsaved_answers = {app::UnsavedChoice::Save};
        f.prompts->text_answers = {QString()};
        w().findChild<QPushButton *>(plus)->click();
        QCOMPARE(w().current_snippet(), 0);
        QCOMPARE(f.rows(w().snippetList), QStringList({"Farewell"}));
        QCOMPARE(selection_text(w().snippetList), "Farewell [Farewell]");
        QCOMPARE(f.stored_snippets()[0].toObject()["name"].toString(), "Farewell");
    }

    void saving_writes_the_fields_and_keeps_unknown_keys()
    {
        QJsonObject content = sample_library();
        QJsonArray snippets = content["snippets"].toArray();
        QJsonObject first = snippets[0].toObject();
        first["colour"] = "teal";
        first["uses"] = 7;
        snippets[0] = first;
        content["snippets"] = snippets;
        content["sync"] = QJsonObject{{"device", "laptop"}};
        f.open(content);

        f.pick(w().snippetList, "Signature");
        w().nameField->setText("Sign-off");
        w().descriptionField->setText("at the end of mails");
        w().cmdKey2->setText("  bye ");
        QCOMPARE(w().commandFull->text(), "+bye");
        w().bodyField->setPlainText("Cheers");
        QVERIFY(w().has_unsaved_changes());
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QVERIFY(!w().has_unsaved_changes());

        const QJsonObject stored = f.stored_snippets()[0].toObject();
        QCOMPARE(stored["name"].toString(), "Sign-off");
        QCOMPARE(stored["description"].toString(), "at the end of mails");
        QCOMPARE(stored["command"].toString(), "+bye");
        QCOMPARE(glyphrun::decode_runs(stored["encoded_text"].toString()).plain, "Cheers");
        QCOMPARE(stored["colour"].toString(), "teal");
        QCOMPARE(stored["uses"].toInt(), 7);
        QCOMPARE(f.read_file()["sync"].toObject()["device"].toString(), "laptop");
        QCOMPARE(f.rows(w().snippetList), QStringList({"Sign-off", "Thanks"}));
    }

    // A library written by hand: a save of the description writes the description alone, even
    // where the form cannot show a stored value or would refuse it as typed.
    void a_save_keeps_every_value_the_user_did_not_change_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("shown"); // the command field, and the command heard, after "+"
        QTest::newRow("a command list") << "command" << QJsonValue(QJsonArray{"+odd", "+o"}) << "";
        QTest::newRow("a command number") << "command" << QJsonValue(42) << "";
        QTest::newRow("a command object") << "command" << QJsonValue(QJsonObject{{"text", "+odd"}}) << "";
        QTest::newRow("a command of two pluses") << "command" << QJsonValue("++odd") << "++odd";
        QTest::newRow("a command with spaces at its ends") << "command" << QJsonValue(" +odd ") << "odd";
        QTest::newRow("a command too long to type")
            << "command" << QJsonValue("+" + QString(10000, 'o')) << QString(10000, 'o');
        QTest::newRow("another snippet's command") << "command" << QJsonValue("+thanks") << "thanks";
        QTest::newRow("no name") << "name" << QJsonValue("") << "odd";
        QTest::newRow("a name of another kind") << "name" << QJsonValue(QJsonArray{"Odd"}) << "odd";
        QTest::newRow("a body of another kind") << "encoded_text" << QJsonValue(5) << "odd";
        QTest::newRow("runs of another kind") << "font_runs" << QJsonValue("bold") << "odd";
        QTest::newRow("a count of another kind") << "uses" << QJsonValue("NaN") << "odd";
        QTest::newRow("a key of another program") << "id" << QJsonValue(QJsonObject{{"sync", 7}}) << "odd";
    }
    void a_save_keeps_every_value_the_user_did_not_change()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, shown);
        QJsonObject odd = snippet_record("Odd", "Mail", "+odd", "Odd text");
        odd.remove("para_runs");
        odd[key] = value;
        QJsonObject content = sample_library();
        QJsonArray snippets = content["snippets"].toArray();
        snippets.append(odd);
        content["snippets"] = snippets;
        f.open(content);

        w().snippetList->setCurrentRow(2);
        QCOMPARE(w().current_snippet(), 3);
        QCOMPARE(w().cmdKey2->text(), shown);
        QCOMPARE(w().commandFull->text(), app::full_command(shown));
        w().descriptionField->setText("said");
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        odd["description"] = "said";
        QCOMPARE(f.stored_snippets()[3].toObject(), odd);
        QVERIFY(!w().has_unsaved_changes());
    }

    // Ctrl+S in the middle of typing: what is typed next goes where the cursor was, and Ctrl+Z
    // still takes back what was typed before.
    void saving_keeps_the_place_in_the_body()
    {
        f.pick(w().snippetList, "Signature");
        QTextCursor cursor = w().bodyField->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(u" and more"_qs);
        cursor.setPosition(4);
        w().bodyField->setTextCursor(cursor);
        const QString typed = w().bodyField->toPlainText();

        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(glyphrun::decode_runs(f.stored_snippets()[0].toObject()["encoded_text"].toString()).plain, typed);
        QCOMPARE(w().bodyField->textCursor().position(), 4);
        QVERIFY(w().bodyField->document()->isUndoAvailable());
        QVERIFY(!w().has_unsaved_changes());
    }

    // The same for the one-line fields: the cursor stays where it was, in the middle of the text,
    // and a space typed last, which the file does not keep, stays for the next word.
    void saving_keeps_the_place_in_a_field_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("keys");
        QTest::newRow("name") << u"nameField"_qs << 1 << u"xy"_qs;
        QTest::newRow("description") << u"descriptionField"_qs << 1 << u"xy"_qs;
        QTest::newRow("command") << u"cmdKey2"_qs << 1 << u"xy"_qs;
        QTest::newRow("name, a space last") << u"nameField"_qs << -1 << u" "_qs;
        QTest::newRow("description, a space last") << u"descriptionField"_qs << -1 << u" "_qs;
        QTest::newRow("command, a space last") << u"cmdKey2"_qs << -1 << u" "_qs;
    }
    void saving_keeps_the_place_in_a_field()
    {
        QFETCH(QString, field);
        QFETCH(int, place);
        QFETCH(QString, keys);
        f.pick(w().snippetList, "Signature");
        auto *edit = w().findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(edit->text() + u"end"_qs);
        edit->setFocus();
        edit->setCursorPosition(place < 0 ? edit->text().size() : place);
        QTest::keyClicks(edit, keys);
        const QString typed = edit->text();
        const int cursor = edit->cursorPosition();

        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->cursorPosition(), cursor);
        QVERIFY(edit->isUndoAvailable());
        QVERIFY(!w().has_unsaved_changes());
    }

    // A text of several lines pasted into a one-line field shows its lines side by side, and is
    // stored so: it came into the file with its line breaks, and the snippet list showed a row of
    // several lines.
    void a_pasted_text_of_several_lines_is_stored_on_one_line_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << u"nameField"_qs << u"name"_qs << u"Kind regards\nJane\n"_qs << u"Kind regards Jane"_qs;
        QTest::newRow("name, Windows line ends")
            << u"nameField"_qs << u"name"_qs << u"Kind regards\r\nJane"_qs << u"Kind regards Jane"_qs;
        QTest::newRow("description, Unicode line breaks")
            << u"descriptionField"_qs << u"description"_qs << u"at the end\u2028of\u2029mails"_qs
            << u"at the end of mails"_qs;
    }
    void a_pasted_text_of_several_lines_is_stored_on_one_line()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        f.pick(w().snippetList, "Signature");
        auto *edit = w().findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QGuiApplication::clipboard()->setText(pasted);
        edit->selectAll();
        edit->paste();

        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(f.stored_snippets()[0].toObject()[key].toString(), stored);
        QVERIFY(!w().has_unsaved_changes());
    }

    // A stored text longer than its field can hold shows only its start. The field says so, an
    // edit of another field keeps the text whole, and a change of the field itself is refused
    // instead of storing the start alone.
    void a_field_too_short_for_its_stored_text_loses_none_of_it_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("other"); // a field whose edit is saved
        QTest::addColumn<QString>("stored");
        const QString long_text = QString(40000, 'x') + u"end"_qs;
        QTest::newRow("name") << u"nameField"_qs << u"name"_qs << u"descriptionField"_qs << long_text;
        QTest::newRow("description") << u"descriptionField"_qs << u"description"_qs << u"nameField"_qs << long_text;
        QTest::newRow("command") << u"cmdKey2"_qs << u"command"_qs << u"nameField"_qs << "+" + long_text;
    }
    void a_field_too_short_for_its_stored_text_loses_none_of_it()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, other);
        QFETCH(QString, stored);
        QJsonObject content = sample_library();
        QJsonArray snippets = content["snippets"].toArray();
        QJsonObject first = snippets[0].toObject();
        first[key] = stored;
        snippets[0] = first;
        content["snippets"] = snippets;
        f.open(content);
        w().snippetList->setCurrentRow(0);
        auto *edit = w().findChild<QLineEdit *>(field);
        auto *other_edit = w().findChild<QLineEdit *>(other);
        QVERIFY(edit && other_edit);
        QVERIFY(edit->text().size() < stored.size());
        QVERIFY2(edit->toolTip().contains(QLocale().toString(stored.size() - (key == "command"))),
                 qPrintable(edit->toolTip()));
        QCOMPARE(other_edit->toolTip(), QString());

        other_edit->setText(u"Edited"_qs);
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(f.stored_snippets()[0].toObject()[key].toString(), stored);

        edit->setCursorPosition(0);
        edit->del();
        w().save_snippet();
        QCOMPARE(f.prompts->problems.size(), 1);
        QVERIFY2(f.prompts->problems.first().contains(u"only its start"_qs), qPrintable(f.prompts->problems.first()));
        QCOMPARE(f.stored_snippets()[0].toObject()[key].toString(), stored);
        QVERIFY(w().has_unsaved_changes());

        f.prompts->unsaved_answers = {app::UnsavedChoice::Discard};
        w().snippetList->setCurrentRow(1);
        QCOMPARE(w().current_snippet(), 1);
        QCOMPARE(edit->toolTip(), QString());
    }

    void a_command_that_cannot_be_stored_is_refused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("another snippet's") << "thanks"
                                           << "already used by the snippet \u201CThanks\u201D";
        QTest::newRow("another's, other case") << "ADDR"
                                               << "already used by the snippet \u201CAddress\u201D";
        QTest::newRow("with a space") << "best regards"
                                      << "cannot hold a space";
        QTest::newRow("plus alone") << "+"
                                    << "at least one character";
        QTest::newRow("too long to be typed") << QString(50, 'x') << "at most 50 characters";
    }
    void a_command_that_cannot_be_stored_is_refused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        const QByteArray before = QJsonDocument(f.read_file()).toJson();
        f.pick(w().snippetList, "Signature");
        w().cmdKey2->setText(typed);
        w().save_snippet();
        QCOMPARE(f.prompts->problems.size(), 1);
        QVERIFY2(f.prompts->problems.first().contains(problem), qPrintable(f.prompts->problems.first()));
        QCOMPARE(QJsonDocument(f.read_file()).toJson(), before);
        QVERIFY(w().has_unsaved_changes());
    }

    void a_snippet_keeps_its_own_command()
    {
        f.pick(w().snippetList, "Signature");
        w().cmdKey2->setText("SIG");
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(f.stored_snippets()[0].toObject()["command"].toString(), "+SIG");
    }

    void groups_are_added_and_kept_while_empty()
    {
        f.prompts->text_answers = {"Work", "mail", ""};
        w().btnAddGroup->click();
        QCOMPARE(f.rows(w().groupList), QStringList({"Mail", "Contact", "Work"}));
        QCOMPARE(w().current_group(), "Work");
        QCOMPARE(f.rows(w().snippetList), QStringList());
        QCOMPARE(f.read_file()["groups"].toArray().toVariantList(), QVariantList({"Mail", "Contact", "Work"}));

        w().btnAddGroup->click(); // "mail" looks like "Mail"
        QCOMPARE(f.prompts->problems.size(), 1);
        QVERIFY(f.prompts->problems.first().contains("already a group"));
        w().btnAddGroup->click(); // cancelled
        QCOMPARE(f.rows(w().groupList).size(), 3);

        f.open(f.read_file()); // the next start
        QCOMPARE(f.rows(w().groupList), QStringList({"Mail", "Contact", "Work"}));
    }

    // The group selector's menu shows each name as written, a long one shortened with an ellipsis
    // so that the menu fits the screen and no name runs off it, and whole in its tip; choosing it
    // puts the whole name in the selector.
    void the_group_menu_shows_names_that_fit_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("short") << "Work";
        QTest::newRow("with an ampersand") << "R&D";
        QTest::newRow("long, with spaces")
            << "Replies for the northern region team about delayed orders, refunds, exchanges and returns";
        QTest::newRow("long, one word") << QString(150, u'W');
        QTest::newRow("long, looking like markup")
            << "<b>Replies</b> for the northern region team about delayed orders, refunds and <i>returns</i>";
    }
    void the_group_menu_shows_names_that_fit()
    {
        QFETCH(QString, group);
        f.prompts->text_answers = {group};
        w().btnAddGroup->click();
        f.pick(w().groupList, "Mail");
        f.pick(w().snippetList, "Thanks");
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QString drawn;
        QString tip;
        bool fits = false;
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *action = menu->actions().value(2); // after Mail and Contact
            if (!action) {
                menu->close();
                return;
            }
            drawn = as_drawn(action->text());
            tip = shown_tip(action->toolTip());
            const QRect place = menu->actionGeometry(action).intersected(menu->rect());
            fits = menu->fontMetrics().horizontalAdvance(drawn) < place.width()
                && menu->width() <= menu->screen()->availableGeometry().width();
            QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
        });
        w().comboGroupBtn->click();
        QVERIFY2(drawn == group || (drawn.endsWith(u'\u2026') && group.startsWith(drawn.chopped(1))),
                 qPrintable(drawn));
        QVERIFY(fits);
        // A shortened name shows whole in its tip, as written.
        if (drawn != group)
            QCOMPARE(tip, group);
        QCOMPARE(w().comboGroupBtn->text(), group);
    }

    // A group may take its own name written in other capitals, which no other group has.
    void renaming_a_group_takes_its_snippets_along_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a new name") << "Letters";
        QTest::newRow("its own name in capitals") << "MAIL";
    }
    void renaming_a_group_takes_its_snippets_along()
    {
        QFETCH(QString, name);
        f.pick(w().snippetList, "Thanks");
        f.prompts->text_answers = {name};
        w().groupList->itemDoubleClicked(f.row(w().groupList, "Mail"));
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(f.rows(w().groupList), QStringList({name, "Contact"}));
        QCOMPARE(w().current_group(), name);
        QCOMPARE(f.rows(w().snippetList), QStringList({"Signature", "Thanks"}));
        QCOMPARE(w().comboGroupBtn->text(), name);
        QVERIFY(!w().has_unsaved_changes());
        QCOMPARE(f.stored_snippets()[1].toObject()["group"].toString(), name);
    }

    // A group name longer than the rename question can show is not offered for renaming: the
    // answer would come back cut, and the group would lose the rest of its name.
    void a_group_name_too_long_to_ask_is_not_renamed()
    {
        const QString group = QString(40000, u'G') + u"end"_qs;
        f.open({{"snippets", QJsonArray{snippet_record("Long", group, "+long", "Text")}}});
        f.prompts->text_answers = {QString(40000, u'G')};
        w().groupList->itemDoubleClicked(f.row(w().groupList, group));
        QVERIFY(!f.prompts->asked.contains("Rename group"));
        QCOMPARE(f.prompts->problems.size(), 1);
        QVERIFY2(f.prompts->problems.first().contains(QLocale().toString(group.size())),
                 qPrintable(f.prompts->problems.first()));
        QCOMPARE(f.rows(w().groupList), QStringList{group});
        QCOMPARE(f.stored_snippets()[0].toObject()["group"].toString(), group);
    }

    void deleting_groups_asks_and_takes_their_snippets()
    {
        f.pick(w().snippetList, "Thanks");
        w().groupList->selectAll();
        QVERIFY(!w().btnDeleteSelectedGroups->isHidden());
        f.prompts->delete_answers = {false};
        w().btnDeleteSelectedGroups->click();
        QCOMPARE(f.prompts->asked.last(), "Delete 2 groups and the 3 snippets in them? This cannot be undone.");
        QCOMPARE(f.stored_snippets().size(), 3);

        w().groupList->clearSelection();
        f.row(w().groupList, "Contact")->setSelected(true);
        f.prompts->delete_answers = {true};
        w().btnDeleteSelectedGroups->click();
        QCOMPARE(f.rows(w().groupList), QStringList({"Mail"}));
        QCOMPARE(f.stored_snippets().size(), 2);
        QCOMPARE(f.prompts->delete_titles, QStringList({"Delete groups", "Delete group"}));
        QCOMPARE(w().nameField->text(), "Thanks"); // the open snippet stays open
        QCOMPARE(w().current_snippet(), 1);
    }

    void adding_a_snippet_opens_it_in_the_current_group()
    {
        f.prompts->text_answers = {"Greeting"};
        w().btnAddSnippet->click();
        QCOMPARE(f.rows(w().snippetList), QStringList({"Signature", "Thanks", "Greeting"}));
        QCOMPARE(w().current_snippet(), 3);
        QCOMPARE(w().nameField->text(), "Greeting");
        QCOMPARE(f.stored_snippets()[3].toObject()["group"].toString(), "Mail");
        QCOMPARE(f.stored_snippets()[3].toObject()["uses"].toInt(), 0);
    }

    // A name the window refuses is asked for again with the text as typed, for the user to
    // correct, and the corrected one is taken.
    void a_refused_name_is_offered_again_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("snippets");
        const QStringList mail{"Signature", "Thanks"};
        QTest::newRow("new group named like another")
            << "add group"
            << "mail" << QStringList{"", "mail"} << QStringList{"Mail", "Contact", "Fixed"} << QStringList{};
        QTest::newRow("group renamed like another")
            << "rename group"
            << "contact" << QStringList{"Mail", "contact"} << QStringList{"Fixed", "Contact"} << mail;
        QTest::newRow("new snippet named with spaces only")
            << "add snippet"
            << "   " << QStringList{"", "   "} << QStringList{"Mail", "Contact"}
            << QStringList{"Signature", "Thanks", "Fixed"};
    }

    void a_refused_name_is_offered_again()
    {
        QFETCH(QString, action);
        QFETCH(QString, refused);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, snippets);
        f.prompts->text_answers = {refused, "Fixed"};
        if (action == "add group")
            w().btnAddGroup->click();
        else if (action == "rename group")
            w().groupList->itemDoubleClicked(f.row(w().groupList, "Mail"));
        else
            w().btnAddSnippet->click();
        QCOMPARE(f.prompts->offered, offered);
        QCOMPARE(f.prompts->problems.size(), 1);
        QCOMPARE(f.rows(w().groupList), groups);
        QCOMPARE(f.rows(w().snippetList), snippets);
    }

    void deleting_a_snippet_asks_first()
    {
        f.pick(w().snippetList, "Signature");
        f.prompts->delete_answers = {false, true};
        w().btnDelete->click();
        QCOMPARE(f.stored_snippets().size(), 3);
        QCOMPARE(f.prompts->asked.last(), "Delete the snippet \u201CSignature\u201D? This cannot be undone.");
        w().btnDelete->click();
        QCOMPARE(f.stored_snippets().size(), 2);
        QCOMPARE(f.rows(w().snippetList), QStringList({"Thanks"}));
        QCOMPARE(w().current_snippet(), -1);
    }

    // The stored group list, written by hand with a name twice, spaces and entries of another
    // kind, stays as it is through an edit that leaves the groups as they read; an edit of the
    // groups writes them as the user sees them.
    void the_group_list_is_written_only_when_the_groups_change()
    {
        QJsonObject content = sample_library();
        const QJsonArray by_hand{"Mail", 5, QJsonValue::Null, " Contact ", "Mail", QJsonObject{{"name", "x"}}};
        content["groups"] = by_hand;
        f.open(content);
        QCOMPARE(f.rows(w().groupList), QStringList({"Mail", "Contact"}));
        f.pick(w().snippetList, "Signature");
        f.prompts->delete_answers = {true};
        w().btnDelete->click();
        QCOMPARE(f.stored_snippets().size(), 2);
        QCOMPARE(f.read_file()["groups"].toArray(), by_hand);

        f.prompts->text_answers = {"Work"};
        w().btnAddGroup->click();
        QCOMPARE(f.read_file()["groups"].toArray(), (QJsonArray{"Mail", "Contact", "Work"}));
    }

    // The delete button on a new snippet's form: a form the user has written in is thrown away
    // only after a question, an untouched one at once.
    void deleting_a_new_snippet_asks_when_it_holds_text_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("kept");
        const QString question =
            "Delete the new snippet \u201C%1\u201D? It was never saved, and this cannot be undone.";
        QTest::newRow("nothing typed") << "" << false << ""
                                       << "";
        QTest::newRow("a name, kept") << "name" << false << question.arg("Greeting") << "Greeting";
        QTest::newRow("a name, deleted") << "name" << true << question.arg("Greeting") << "";
        QTest::newRow("a body only, kept") << "body" << false << question.arg("New snippet") << "Hello there";
    }
    void deleting_a_new_snippet_asks_when_it_holds_text()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(QString, asked);
        QFETCH(QString, kept);
        QCOMPARE(w().current_snippet(), -1);
        if (typed == "name")
            w().nameField->setText("Greeting");
        else if (typed == "body")
            w()._set_body_field_from_encoded(glyphrun::SnippetBody{"Hello there", {}, {}, {}, {}});
        f.prompts->delete_answers = {answer};
        w().btnDelete->click();
        QCOMPARE(f.prompts->asked, asked.isEmpty() ? QStringList() : QStringList{asked});
        QCOMPARE(typed == "body" ? f.body_text() : w().nameField->text(), kept);
        QCOMPARE(w().has_unsaved_changes(), !kept.isEmpty());
        QCOMPARE(f.stored_snippets().size(), 3);
    }

    void deleting_several_selected_snippets()
    {
        f.pick(w().groupList, "Contact");
        f.pick(w().snippetList, "Address");
        f.pick(w().groupList, "Mail");
        w().snippetList->selectAll();
        QVERIFY(!w().btnDeleteSelectedSnippets->isHidden());
        f.prompts->delete_answers = {true};
        w().btnDeleteSelectedSnippets->click();
        QCOMPARE(f.prompts->asked.last(), "Delete the 2 selected snippets? This cannot be undone.");
        QCOMPARE(f.stored_snippets().size(), 1);
        QCOMPARE(f.rows(w().snippetList), QStringList());
    }

    // Delete in the snippet list deletes its selected rows; with none selected it leaves the form,
    // a new snippet being written there too, as it is.
    void delete_in_a_list_without_a_selected_row_keeps_the_form_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("a group without snippets") << "Work";
        QTest::newRow("a group with snippets, none chosen") << "Mail";
    }
    void delete_in_a_list_without_a_selected_row_keeps_the_form()
    {
        QFETCH(QString, group);
        if (group == "Work") {
            f.prompts->text_answers = {group};
            w().btnAddGroup->click();
        }
        QCOMPARE(w().current_group(), group);
        QCOMPARE(w().snippetList->selectedItems(), QList<QListWidgetItem *>());
        w().nameField->setText("Draft");
        w().bodyField->setPlainText("A body typed before saving");

        QTest::keyClick(w().snippetList, Qt::Key_Delete);
        QCOMPARE(w().nameField->text(), "Draft");
        QCOMPARE(f.body_text(), "A body typed before saving");
        QVERIFY(w().has_unsaved_changes());
        QCOMPARE(f.stored_snippets().size(), 3);
    }

    // Delete in the snippet list takes the row shown selected, also when the keyboard or Ctrl+click
    // moved the open snippet to a row left unselected: that snippet stays, in the form too.
    void delete_in_a_list_takes_the_selected_row_not_the_open_one_data()
    {
        QTest::addColumn<QString>("moved_by");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Ctrl+Down, deleted") << "Ctrl+Down" << true;
        QTest::newRow("Ctrl+Down, kept") << "Ctrl+Down" << false;
        QTest::newRow("Ctrl+click twice, deleted") << "Ctrl+click" << true;
    }
    void delete_in_a_list_takes_the_selected_row_not_the_open_one()
    {
        QFETCH(QString, moved_by);
        QFETCH(bool, answer);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        f.pick(w().snippetList, "Signature");
        w().snippetList->setFocus();
        if (moved_by == "Ctrl+Down") {
            QTest::keyClick(w().snippetList, Qt::Key_Down, Qt::ControlModifier);
        } else {
            const QPoint thanks = w().snippetList->visualItemRect(f.row(w().snippetList, "Thanks")).center();
            QTest::mouseClick(w().snippetList->viewport(), Qt::LeftButton, Qt::ControlModifier, thanks);
            QTest::mouseClick(w().snippetList->viewport(), Qt::LeftButton, Qt::ControlModifier, thanks);
        }
        QCoreApplication::processEvents();
        QCOMPARE(selection_text(w().snippetList), "Thanks [Signature]");
        QCOMPARE(w().nameField->text(), "Thanks");
        w().descriptionField->setText("typed, not saved");

        f.prompts->delete_answers = {answer};
        QTest::keyClick(w().snippetList, Qt::Key_Delete);
        QCOMPARE(f.prompts->asked.last(), "Delete the snippet \u201CSignature\u201D? This cannot be undone.");
        QStringList names;
        for (const QJsonValue &snippet : f.stored_snippets())
            names << snippet.toObject()["name"].toString();
        QCOMPARE(names, answer ? QStringList({"Thanks", "Address"}) : QStringList({"Signature", "Thanks", "Address"}));
        QCOMPARE(f.rows(w().snippetList), answer ? QStringList({"Thanks"}) : QStringList({"Signature", "Thanks"}));
        QCOMPARE(w().nameField->text(), "Thanks");
        QCOMPARE(w().descriptionField->text(), "typed, not saved");
        QCOMPARE(w().current_snippet(), answer ? 0 : 1);
        w().save_snippet();
        QCOMPARE(f.stored_snippets()[answer ? 0 : 1].toObject()["description"].toString(), "typed, not saved");
    }

    void the_group_selector_moves_a_snippet()
    {
        f.pick(w().snippetList, "Thanks");
        w().comboGroupBtn->setText("Contact"); // what choosing from its menu does
        QVERIFY(w().has_unsaved_changes());
        w().save_snippet();
        QCOMPARE(f.stored_snippets()[1].toObject()["group"].toString(), "Contact");
        QCOMPARE(w().current_group(), "Contact");
        QCOMPARE(f.rows(w().snippetList), QStringList({"Thanks", "Address"}));
        QCOMPARE(w().snippetList->currentItem()->text(), "Thanks");
    }

    // Leaving a changed snippet asks; Save stores it, Discard drops the change, Cancel stays.
    void unsaved_changes_are_never_lost_silently_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<app::UnsavedChoice>("answer");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("stored");
        for (const QString leave : {"snippet", "group", "close", "new snippet", "new group"}) {
            QTest::addRow("%s, save", qPrintable(leave)) << leave << app::UnsavedChoice::Save << true << "Edited";
            QTest::addRow("%s, discard", qPrintable(leave))
                << leave << app::UnsavedChoice::Discard << true << "Signature";
            QTest::addRow("%s, cancel", qPrintable(leave))
                << leave << app::UnsavedChoice::Cancel << false << "Signature";
        }
    }
    void unsaved_changes_are_never_lost_silently()
    {
        QFETCH(QString, leave);
        QFETCH(app::UnsavedChoice, answer);
        QFETCH(bool, left);
        QFETCH(QString, stored);
        f.pick(w().snippetList, "Signature");
        w().nameField->setText("Edited");
        f.prompts->unsaved_answers = {answer};
        f.prompts->text_answers = {"Another"};
        bool went = false;
        if (leave == "snippet") {
            f.pick(w().snippetList, "Thanks");
            went = w().nameField->text() == "Thanks";
            QCOMPARE(w().snippetList->currentItem()->text(), went ? "Thanks" : "Signature");
        } else if (leave == "group") {
            f.pick(w().groupList, "Contact");
            went = w().current_group() == "Contact";
            QCOMPARE(w().groupList->currentItem()->text(), went ? "Contact" : "Mail");
        } else if (leave == "close") {
            QCloseEvent close;
            QApplication::sendEvent(&w(), &close);
            went = close.isAccepted();
        } else if (leave == "new snippet") {
            w().btnAddSnippet->click();
            went = w().nameField->text() == "Another";
        } else {
            w().btnAddGroup->click();
            went = w().current_group() == "Another";
        }
        QCOMPARE(f.prompts->asked.first(), "unsaved Edited");
        QCOMPARE(went, left);
        QCOMPARE(f.stored_snippets()[0].toObject()["name"].toString(), stored);
        if (!left)
            QCOMPARE(w().nameField->text(), "Edited");
    }

    void a_refused_save_keeps_the_user_on_the_snippet()
    {
        f.pick(w().snippetList, "Signature");
        w().cmdKey2->setText("thanks");
        f.prompts->unsaved_answers = {app::UnsavedChoice::Save};
        f.pick(w().snippetList, "Thanks");
        QCOMPARE(f.prompts->problems.size(), 1);
        QCOMPARE(w().nameField->text(), "Signature");
        QCOMPARE(w().cmdKey2->text(), "thanks");
    }

    void the_listener_counts_a_use()
    {
        w().increment_snippet_usage("+thanks");
        QTRY_COMPARE(f.stored_snippets()[1].toObject()["uses"].toInt(), 1);
        QVERIFY(w().timeSavedLabel->text().endsWith('s'));
    }

    // The listener's next snippet waits until this one has been pasted: a program asking which
    // flavours there are has not pasted; each read of one it holds is a paste's, as a target
    // lagging behind reads it for the Ctrl+V before its own and then for its own.
    void the_listener_hears_when_its_snippet_is_pasted()
    {
        int pasted = 0;
        QVERIFY(w().set_clipboard_rich(
            "<b>Hi</b>", "Hi", [&pasted] { ++pasted; }, [] {}, {}));
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        QVERIFY(clipboard && clipboard->hasHtml() && clipboard->hasText());
        QCOMPARE(pasted, 0);
        QCOMPARE(clipboard->text(), "Hi");
        QCOMPARE(pasted, 1);
        QVERIFY(clipboard->html().contains("Hi"));
        QCOMPARE(pasted, 2);
    }

    // A command typed in the body is replaced by its snippet as in any other program: what the
    // user types on follows the snippet, also in a body that was empty.
    void typing_on_after_a_snippet_expanded_in_the_body_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("html");
        QTest::newRow("empty body") << ""
                                    << "<b>Hi</b>";
        QTest::newRow("empty body, plain text only") << ""
                                                     << "";
        QTest::newRow("blank body") << " "
                                    << "<b>Hi</b>";
        QTest::newRow("body with text") << "Dear Ann, "
                                        << "<b>Hi</b>";
    }
    void typing_on_after_a_snippet_expanded_in_the_body()
    {
        QFETCH(QString, before);
        QFETCH(QString, html);
        w().bodyField->setPlainText(before);
        w().bodyField->moveCursor(QTextCursor::End);
        QVERIFY(w().set_clipboard_rich(
            html, "Hi", [] {}, [] {}, {}));
        w().bodyField->paste();
        w().bodyField->textCursor().insertText(" there");
        QCOMPARE(w().bodyField->toPlainText(), before + "Hi there");
    }

    // The snippet left on the clipboard after its expansion, pasted by hand into an empty body,
    // is pasted as any other text: the caret goes to the top.
    void a_snippet_pasted_again_by_hand_is_an_ordinary_paste()
    {
        QVERIFY(w().set_clipboard_rich(
            "<b>Hi</b>", "Hi", [] {}, [] {}, {}));
        w().bodyField->paste();
        w().bodyField->clear();
        w().bodyField->paste();
        QCOMPARE(w().bodyField->toPlainText(), "Hi");
        QCOMPARE(w().bodyField->textCursor().position(), 0);
    }

    void the_new_size_applies_to_what_is_typed_next()
    {
        f.pick(w().snippetList, "Signature");
        QTextCursor end = w().bodyField->textCursor();
        end.movePosition(QTextCursor::End);
        w().bodyField->setTextCursor(end);
        w()._on_size_selected(16);
        QCOMPARE(w()._sizeBtn->text(), "16");
        w().bodyField->textCursor().insertText(" Jane");
        const glyphrun::SnippetBody body = w()._encode_body_field();
        QCOMPARE(body.size_runs, (QJsonArray{QJsonValue(QJsonArray{12, 17, 16})}));
    }

    void the_theme_is_remembered()
    {
        w().set_dark_theme(true);
        QCOMPARE(resources::load_user_settings()["theme"].toString(), "dark");
        QVERIFY(app::dark_theme_chosen());
        w().set_dark_theme(false);
        QCOMPARE(resources::load_user_settings()["theme"].toString(), "light");
        QVERIFY(!app::dark_theme_chosen());
    }

    // A settings file the user broke by hand is left alone, and the chosen theme still reaches
    // the dialogs opened over the window.
    void a_theme_the_settings_file_cannot_keep_still_reaches_the_dialogs()
    {
        {
            QFile broken(resources::user_settings_file());
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write(R"({"theme": "light",})");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not valid JSON"));
        w().set_dark_theme(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not valid JSON"));
        const std::unique_ptr<dialogs::AppAlert> alert = dialogs::AppAlert::info(&w(), "Title", "Text");
        QCOMPARE(alert->property("theme").toString(), "dark");

        QVERIFY(QFile::remove(resources::user_settings_file()));
        w().set_dark_theme(false);
        QCOMPARE(resources::load_user_settings()["theme"].toString(), "light");
    }

    void the_ai_button_opens_one_panel_that_follows_the_theme()
    {
        QVERIFY(!musedeck::find_ai_panel(&w()));
        w()._tbAI->click();
        musedeck::AIPanelWindow *panel = musedeck::find_ai_panel(&w());
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->property("theme").toString(), "light");
        w().set_dark_theme(true);
        QCOMPARE(panel->property("theme").toString(), "dark");
        panel->close();
        w()._tbAI->click();
        QCOMPARE(musedeck::find_ai_panel(&w()), panel);
        QVERIFY(panel->isVisible());
    }

    // Someone else writes the file while the window is open (by hand, a sync tool).
    void write_outside(const QJsonObject &snippet_added, qsizetype removed)
    {
        QJsonObject content = f.read_file();
        QJsonArray snippets = content["snippets"].toArray();
        snippets.removeAt(removed);
        snippets.append(snippet_added);
        content["snippets"] = snippets;
        QSaveFile file(f.library_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(content).toJson());
        QVERIFY(file.commit());
    }

    void an_outside_change_shows_and_keeps_unsaved_edits()
    {
        f.pick(w().snippetList, "Thanks");
        w().descriptionField->setText("typed but not saved");
        write_outside(snippet_record("Hello", "Mail", "+hi", "Hello!"), 0);
        QTRY_COMPARE(f.rows(w().snippetList), QStringList({"Thanks", "Hello"}));
        QCOMPARE(w().current_snippet(), 0);
        QCOMPARE(w().descriptionField->text(), "typed but not saved");
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(f.stored_snippets().size(), 3);
        QCOMPARE(f.stored_snippets()[0].toObject()["description"].toString(), "typed but not saved");
        QCOMPARE(f.stored_snippets()[2].toObject()["name"].toString(), "Hello");
    }

    // A save that meets an outside change not read yet writes nothing over it: the change is
    // read, the user told, and the form keeps the edit for another save.
    void a_save_never_overwrites_an_outside_change()
    {
        f.pick(w().snippetList, "Thanks");
        w().descriptionField->setText("typed but not saved");
        write_outside(snippet_record("Hello", "Mail", "+hi", "Hello!"), 2);
        w().save_snippet();
        QTRY_COMPARE(f.prompts->problems.size(), 1);
        QVERIFY(f.prompts->problems.first().contains("changed outside Zub Snippets"));
        QCOMPARE(f.stored_snippets()[2].toObject()["name"].toString(), "Hello");
        QCOMPARE(f.stored_snippets()[1].toObject()["description"].toString(), "");
        QCOMPARE(f.rows(w().snippetList), QStringList({"Signature", "Thanks", "Hello"}));
        QCOMPARE(w().descriptionField->text(), "typed but not saved");
        w().save_snippet();
        QCOMPARE(f.prompts->problems.size(), 1);
        QCOMPARE(f.stored_snippets()[1].toObject()["description"].toString(), "typed but not saved");
        QCOMPARE(f.stored_snippets()[2].toObject()["name"].toString(), "Hello");
    }

    // A save meets an outside change not read yet, and the user saved again or typed on meanwhile:
    // the file takes none of it, and the form shows every edit as unsaved, so saving again stores
    // the first edit too.
    void edits_the_file_did_not_take_are_all_saved_again_data()
    {
        QTest::addColumn<bool>("saved_again");
        QTest::newRow("saved twice") << true;
        QTest::newRow("typed on after the save") << false;
    }
    void edits_the_file_did_not_take_are_all_saved_again()
    {
        QFETCH(bool, saved_again);
        f.pick(w().snippetList, "Thanks");
        write_outside(snippet_record("Hello", "Mail", "+hi", "Hello!"), 2);
        w().descriptionField->setText("first edit");
        w().save_snippet();
        w().nameField->setText("Thanks a lot");
        if (saved_again)
            w().save_snippet();
        QTRY_COMPARE(f.prompts->problems.size(), 1);
        QTRY_COMPARE(f.rows(w().snippetList), QStringList({"Signature", "Thanks", "Hello"}));
        QCOMPARE(w().descriptionField->text(), "first edit");
        QVERIFY(w().has_unsaved_changes());
        w().save_snippet();
        QCOMPARE(f.prompts->problems.size(), 1);
        const QJsonObject thanks = f.stored_snippets()[1].toObject();
        QCOMPARE(thanks["description"].toString(), "first edit");
        QCOMPARE(thanks["name"].toString(), "Thanks a lot");
        QCOMPARE(f.stored_snippets()[2].toObject()["name"].toString(), "Hello");
    }

    // Someone else removes or rewrites the library file, and the user closes the window with an
    // edit of Signature, answering Save: the window stays and says why the edit is not saved.
    void a_close_whose_save_the_file_refuses_stays_data()
    {
        QTest::addColumn<bool>("removed"); // else written anew with one snippet more
        QTest::newRow("file removed") << true;
        QTest::newRow("file changed") << false;
    }
    void a_close_whose_save_the_file_refuses_stays()
    {
        QFETCH(bool, removed);
        f.pick(w().snippetList, "Signature");
        w().nameField->setText("Edited");
        if (removed)
            QVERIFY(QFile::remove(f.library_path()));
        else
            write_outside(snippet_record("Hello", "Mail", "+hi", "Hello!"), 2);
        f.prompts->unsaved_answers = {app::UnsavedChoice::Save, app::UnsavedChoice::Save};
        QCloseEvent close;
        QApplication::sendEvent(&w(), &close);
        QVERIFY(!close.isAccepted());
        QTRY_COMPARE(f.prompts->problems.size(), 1);
        QVERIFY2(f.prompts->problems.first().contains(removed ? "Cannot open" : "changed outside"),
                 qPrintable(f.prompts->problems.first()));
        QCOMPARE(w().nameField->text(), "Edited");
        // Closing again: a file that is gone is not made anew, and the window goes without the
        // edit; a file read again takes the edit on top of the other change.
        QCloseEvent again;
        QApplication::sendEvent(&w(), &again);
        QVERIFY(again.isAccepted());
        // Nothing more is told once the window has gone: a message then would stand alone on the
        // screen and, once dismissed, leave the program running without a window.
        QCoreApplication::processEvents();
        QCOMPARE(f.prompts->problems.size(), 1);
        if (removed) {
            QVERIFY(!QFile::exists(f.library_path()));
        } else {
            QCOMPARE(f.stored_snippets()[0].toObject()["name"].toString(), "Edited");
            QCOMPARE(f.stored_snippets()[2].toObject()["name"].toString(), "Hello");
        }
    }

    // A save meets a library file someone else removed, and the user is told; the file then
    // comes back: the form still holds the edit, unsaved, for the user to save again.
    void an_edit_the_file_could_not_take_stays_in_the_form()
    {
        const QByteArray original = [this] {
            QFile file(f.library_path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        f.pick(w().snippetList, "Signature");
        QVERIFY(QFile::remove(f.library_path()));
        w().nameField->setText("Edited");
        w().save_snippet();
        QTRY_COMPARE(f.prompts->problems.size(), 1);
        QVERIFY2(f.prompts->problems.first().contains("Cannot open"), qPrintable(f.prompts->problems.first()));

        QSignalSpy read_again(f.library.get(), &app::SnippetLibrary::snippets_changed);
        f.write_file(original);
        QTRY_VERIFY_WITH_TIMEOUT(read_again.count() > 0, 10000);
        QTRY_COMPARE(f.prompts->problems.size(), 2);
        QCOMPARE(w().nameField->text(), "Edited");
        QVERIFY(w().has_unsaved_changes());
        w().save_snippet();
        QCOMPARE(f.prompts->problems.size(), 2);
        QCOMPARE(f.stored_snippets()[0].toObject()["name"].toString(), "Edited");
    }

    // Replaces one field of a stored snippet, as someone else writing the file would, and waits
    // until the program has read the file again.
    void change_outside(qsizetype index, const QString &key, const QString &value)
    {
        f.rewrite_outside(with_field(index, key, value));
    }

    // The shown snippet is Signature; someone else changes a body while the window is open.
    void a_save_keeps_the_outside_change_of_a_body_data()
    {
        QTest::addColumn<qsizetype>("changed");  // the record changed outside
        QTest::addColumn<bool>("edited_before"); // the name was edited before the file changed
        QTest::addColumn<bool>("told");          // the first save says the snippet changed
        QTest::newRow("another snippet changed outside") << qsizetype(1) << true << false;
        QTest::newRow("the shown snippet changed, with an unsaved edit") << qsizetype(0) << true << true;
        QTest::newRow("the shown snippet changed, then edited") << qsizetype(0) << false << false;
    }
    void a_save_keeps_the_outside_change_of_a_body()
    {
        QFETCH(qsizetype, changed);
        QFETCH(bool, edited_before);
        QFETCH(bool, told);
        f.pick(w().snippetList, "Signature");
        if (edited_before)
            w().nameField->setText("Sign-off");
        change_outside(changed, "encoded_text", "Changed outside, and longer");
        if (!edited_before) {
            QCOMPARE(f.body_text(), "Changed outside, and longer"); // the form follows the file
            QVERIFY(!w().has_unsaved_changes());
            w().nameField->setText("Sign-off");
        }
        QCOMPARE(w().nameField->text(), "Sign-off");

        w().save_snippet();
        if (told) {
            QCOMPARE(f.prompts->problems.size(), 1);
            QVERIFY2(f.prompts->problems.first().contains("changed outside Zub Snippets"),
                     qPrintable(f.prompts->problems.first()));
            QCOMPARE(f.stored_snippets()[0].toObject()["name"].toString(), "Signature");
            QCOMPARE(w().nameField->text(), "Sign-off"); // the edit stays in the form
            QVERIFY(w().has_unsaved_changes());
            w().save_snippet();
        }
        QCOMPARE(f.prompts->problems.size(), told ? 1 : 0);
        const QJsonArray stored = f.stored_snippets();
        QCOMPARE(stored[0].toObject()["name"].toString(), "Sign-off");
        QCOMPARE(stored[changed].toObject()["encoded_text"].toString(), "Changed outside, and longer");
        if (changed != 0)
            QCOMPARE(stored[0].toObject()["encoded_text"].toString(), "Best regards");
        QVERIFY(!w().has_unsaved_changes());
    }

    // Someone else changes the Address snippet while the form shows the later of two snippets
    // named Hello, with no command: the form stays on it, and a save goes into it.
    void an_outside_change_keeps_the_open_namesake_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unedited") << false;
        QTest::newRow("with an unsaved edit") << true;
    }
    void an_outside_change_keeps_the_open_namesake()
    {
        QFETCH(bool, edited);
        f.open({{"snippets",
                 QJsonArray{snippet_record("Hello", "Mail", "", "First hello"),
                            snippet_record("Hello", "Mail", "", "Second hello"),
                            snippet_record("Address", "Contact", "+addr", "Zub Street 1")}}});
        w().snippetList->setCurrentRow(1);
        QCOMPARE(w().current_snippet(), 1);
        if (edited)
            w().descriptionField->setText("typed but not saved");
        change_outside(2, "encoded_text", "Zub Street 2");
        QCOMPARE(w().current_snippet(), 1);
        QCOMPARE(w().snippetList->currentRow(), 1);
        QCOMPARE(f.body_text(), "Second hello");
        QCOMPARE(w().has_unsaved_changes(), edited);
        if (!edited)
            w().descriptionField->setText("typed after the change");
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        const QJsonArray stored = f.stored_snippets();
        QCOMPARE(stored[0].toObject()["description"].toString(), "");
        QCOMPARE(stored[0].toObject()["encoded_text"].toString(), "First hello");
        QCOMPARE(stored[1].toObject()["description"].toString(),
                 edited ? "typed but not saved" : "typed after the change");
        QCOMPARE(stored[2].toObject()["encoded_text"].toString(), "Zub Street 2");
    }

    // Someone else deletes the open snippet, the first of two named Sig, while the form holds an
    // edit of it: the other Sig is another snippet, and the edit is saved as the snippet it was,
    // never over the other's fields. When only the open snippet's command changed outside, the
    // edit goes into it.
    void a_namesake_never_takes_the_place_of_a_snippet_deleted_outside_data()
    {
        QTest::addColumn<OutsideChange>("change");
        QTest::addColumn<QJsonArray>("stored"); // the commands and bodies after the save
        const auto kept = [](const char *command, const char *body) { return QJsonArray{command, body}; };
        QTest::newRow("deleted") << OutsideChange([](QJsonArray &snippets) {
            snippets.removeAt(0);
        }) << QJsonArray{kept("+sigb", "Cheers, B"), kept("+thx", "Thank you!"), kept("+siga", "Edited A")};
        QTest::newRow("its command changed")
            << with_field(0, "command", "+sigx")
            << QJsonArray{kept("+sigx", "Edited A"), kept("+sigb", "Cheers, B"), kept("+thx", "Thank you!")};
    }
    void a_namesake_never_takes_the_place_of_a_snippet_deleted_outside()
    {
        QFETCH(OutsideChange, change);
        QFETCH(QJsonArray, stored);
        f.open(namesakes_library());
        w().snippetList->setCurrentRow(0);
        w().bodyField->setPlainText("Edited A");
        f.rewrite_outside(change);
        QCOMPARE(f.body_text(), "Edited A");
        w().save_snippet();
        w().save_snippet(); // a change outside is told at the first
        QJsonArray saved;
        for (const QJsonValue &snippet : f.stored_snippets())
            saved.append(QJsonArray{snippet["command"], snippet["encoded_text"]});
        QCOMPARE(saved, stored);
    }

    // Someone else puts a snippet first in the file while the question about the unsaved edit of
    // Signature is open: the snippet clicked, Thanks, is the one opened whatever the answer.
    void the_snippet_clicked_opens_after_an_outside_change_data()
    {
        QTest::addColumn<app::UnsavedChoice>("answer");
        QTest::addColumn<QString>("signature"); // Signature's name in the file afterwards
        QTest::newRow("save") << app::UnsavedChoice::Save << "Edited";
        QTest::newRow("discard") << app::UnsavedChoice::Discard << "Signature";
    }
    void the_snippet_clicked_opens_after_an_outside_change()
    {
        QFETCH(app::UnsavedChoice, answer);
        QFETCH(QString, signature);
        f.pick(w().snippetList, "Signature");
        w().nameField->setText("Edited");
        f.prompts->unsaved_answers = {answer};
        f.prompts->while_asking = [this] {
            f.rewrite_outside(
                [](QJsonArray &snippets) { snippets.prepend(snippet_record("Hello", "Mail", "+hi", "Hello!")); });
        };
        f.pick(w().snippetList, "Thanks");
        QCOMPARE(w().nameField->text(), "Thanks");
        QCOMPARE(w().current_snippet(), 2);
        QCOMPARE(w().snippetList->currentItem()->text(), "Thanks");
        QVERIFY(!w().has_unsaved_changes());
        QCOMPARE(f.prompts->problems, QStringList());
        const QJsonArray stored = f.stored_snippets();
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored[0].toObject()["name"].toString(), "Hello");
        QCOMPARE(stored[1].toObject()["name"].toString(), signature);
    }

    // Someone else puts a snippet first in the file while the question about deleting the
    // selected Signature and Thanks is open: those two are deleted, and the new one stays.
    void the_snippets_selected_are_deleted_after_an_outside_change()
    {
        f.pick(w().snippetList, "Signature");
        f.row(w().snippetList, "Thanks")->setSelected(true);
        f.prompts->delete_answers = {true};
        f.prompts->while_asking = [this] {
            f.rewrite_outside(
                [](QJsonArray &snippets) { snippets.prepend(snippet_record("Hello", "Mail", "+hi", "Hello!")); });
        };
        w().btnDeleteSelectedSnippets->click();
        QCOMPARE(f.prompts->asked.size(), 1);
        QStringList stored;
        for (const QJsonValue &snippet : f.stored_snippets())
            stored << snippet.toObject()["name"].toString();
        QCOMPARE(stored, QStringList({"Hello", "Address"}));
        QCOMPARE(f.rows(w().snippetList), QStringList({"Hello"}));
    }

    // Someone else deletes the first of two snippets named Sig while the question about deleting
    // it is open: the other Sig, which the user did not choose, stays, whichever button asked.
    void a_namesake_is_never_deleted_in_place_of_a_snippet_gone_meanwhile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("the form's Delete") << "btnDelete";
        QTest::newRow("delete the selected rows") << "btnDeleteSelectedSnippets";
    }
    void a_namesake_is_never_deleted_in_place_of_a_snippet_gone_meanwhile()
    {
        QFETCH(QString, button);
        f.open(namesakes_library());
        w().snippetList->setCurrentRow(0);
        f.prompts->delete_answers = {true};
        f.prompts->while_asking = [this] { f.rewrite_outside([](QJsonArray &snippets) { snippets.removeAt(0); }); };
        w().findChild<QPushButton *>(button)->click();
        QCOMPARE(f.prompts->asked.size(), 1);
        QStringList stored;
        for (const QJsonValue &snippet : f.stored_snippets())
            stored << snippet.toObject()["command"].toString();
        QCOMPARE(stored, QStringList({"+sigb", "+thx"}));
    }

    // Someone else deletes the open snippet while the question about deleting it is open: the
    // form empties, and the rows left still open their snippets.
    void the_open_snippet_deleted_meanwhile()
    {
        f.pick(w().snippetList, "Signature");
        f.prompts->delete_answers = {true};
        f.prompts->while_asking = [this] { f.rewrite_outside([](QJsonArray &snippets) { snippets.removeAt(0); }); };
        w().btnDelete->click();
        QCOMPARE(w().current_snippet(), -1);
        QCOMPARE(w().nameField->text(), QString());
        QCOMPARE(f.rows(w().snippetList), QStringList({"Thanks"}));
        f.pick(w().snippetList, "Thanks");
        QCOMPARE(w().nameField->text(), "Thanks");
        QCOMPARE(w().current_snippet(), 0);
        QCOMPARE(f.stored_snippets().size(), 2);
    }

    // Someone else deletes the group of a new snippet's form: the form goes to the group shown
    // instead, where a save puts the snippet; an empty form is no unsaved change, and a form the
    // user wrote in keeps what was typed.
    void a_new_form_follows_its_group_deleted_outside_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty form") << "";
        QTest::newRow("a name typed") << "Greeting";
    }
    void a_new_form_follows_its_group_deleted_outside()
    {
        QFETCH(QString, typed);
        QCOMPARE(w().current_snippet(), -1);
        QCOMPARE(w().current_group(), "Mail");
        w().nameField->setText(typed);
        f.rewrite_outside([](QJsonArray &snippets) { snippets = QJsonArray{snippets[2]}; });
        QCOMPARE(w().current_group(), "Contact");
        QCOMPARE(w().comboGroupBtn->text(), "Contact");
        QCOMPARE(w().nameField->text(), typed);
        QCOMPARE(w().has_unsaved_changes(), !typed.isEmpty());
        if (typed.isEmpty())
            return;
        w().save_snippet();
        QCOMPARE(f.stored_snippets()[1].toObject()["name"].toString(), typed);
        QCOMPARE(f.stored_snippets()[1].toObject()["group"].toString(), "Contact");
    }

    // The group of the edited snippet is renamed by someone else, or here just after someone else
    // changed the file, so that the rename is not saved: the lists and the form's group box show
    // the snippet's group as stored, and the edit is saved there, not in the first group.
    void an_edit_stays_in_its_group_renamed_meanwhile_data()
    {
        QTest::addColumn<bool>("renamed_outside");
        QTest::addColumn<QString>("group");
        QTest::newRow("renamed by someone else") << true << "Friends";
        QTest::newRow("renamed here, not saved") << false << "Contact";
    }
    void an_edit_stays_in_its_group_renamed_meanwhile()
    {
        QFETCH(bool, renamed_outside);
        QFETCH(QString, group);
        f.pick(w().groupList, "Contact");
        f.pick(w().snippetList, "Address");
        w().descriptionField->setText("typed but not saved");
        if (renamed_outside) {
            change_outside(2, "group", "Friends");
        } else {
            write_outside(snippet_record("Hello", "Mail", "+hi", "Hello!"), 0);
            f.prompts->text_answers = {"People"};
            w().groupList->itemDoubleClicked(f.row(w().groupList, "Contact"));
            QTRY_COMPARE(f.prompts->problems.size(), 1);
        }
        QTRY_COMPARE(f.rows(w().groupList), QStringList({"Mail", group}));
        QCOMPARE(w().current_group(), group);
        QCOMPARE(w().comboGroupBtn->text(), group);
        QCOMPARE(w().descriptionField->text(), "typed but not saved");
        w().save_snippet();
        if (renamed_outside) // the first save says that the snippet changed outside
            w().save_snippet();
        QJsonObject address;
        for (const QJsonValue snippet : f.stored_snippets()) {
            if (snippet["name"] == "Address")
                address = snippet.toObject();
        }
        QCOMPARE(address["group"].toString(), group);
        QCOMPARE(address["description"].toString(), "typed but not saved");
    }

    // The group of the edited snippet is renamed, then someone else changes another snippet:
    // the open snippet did not change outside, so the save is taken at once.
    void a_renamed_group_is_no_outside_change()
    {
        f.pick(w().snippetList, "Thanks");
        w().descriptionField->setText("typed but not saved");
        f.prompts->text_answers = {"Letters"};
        w().groupList->itemDoubleClicked(f.row(w().groupList, "Mail"));
        change_outside(2, "encoded_text", "Zub Street 2");
        QCOMPARE(w().current_snippet(), 1);
        QVERIFY(w().has_unsaved_changes());
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());
        const QJsonObject thanks = f.stored_snippets()[1].toObject();
        QCOMPARE(thanks["description"].toString(), "typed but not saved");
        QCOMPARE(thanks["group"].toString(), "Letters");
    }

    // The list taking the focus back (the window activated again, after a question too, or a popup
    // closed) opens no row: a new snippet being written stays, and no question comes unasked.
    void a_list_taking_the_focus_opens_no_row_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("cancelled_first");
        QTest::newRow("window activated, new snippet written") << Qt::ActiveWindowFocusReason << true << false;
        QTest::newRow("window back after Cancel") << Qt::ActiveWindowFocusReason << true << true;
        QTest::newRow("popup closed, new snippet written") << Qt::PopupFocusReason << true << false;
        QTest::newRow("window activated, empty form") << Qt::ActiveWindowFocusReason << false << false;
    }

    void a_list_taking_the_focus_opens_no_row()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, draft);
        QFETCH(bool, cancelled_first);
        const QString body = draft ? QStringLiteral("A new snippet") : QString();
        w().bodyField->setPlainText(body);
        if (cancelled_first) {
            f.pick(w().snippetList, "Thanks");
            QCOMPARE(f.prompts->asked, QStringList{"unsaved New snippet"});
        }
        const QStringList asked = f.prompts->asked;
        QFocusEvent focus(QEvent::FocusIn, reason);
        QApplication::sendEvent(w().snippetList, &focus);
        QCOMPARE(f.prompts->asked, asked);
        QCOMPARE(w().current_snippet(), -1);
        QVERIFY(!w().snippetList->currentItem());
        QCOMPARE(f.body_text(), body);
    }

    // The user edits Signature, moves to another row and answers Cancel: both lists show the
    // selection they had, and a delete acts on it.
    void cancel_puts_the_selection_back_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("target"); // the row clicked, or empty for the Down key
        QTest::newRow("group, clicked") << "groups"
                                        << "Contact";
        QTest::newRow("group, Down key") << "groups"
                                         << "";
        QTest::newRow("snippet, clicked") << "snippets"
                                          << "Thanks";
        QTest::newRow("snippet, Down key") << "snippets"
                                           << "";
    }
    void cancel_puts_the_selection_back()
    {
        QFETCH(QString, list);
        QFETCH(QString, target);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        f.pick(w().snippetList, "Signature");
        if (list == "groups") // a second selected row, not the current one
            f.row(w().snippetList, "Thanks")->setSelected(true);
        QCoreApplication::processEvents();
        w().nameField->setText("Edited");
        const QString groups_before = selection_text(w().groupList);
        const QString snippets_before = selection_text(w().snippetList);

        f.prompts->unsaved_answers = {app::UnsavedChoice::Cancel};
        QListWidget *moved = list == "groups" ? w().groupList : w().snippetList;
        moved->setFocus();
        if (target.isEmpty()) {
            QTest::keyClick(moved, Qt::Key_Down);
        } else {
            const QRect place = moved->visualItemRect(f.row(moved, target));
            QTest::mouseClick(moved->viewport(), Qt::LeftButton, {}, place.center());
        }
        QCOMPARE(f.prompts->asked, QStringList({"unsaved Edited"}));
        QTRY_COMPARE(selection_text(w().groupList), groups_before);
        QTRY_COMPARE(selection_text(w().snippetList), snippets_before);
        QCOMPARE(w().current_group(), "Mail");
        QCOMPARE(w().nameField->text(), "Edited");

        f.prompts->delete_answers = {false};
        if (list == "groups") {
            w().btnDeleteSelectedGroups->click();
            QVERIFY2(f.prompts->asked.last().startsWith("Delete the group \u201CMail\u201D"),
                     qPrintable(f.prompts->asked.last()));
        } else {
            QTest::keyClick(w().snippetList, Qt::Key_Delete);
            QCOMPARE(f.prompts->asked.last(), "Delete the snippet \u201CSignature\u201D? This cannot be undone.");
        }
    }

    // After a deletion the form shows what is selected, or is empty: moving on asks nothing.
    void a_deletion_leaves_no_phantom_form_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("shown_group");
        QTest::newRow("an added group, still empty") << "new group"
                                                     << "Mail";
        QTest::newRow("the group of the open snippet") << "group"
                                                       << "Contact";
        QTest::newRow("the open snippet") << "snippet"
                                          << "Mail";
    }
    void a_deletion_leaves_no_phantom_form()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, shown_group);
        f.prompts->delete_answers = {true};
        f.prompts->text_answers = {"Work"};
        w().btnAddGroup->click();
        QCOMPARE(w().current_group(), "Work");
        if (deleted != "new group") {
            f.pick(w().groupList, "Mail");
            f.pick(w().snippetList, "Thanks");
        }
        if (deleted == "snippet") {
            w().btnDelete->click();
        } else {
            w().groupList->clearSelection();
            f.row(w().groupList, w().current_group())->setSelected(true);
            w().btnDeleteSelectedGroups->click();
        }
        QCOMPARE(w().current_group(), shown_group);
        QCOMPARE(w().current_snippet(), -1);
        QCOMPARE(w().nameField->text(), QString());
        QCOMPARE(w().comboGroupBtn->text(), shown_group);
        QVERIFY(!w().has_unsaved_changes());

        const QStringList others = f.rows(w().groupList).filter(QRegularExpression("^(?!" + shown_group + "$)"));
        QVERIFY(!others.isEmpty());
        f.pick(w().groupList, others.first());
        QVERIFY2(!f.prompts->asked.join('\n').contains("unsaved"), qPrintable(f.prompts->asked.join('\n')));
        QCOMPARE(w().comboGroupBtn->text(), w().current_group());
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
