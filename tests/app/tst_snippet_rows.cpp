// The snippet list after a single snippet changed (saved, renamed, given another command, added,
// deleted, moved away): only that snippet's row changes, so every other row stays the same
// object, and the selection and the scroll position stay where the user left them; each row
// still opens its own snippet.

#include "host_window_fixture.h"
#include "short_rows.h"
#include "shown_names.h"
#include "shown_tip.h"
#include "snippet_rows.h"

#include <commonwidgets/drawn_start.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>

Q_DECLARE_METATYPE(app::UnsavedChoice)

namespace {

constexpr int MAIL_SNIPPETS = 60;

// Mail: Note 00 (+r00) to Note 04, then Reply 05 (+r05) to Reply 59, more than the list shows
// at once; Contact: Address.
QJsonObject long_library()
{
    QJsonArray snippets;
    for (int i = 0; i < MAIL_SNIPPETS; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString name = (i < 5 ? "Note " : "Reply ") + number;
        snippets.append(snippet_record(name, "Mail", "+r" + number, "Reply text " + number));
    }
    snippets.append(snippet_record("Address", "Contact", "+addr", "Zub Street 1"));
    return {{"snippets", snippets}};
}

using Items = QList<const QListWidgetItem *>;

Items items_of(const QListWidget *list)
{
    Items items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i));
    return items;
}

QStringList selected_texts(const QListWidget *list)
{
    QStringList texts;
    for (const QListWidgetItem *item : list->selectedItems())
        texts << item->text();
    texts.sort();
    return texts;
}

} // namespace

class TestSnippetRows : public QObject {
    Q_OBJECT

    HostWindowFixture f;

    app::HostWindow &w() { return *f.window; }
    QListWidget *list() { return w().snippetList; }

    // Every row shows, and opens, the snippet it stands for.
    void verify_rows_follow_records()
    {
        const app::SnippetRecords &records = f.library->records();
        for (int i = 0; i < list()->count(); ++i) {
            const QListWidgetItem *item = list()->item(i);
            const qsizetype record = app::row_record(item);
            QVERIFY2(record >= 0 && record < records.size(), qPrintable(item->text()));
            QCOMPARE(records[record].value("name").toString(), item->text());
            QCOMPARE(shown_tip(item->toolTip()), records[record].value("command").toString());
        }
    }

    // The window shown, Reply 30 open with Reply 32 also selected, and the list scrolled away
    // from the top.
    void open_scrolled()
    {
        f.open(long_library());
        w().resize(900, 500);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        f.pick(list(), "Reply 30");
        f.row(list(), "Reply 32")->setSelected(true);
        QScrollBar *scroll = list()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 10);
        scroll->setValue(scroll->maximum() / 2);
    }

private slots:
    // A row's tip shows its command as written, also one that looks like markup.
    void a_rows_tip_shows_its_command_as_written()
    {
        const QString command = QStringLiteral("+<b>x</b>");
        f.open({{"snippets", QJsonArray{snippet_record("Bold", "Mail", command, "Text")}}});
        f.pick(w().groupList, "Mail");
        QCOMPARE(list()->count(), 1);
        QCOMPARE(shown_tip(list()->item(0)->toolTip()), command);
        verify_rows_follow_records();
    }

    // A name or group a file holds at a megabyte is drawn from its start, not laid out whole at
    // every repaint; the row still holds it whole.
    void a_huge_name_is_drawn_from_its_start()
    {
        const QString name(1 << 20, u'N');
        const QString group(1 << 20, u'G');
        f.open({{"snippets",
                 QJsonArray{snippet_record(name, group, "+n", "Text"), snippet_record("Other", group, "+o", "Text")}}});
        QCOMPARE(f.rows(w().groupList), QStringList{group});
        QCOMPARE(f.rows(list()).first(), name);
        for (QListWidget *rows : {w().groupList, list()}) {
            const auto *delegate = qobject_cast<QStyledItemDelegate *>(rows->itemDelegate());
            QVERIFY(delegate);
            for (int row = 0; row < rows->count(); ++row) {
                const QString text = rows->item(row)->text();
                QCOMPARE(delegate->displayText(text, QLocale()), text.left(commonwidgets::DRAWN_CHARACTERS));
            }
        }
        QCOMPARE(list()->item(1)->text(), "Other");
    }

    // A snippet stored without a name, or with one that draws nothing, shows a stand-in the
    // user can see and pick, and one with line breaks shows them as spaces on its one line; the
    // row's text stays as stored.
    void a_name_shows_on_one_readable_line_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << app::BLANK_NAME;
        QTest::newRow("spaces and a tab") << u"  \t "_qs << app::BLANK_NAME;
        QTest::newRow("a line break") << u"\n"_qs << app::BLANK_NAME;
        QTest::newRow("zero-width marks") << u"\u200b\u200d\u202e\ufeff"_qs << app::BLANK_NAME;
        QTest::newRow("a zero-width mark in a name") << u"A\u200bB"_qs << u"A\u200bB"_qs;
        QTest::newRow("one dot") << u"."_qs << u"."_qs;
        QTest::newRow("line breaks and a tab") << u"line\nbreak\r\nand\ttab"_qs << u"line break and tab"_qs;
    }
    void a_name_shows_on_one_readable_line()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        f.open(
            {{"snippets",
              QJsonArray{snippet_record(name, "Mail", "+n", "Text"), snippet_record("Other", "Mail", "+o", "Text")}}});
        QCOMPARE(list()->count(), 2);
        QCOMPARE(list()->item(0)->text(), name);
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(list()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(list()->item(0)->data(Qt::DisplayRole), QLocale()), shown);
        list()->setCurrentRow(0);
        QCOMPARE(w().current_snippet(), 0);
    }

    void cleanup()
    {
        f.window.reset();
        f.library.reset();
    }

    // A save of the open snippet changes its row alone.
    void a_save_changes_only_its_row_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown"); // the row's text after the save
        QTest::newRow("renamed") << "name"
                                 << "Answer 30"
                                 << "Answer 30";
        QTest::newRow("another command") << "command"
                                         << "answer"
                                         << "Reply 30";
        QTest::newRow("another description") << "description"
                                             << "the usual answer"
                                             << "Reply 30";
        QTest::newRow("renamed out of the filter") << "name filtered"
                                                   << "Answer 30"
                                                   << "Answer 30";
    }
    void a_save_changes_only_its_row()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        open_scrolled();
        if (field.endsWith("filtered")) // the open snippet stays in view while it is open
            w().filterBar->setText("Reply 3");
        const int row = list()->currentRow();
        Items others = items_of(list());
        others.removeAt(row);
        const QStringList selected = selected_texts(list());
        const int scrolled = list()->verticalScrollBar()->value();

        if (field.startsWith("name"))
            w().nameField->setText(value);
        else if (field == "command")
            w().cmdKey2->setText(value);
        else
            w().descriptionField->setText(value);
        w().save_snippet();
        QCOMPARE(f.prompts->problems, QStringList());

        QCOMPARE(list()->currentRow(), row);
        QCOMPARE(list()->currentItem()->text(), shown);
        Items after = items_of(list());
        after.removeAt(row);
        QVERIFY(after == others);
        QCOMPARE(selected_texts(list()), QStringList(selected).replaceInStrings("Reply 30", shown));
        QCOMPARE(list()->verticalScrollBar()->value(), scrolled);
        verify_rows_follow_records();
        QCOMPARE(f.stored_snippets()[30].toObject()["name"].toString(), shown);
    }

    // A keystroke in the filter takes out the rows that stop matching and puts in those that
    // start to; the rows that stay are the same, selected as they were. When most rows change the
    // list is filled anew, and the open snippet stays in view whatever the filter.
    void a_filter_keystroke_keeps_the_rows_that_still_match_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("kept"); // the rows shown before and after are the same items
        QTest::newRow("a few rows stop matching") << ""
                                                  << "Reply" << 55 << true;
        QTest::newRow("a few rows match again") << "Reply"
                                                << "" << 60 << true;
        QTest::newRow("the same rows match") << "Reply"
                                             << "Reply " << 55 << true;
        QTest::newRow("most rows stop matching, but the open one") << ""
                                                                   << "Note" << 6 << false;
    }
    void a_filter_keystroke_keeps_the_rows_that_still_match()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, shown);
        QFETCH(bool, kept);
        open_scrolled();
        w().filterBar->setText(before);
        QHash<QString, const QListWidgetItem *> items_before;
        for (const QListWidgetItem *item : items_of(list()))
            items_before.insert(item->text(), item);
        const QStringList selected = selected_texts(list());

        w().filterBar->setText(after);
        QCOMPARE(list()->count(), shown);
        QCOMPARE(list()->currentItem()->text(), "Reply 30");
        QCOMPARE(w().nameField->text(), "Reply 30");
        QCOMPARE(f.prompts->asked, QStringList());
        verify_rows_follow_records();
        if (!kept)
            return;
        for (const QListWidgetItem *item : items_of(list())) {
            if (items_before.contains(item->text()))
                QVERIFY2(items_before.value(item->text()) == item, qPrintable(item->text()));
        }
        QCOMPARE(selected_texts(list()), selected);
    }

    // The filter looks at the snippets as they are now, after edits made while it was in use.
    void the_filter_sees_the_latest_records_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a snippet renamed") << "rename"
                                           << "Answer" << QStringList({"Answer 30", "Reply 31"});
        QTest::newRow("a snippet deleted") << "delete"
                                           << "Reply 3"
                                           << QStringList({"Reply 31", "Reply 32", "Reply 33", "Reply 34", "Reply 35",
                                                           "Reply 36", "Reply 37", "Reply 38", "Reply 39"});
        QTest::newRow("a snippet renamed outside") << "outside"
                                                   << "Outside" << QStringList({"Outside 31", "Reply 32"});
    }
    void the_filter_sees_the_latest_records()
    {
        QFETCH(QString, change);
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        open_scrolled();
        w().filterBar->setText("Reply");
        if (change == "rename") {
            w().nameField->setText("Answer 30");
            w().save_snippet();
            f.pick(list(), "Reply 31");
        } else if (change == "delete") {
            list()->clearSelection();
            f.row(list(), "Reply 30")->setSelected(true);
            f.prompts->delete_answers = {true};
            list()->setFocus();
            QTest::keyClick(list(), Qt::Key_Delete);
        } else {
            f.pick(list(), "Reply 32");
            QSignalSpy read_again(f.library.get(), &app::SnippetLibrary::snippets_changed);
            QJsonObject content = f.read_file();
            QJsonArray snippets = content["snippets"].toArray();
            QJsonObject renamed = snippets[31].toObject();
            renamed["name"] = "Outside 31";
            snippets[31] = renamed;
            content["snippets"] = snippets;
            f.write_file(QJsonDocument(content).toJson());
            QTRY_VERIFY_WITH_TIMEOUT(read_again.count() > 0, 10000);
        }
        QCOMPARE(f.prompts->problems, QStringList());
        w().filterBar->setText(filter);
        QCOMPARE(f.rows(list()), shown);
        verify_rows_follow_records();
    }

    // A saved snippet that no longer belongs in the list: on the way to another row the user
    // answers Save, and the list stays where the user went, without the snippet's row.
    void a_save_on_the_way_removes_a_row_that_left_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("moved to another group") << "group";
        QTest::newRow("renamed out of the filter") << "name";
    }
    void a_save_on_the_way_removes_a_row_that_left()
    {
        QFETCH(QString, change);
        open_scrolled();
        w().filterBar->setText("Reply");
        f.pick(list(), "Reply 30");
        Items others = items_of(list());
        others.removeAt(list()->currentRow());
        if (change == "group")
            w().comboGroupBtn->setText("Contact");
        else
            w().nameField->setText("Answer 30");
        f.prompts->unsaved_answers = {app::UnsavedChoice::Save};
        f.pick(list(), "Reply 31");

        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(w().current_group(), "Mail");
        QCOMPARE(w().nameField->text(), "Reply 31");
        QCOMPARE(list()->currentItem()->text(), "Reply 31");
        QVERIFY(items_of(list()) == others);
        verify_rows_follow_records();
        const QJsonObject stored = f.stored_snippets()[30].toObject();
        QCOMPARE(change == "group" ? stored["group"].toString() : stored["name"].toString(),
                 change == "group" ? "Contact" : "Answer 30");
    }

    // Delete in the list takes the rows of the deleted snippets out; the rows after them open
    // their own snippets, which moved up in the library.
    void a_deletion_removes_only_its_rows_data()
    {
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("the open snippet") << QStringList({"Reply 30"});
        QTest::newRow("several selected") << QStringList({"Reply 30", "Reply 32"});
        // Neighbouring rows go together.
        QTest::newRow("a run of neighbours") << QStringList({"Reply 29", "Reply 30", "Reply 31", "Reply 32"});
        QTest::newRow("runs and single rows, the first and the last")
            << QStringList({"Note 00", "Note 01", "Reply 30", "Reply 32", "Reply 33", "Reply 59"});
    }
    void a_deletion_removes_only_its_rows()
    {
        QFETCH(QStringList, deleted);
        open_scrolled();
        // The open snippet stays current; the rows deleted are the ones selected.
        list()->clearSelection();
        for (const QString &name : deleted)
            f.row(list(), name)->setSelected(true);
        Items others;
        for (const QListWidgetItem *item : items_of(list())) {
            if (!deleted.contains(item->text()))
                others.append(item);
        }
        const int scrolled = list()->verticalScrollBar()->value();
        f.prompts->delete_answers = {true};
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Delete);

        QCOMPARE(f.stored_snippets().size(), MAIL_SNIPPETS + 1 - deleted.size());
        QVERIFY(items_of(list()) == others);
        QCOMPARE(list()->verticalScrollBar()->value(), scrolled);
        QCOMPARE(selected_texts(list()), QStringList());
        QCOMPARE(w().current_snippet(), -1);
        verify_rows_follow_records();
        f.pick(list(), "Reply 45");
        QCOMPARE(w().nameField->text(), "Reply 45");
        QCOMPARE(f.body_text(), "Reply text 45");
    }

    // Many rows selected (runs of neighbours, single rows, every row) and the open snippet
    // edited: choosing another row and answering Cancel puts every selected row back.
    void cancel_puts_many_selected_rows_back_data()
    {
        QTest::addColumn<QStringList>("runs"); // first and last row of each run
        QTest::newRow("one run") << QStringList({"Reply 20", "Reply 40"});
        QTest::newRow("runs and single rows, one row apart")
            << QStringList({"Note 00", "Note 02", "Reply 30", "Reply 30", "Reply 45", "Reply 50", "Reply 52",
                            "Reply 52", "Reply 59", "Reply 59"});
        QTest::newRow("every row") << QStringList({"Note 00", "Reply 59"});
    }
    void cancel_puts_many_selected_rows_back()
    {
        QFETCH(QStringList, runs);
        open_scrolled();
        list()->clearSelection();
        for (qsizetype run = 0; run + 1 < runs.size(); run += 2) {
            for (int row = list()->row(f.row(list(), runs[run])); row <= list()->row(f.row(list(), runs[run + 1]));
                 ++row)
                list()->item(row)->setSelected(true);
        }
        QCoreApplication::processEvents();
        const QStringList selected = selected_texts(list());
        w().nameField->setText("Edited");

        f.prompts->unsaved_answers = {app::UnsavedChoice::Cancel};
        list()->setFocus();
        list()->scrollToItem(f.row(list(), "Reply 33"));
        const QRect place = list()->visualItemRect(f.row(list(), "Reply 33"));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(f.prompts->asked, QStringList({"unsaved Edited"}));
        QTRY_COMPARE(selected_texts(list()), selected);
        QCOMPARE(list()->currentItem()->text(), "Reply 30");
        QCOMPARE(w().nameField->text(), "Edited");
    }

    // A snippet added from the button or saved from the empty form gets its row, current and
    // in view; the other rows stay.
    void a_new_snippet_adds_its_row_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the add button") << "button";
        QTest::newRow("saved from the empty form") << "form";
    }
    void a_new_snippet_adds_its_row()
    {
        QFETCH(QString, how);
        open_scrolled();
        list()->verticalScrollBar()->setValue(0);
        if (how == "form") {
            f.pick(w().groupList, "Contact");
            f.pick(w().groupList, "Mail");
            QCOMPARE(w().current_snippet(), -1);
        }
        const Items before = items_of(list());
        if (how == "button") {
            f.prompts->text_answers = {"Greeting"};
            w().btnAddSnippet->click();
        } else {
            w().nameField->setText("Greeting");
            w().save_snippet();
        }
        QCOMPARE(f.prompts->problems, QStringList());
        QCOMPARE(list()->count(), MAIL_SNIPPETS + 1);
        QVERIFY(items_of(list()).mid(0, MAIL_SNIPPETS) == before);
        QCOMPARE(list()->currentItem()->text(), "Greeting");
        QCOMPARE(selected_texts(list()), QStringList({"Greeting"}));
        QTRY_VERIFY(list()->viewport()->rect().contains(list()->visualItemRect(list()->currentItem())));
        QCOMPARE(w().current_snippet(), MAIL_SNIPPETS + 1);
        verify_rows_follow_records();
    }
};

QTEST_MAIN(TestSnippetRows)
#include "tst_snippet_rows.moc"
