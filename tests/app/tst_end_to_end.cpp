// The real program on a private X server: xdotool types commands into a small Qt editor, as a
// user would, and each command and its space are replaced by the snippet, bold where the snippet
// is bold. Around that, what the running program must not lose: commands that need Shift, text
// typed on during an expansion at any speed, Shift held around an expansion, Space let go on a
// focused button during an expansion, a long run of expansions, another window's text, outside
// edits of the library file, a second start, a keyboard layout switch. Where nothing may happen,
// a command typed afterwards that does expand shows that everything before it has been handled.

#include "desktop_driver.h"
#include "private_x_server.h"
#include "process_stat.h"

#include <glyphrun/codec.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <cstdio>

namespace {

const QString SNIPPET_PLAIN = "Kind regards from Jane";
const QString A_B_PLAIN = "Alpha beta";
// What the program logs once it has read the library file that someone else changed.
const QByteArray LIBRARY_READ_AGAIN = "it was read again";
// What the program logs when a paste came after the paste patience, once the next snippet had
// replaced the one it was for: that expansion got the next snippet.
const QByteArray LATE_PASTE = "a paste came so late that it read the next snippet";

QJsonObject snippet(const QString &name, const QString &command, const QString &encoded)
{
    return QJsonObject{{"name", name},
                       {"command", command},
                       {"encoded_text", encoded},
                       {"font_runs", QJsonArray()},
                       {"size_runs", QJsonArray()},
                       {"link_runs", QJsonArray()},
                       {"uses", 0}};
}

QJsonObject starting_library()
{
    const QString signature = glyphrun::encode_runs(SNIPPET_PLAIN, {{18, 22, true, false, false}});
    return QJsonObject{
        {"snippets",
         QJsonArray{snippet("Signature", "+sig", signature), snippet("Coffee", "+café", "Coffee for two"),
                    snippet("Letters", "+a_b", A_B_PLAIN)}}};
}

bool is_bold_at(const QTextEdit &editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

// A window of its own with a text the user typed there.
struct Window {
    explicit Window(const QString &title, QPoint at)
    {
        editor.setWindowTitle(title);
        editor.setGeometry(QRect(at, QSize(600, 200)));
        editor.show();
    }
    QTextEdit editor;
};

// A dialog whose default button has the focus, and what it did with the keys it got.
class ButtonDialog : public QObject {
public:
    ButtonDialog()
    {
        dialog.setWindowTitle("Question");
        dialog.setGeometry(700, 50, 300, 120);
        button.setGeometry(20, 20, 200, 40);
        button.setDefault(true);
        button.installEventFilter(this);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    }
    QDialog dialog;
    QPushButton button{"Delete", &dialog};
    int clicks = 0;
    int backspaces = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace)
            ++backspaces;
        return false;
    }
};

// Counts the times a window lost the focus or went inactive.
class FocusLosses : public QObject {
public:
    explicit FocusLosses(QWidget &window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate)
            ++count;
        return false;
    }
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;
    QProcess program;
    // What the program wrote to its standard error (its log), which the test passes on.
    QByteArray program_log;
    Window target{"Target", {50, 50}};
    Window other{"Other", {50, 400}};

    QString library_path() const { return data_home.filePath("ZubDesk/library.json"); }

    QProcessEnvironment program_environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_LOGGING_RULES", qEnvironmentVariable("ZUB_TEST_LOG_RULES", "zub.app.debug=true"));
        return env;
    }

    void xdotool(const QStringList &arguments) { QVERIFY(desktop::run("xdotool", arguments)); }
    void xdotool_type(const QString &text, int delay_ms = 40)
    {
        xdotool({"type", "--delay", QString::number(delay_ms), text});
    }

    // Brings a window to the front by clicking into it, as a user would; it is raised first,
    // since the program's main window may cover it (there is no window manager here), and the
    // X server has done so before xdotool's click reaches it.
    void click_into(QTextEdit &editor)
    {
        editor.window()->raise();
        QGuiApplication::sync();
        // Qt asks for the focus on a click only once it knows that its window lost it, which it
        // learns a moment after another program took it: clicked sooner, the window stays without.
        if (desktop::focused_window() != QString::number(editor.window()->winId()))
            QTRY_VERIFY_WITH_TIMEOUT(!editor.window()->isActiveWindow(), desktop::PATIENCE_MS);
        const QPoint centre = editor.mapToGlobal(editor.rect().center());
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus() && editor.window()->isActiveWindow(), desktop::PATIENCE_MS);
    }

    void start_with(QTextEdit &editor, const QString &text = {})
    {
        editor.setPlainText(text);
        click_into(editor);
        editor.moveCursor(QTextCursor::End);
    }

    QJsonArray stored_snippets() const
    {
        QFile file(library_path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll())["snippets"].toArray();
    }

    qint64 stored_uses(const QString &command) const
    {
        for (const QJsonValue &record : stored_snippets())
            if (record["command"].toString() == command)
                return record["uses"].toInteger();
        return -1;
    }

    void write_library(const QJsonObject &library)
    {
        QSaveFile file(library_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(library).toJson());
        QVERIFY(file.commit());
    }

    // Starts the program and waits until it says it listens.
    void start_program(int patience_ms = 60000)
    {
        program.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        while (!output.contains("listening") && program.waitForReadyRead(patience_ms))
            output += program.readAllStandardOutput();
        QVERIFY2(output.contains("listening"), output.constData());
    }

private slots:
    void initTestCase()
    {
        // The test command installs xdotool: without it this test cannot show anything.
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
        QVERIFY2(!QStandardPaths::findExecutable("setxkbmap").isEmpty(), "setxkbmap is not installed");
        QVERIFY(data_home.isValid());
        QDir().mkpath(data_home.filePath("ZubDesk"));
        write_library(starting_library());

        program.setProcessEnvironment(program_environment());
        connect(&program, &QProcess::readyReadStandardError, this, [this] {
            const QByteArray log = program.readAllStandardError();
            program_log += log;
            std::fwrite(log.constData(), 1, size_t(log.size()), stderr);
        });
        start_program();
        QVERIFY(QTest::qWaitForWindowExposed(&target.editor));
        QVERIFY(QTest::qWaitForWindowExposed(&other.editor));
    }

    void command_becomes_snippet()
    {
        start_with(target.editor);
        FocusLosses losses(target.editor);
        xdotool_type("+sig ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), SNIPPET_PLAIN, desktop::PATIENCE_MS);
        // The keys held during the expansion leave the window its focus.
        QCOMPARE(losses.count, 0);
        QVERIFY(!is_bold_at(target.editor, 0));
        QVERIFY(is_bold_at(target.editor, 18)); // "Jane"
        QVERIFY(is_bold_at(target.editor, 21));

        const QMimeData *clipboard = QApplication::clipboard()->mimeData();
        QVERIFY(clipboard);
        QVERIFY(clipboard->hasHtml());
        QVERIFY(clipboard->html().contains("Jane"));
        QCOMPARE(clipboard->text(), starting_library()["snippets"][0]["encoded_text"].toString());

        // The use was counted and written.
        QTRY_COMPARE_WITH_TIMEOUT(stored_uses("+sig"), 1, desktop::PATIENCE_MS);
    }

    // Shift for "+", for a capital and for "_" keeps the command whole; the command is found
    // whatever the letter case.
    void commands_that_need_shift_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capital letter") << "+Sig " << SNIPPET_PLAIN;
        QTest::newRow("all capitals") << "+SIG " << SNIPPET_PLAIN;
        QTest::newRow("underscore") << "+a_b " << A_B_PLAIN;
    }
    void commands_that_need_shift()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        start_with(target.editor);
        xdotool_type(typed);
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), expected, desktop::PATIENCE_MS);
    }

    // xdotool types "é" through a key code it remaps for the moment; the listener follows the
    // recorded mapping change.
    void character_outside_the_layout()
    {
        start_with(target.editor);
        xdotool_type("+café ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), QString("Coffee for two"), desktop::PATIENCE_MS);
    }

    // What is not a command stays as typed; the command typed after it shows that it was handled.
    void other_words_stay_data()
    {
        QTest::addColumn<QList<QStringList>>("steps");
        QTest::addColumn<QString>("expected");
        const QStringList command{"type", "+sig "};
        QTest::newRow("a word before the command")
            << QList<QStringList>{{"type", "hello +si "}, {"key", "Escape"}, command} << "hello +si " + SNIPPET_PLAIN;
        // Shift+Insert pastes between what was typed and the caret: finishing the command after it
        // must not erase the pasted text.
        QTest::newRow("a paste inside the command")
            << QList<QStringList>{{"type", "+si"}, {"key", "shift+Insert"}, {"type", "g "}, {"key", "Escape"}, command}
            << "+sipastedg " + SNIPPET_PLAIN;
    }
    void other_words_stay()
    {
        QFETCH(QList<QStringList>, steps);
        QFETCH(QString, expected);
        QApplication::clipboard()->setText("pasted");
        start_with(target.editor);
        for (const QStringList &step : steps)
            xdotool(step);
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), expected, desktop::PATIENCE_MS);
    }

    // Typing on straight after a command at 4, 10 and 20 characters a second: what is typed
    // during an expansion lands after the snippet, whole and in order, and a command in it still
    // expands, also one right after a new line.
    void typing_on_after_a_command_data()
    {
        QTest::addColumn<int>("delay_ms");
        QTest::newRow("4 a second") << 250;
        QTest::newRow("10 a second") << 100;
        QTest::newRow("20 a second") << 50;
    }
    void typing_on_after_a_command()
    {
        QFETCH(int, delay_ms);
        start_with(target.editor);
        xdotool_type("one ");
        xdotool({"key", "Escape"});
        xdotool_type("+sig +a_b two and more words", delay_ms);
        // xdotool types "\n" as Linefeed, which no keyboard has: the new line is a Return.
        xdotool({"key", "Return"});
        xdotool_type("+sig done", delay_ms);
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(),
                                  "one " + SNIPPET_PLAIN + A_B_PLAIN + "two and more words\n" + SNIPPET_PLAIN + "done",
                                  desktop::PATIENCE_MS);
    }

    // Shift held down by the user before or during an expansion is down again after it, as it
    // still is on the keyboard (capitals follow), and up once let go; the paste is not disturbed.
    void shift_held_around_an_expansion_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("before_lands");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("held through the command")
            << QStringList{"keydown", "shift", "key", "KP_Add", "s", "i", "g", "space"} << SNIPPET_PLAIN
            << QStringList{"key", "a", "keyup", "shift", "key", "b"} << SNIPPET_PLAIN + "Ab";
        QTest::newRow("pressed during the expansion")
            << QStringList{"key", "KP_Add", "s", "i", "g", "space", "keydown", "shift", "key", "x"}
            << SNIPPET_PLAIN + "X" << QStringList{"key", "y", "keyup", "shift", "key", "z"} << SNIPPET_PLAIN + "XYz";
    }
    void shift_held_around_an_expansion()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, before_lands);
        QFETCH(QStringList, after);
        QFETCH(QString, expected);
        start_with(target.editor);
        xdotool(before);
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), before_lands, desktop::PATIENCE_MS);
        xdotool(after);
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), expected, desktop::PATIENCE_MS);
    }

    // A long run with the main window open: 200 commands, each with a few characters typed on
    // during its expansion and a Tab after them. Every one expands, every use is counted, and
    // no character is lost, moved or capitalised. Each round of 20 is checked before the next is
    // typed, so a stall says which round it was in and what the target holds. A target (or the
    // program serving its paste) that stalls past the paste patience on a loaded machine pastes
    // the next snippet for that expansion, and the program says so: as many snippets may be the
    // other one as it said, and no more, so a lag never costs the expansions after it.
    void long_run_of_expansions()
    {
        if (!qEnvironmentVariableIsSet("ZUB_LONG_RUN"))
            QSKIP("the test app_tst_long_run_of_expansions runs it, beside the rest");
        constexpr int ROUNDS = 10;
        constexpr int PER_ROUND = 20;
        const qint64 sig_uses = stored_uses("+sig");
        const qint64 a_b_uses = stored_uses("+a_b");
        const qsizetype late_before = program_log.count(LATE_PASTE);
        QVERIFY(!desktop::windows_of(program.processId()).isEmpty());
        start_with(target.editor);
        QString expected;
        QElapsedTimer run;
        run.start();
        for (int round = 1; round <= ROUNDS; ++round) {
            QString typed;
            for (int i = 0; i < PER_ROUND; ++i) {
                const int n = (round - 1) * PER_ROUND + i;
                const bool sig = n % 2 == 0;
                typed += QString(sig ? "+sig " : "+a_b ") + "n" + QString::number(n) + "\t";
                expected += (sig ? SNIPPET_PLAIN : A_B_PLAIN) + "n" + QString::number(n) + "\t";
            }
            qInfo("long run: typing round %d of %d at %lld ms", round, ROUNDS, run.elapsed());
            QVERIFY2(desktop::run("xdotool", {"type", "--delay", "30", typed}),
                     qPrintable(QString("xdotool did not finish typing round %1").arg(round)));
            // Everything typed has arrived, whichever snippet each expansion got.
            const auto any_snippet = [](QString text) {
                return text.replace(SNIPPET_PLAIN, "*").replace(A_B_PLAIN, "*");
            };
            const bool arrived =
                QTest::qWaitFor([&] { return any_snippet(target.editor.toPlainText()) == any_snippet(expected); },
                                desktop::PATIENCE_MS);
            QVERIFY2(arrived, qPrintable("the target holds: " + target.editor.toPlainText()));
            const QStringList got = target.editor.toPlainText().split(u'\t');
            const QStringList wanted = expected.split(u'\t');
            qsizetype other_snippet = 0;
            for (qsizetype i = 0; i < wanted.size(); ++i)
                other_snippet += got[i] != wanted[i];
            QTRY_VERIFY2_WITH_TIMEOUT(other_snippet <= program_log.count(LATE_PASTE) - late_before,
                                      qPrintable("the target holds: " + target.editor.toPlainText()),
                                      desktop::PATIENCE_MS);
        }
        qInfo("long run: all %d expansions arrived at %lld ms, %lld of them after a late paste", ROUNDS * PER_ROUND,
              run.elapsed(), qint64(program_log.count(LATE_PASTE) - late_before));
        QTRY_COMPARE_WITH_TIMEOUT(stored_uses("+sig"), sig_uses + ROUNDS * PER_ROUND / 2, desktop::PATIENCE_MS);
        QTRY_COMPARE_WITH_TIMEOUT(stored_uses("+a_b"), a_b_uses + ROUNDS * PER_ROUND / 2, desktop::PATIENCE_MS);
    }

    // A command typed while a dialog's button has the focus, its Space let go while the
    // expansion holds the keys: Space presses the button and its release clicks it, once, as it
    // would without the program; the button is not left drawn pressed.
    void space_on_a_focused_button()
    {
        ButtonDialog question;
        question.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question.dialog));
        const QPoint centre = question.button.mapToGlobal(question.button.rect().center());
        xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y() + 40), "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(question.dialog.isActiveWindow(), desktop::PATIENCE_MS);
        question.button.setFocus();
        xdotool_type("+a_b");
        xdotool({"keydown", "space"});
        // The Backspaces begin once the keys are held: the release is let go during the hold.
        QTRY_VERIFY_WITH_TIMEOUT(question.backspaces > 0, desktop::PATIENCE_MS);
        QVERIFY(question.button.isDown());
        QCOMPARE(question.clicks, 0);
        xdotool({"keyup", "space"});
        QTRY_COMPARE_WITH_TIMEOUT(question.clicks, 1, desktop::PATIENCE_MS);
        QVERIFY(!question.button.isDown());
    }

    // "+si" typed here, "g" and the space in another window: nothing of that window's text is
    // erased, and nothing is inserted anywhere.
    void command_split_across_windows()
    {
        start_with(other.editor, "The user's own text");
        start_with(target.editor);
        xdotool_type("+si");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), "+si", desktop::PATIENCE_MS);
        click_into(other.editor);
        other.editor.moveCursor(QTextCursor::End);
        xdotool_type("g ");
        xdotool({"key", "Escape"});
        xdotool_type("+a_b ");
        QTRY_COMPARE_WITH_TIMEOUT(other.editor.toPlainText(), "The user's own textg " + A_B_PLAIN,
                                  desktop::PATIENCE_MS);
        QCOMPARE(target.editor.toPlainText(), "+si");
    }

    // An outside edit of the library file while the program runs is read (its new command
    // expands) and survives the next expansions' use counts. The edit is made from the file as it
    // stands, which may lack uses the program has counted and not yet written: the program adds
    // them to the edited version, so the count of "+sig" is read only once the file holds them.
    void outside_edit_survives_an_expansion()
    {
        QJsonArray snippets = stored_snippets();
        QJsonObject first = snippets[0].toObject();
        first["description"] = "edited by hand";
        snippets[0] = first;
        snippets.append(snippet("Edited", "+edited", "Added by hand"));
        const qsizetype reads_before = program_log.count(LIBRARY_READ_AGAIN);
        write_library(QJsonObject{{"snippets", snippets}});
        // The program notices the edit through its file watch, or through a write of the uses
        // counted before that meets it; reading the library again starts the typed word afresh,
        // so the new command is typed once that is done.
        QTRY_VERIFY_WITH_TIMEOUT(program_log.count(LIBRARY_READ_AGAIN) > reads_before, desktop::PATIENCE_MS);
        start_with(target.editor);
        xdotool_type("+edited ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), "Added by hand", desktop::PATIENCE_MS);
        // The write that takes this use takes every use counted before it.
        QTRY_COMPARE_WITH_TIMEOUT(stored_uses("+edited"), 1, desktop::PATIENCE_MS);
        QCOMPARE(stored_snippets().at(0)["description"].toString(), "edited by hand");
        const qint64 uses_before = stored_uses("+sig");

        start_with(target.editor);
        xdotool_type("+sig ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), SNIPPET_PLAIN, desktop::PATIENCE_MS);
        QTRY_COMPARE_WITH_TIMEOUT(stored_uses("+sig"), uses_before + 1, desktop::PATIENCE_MS);
        const QJsonArray stored = stored_snippets();
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored[0]["description"].toString(), "edited by hand");
        QCOMPARE(stored[3]["command"].toString(), "+edited");
        QCOMPARE(stored[3]["uses"].toInteger(), 1);
    }

    // A second start says so and ends; the command is expanded once, not twice.
    void second_start_ends()
    {
        QProcess second;
        second.setProcessEnvironment(program_environment());
        second.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.readAllStandardError().contains("already running"), "no message about the running program");
        // The running program has brought its window to the front, where it takes the keys.
        QTRY_VERIFY_WITH_TIMEOUT(desktop::windows_of(program.processId()).contains(desktop::focused_window()),
                                 desktop::PATIENCE_MS);

        start_with(target.editor);
        xdotool_type("+sig ");
        xdotool({"key", "Escape"});
        xdotool_type("+a_b ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), SNIPPET_PLAIN + A_B_PLAIN, desktop::PATIENCE_MS);
    }

    // A layout switch while the program runs: commands typed on the new layout still expand.
    void layout_switch()
    {
        QCOMPARE(QProcess::execute("setxkbmap", {"de"}), 0);
        start_with(target.editor);
        xdotool_type("+sig ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), SNIPPET_PLAIN, desktop::PATIENCE_MS);
        QCOMPARE(QProcess::execute("setxkbmap", {"us"}), 0);
        start_with(target.editor);
        xdotool_type("+a_b ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), A_B_PLAIN, desktop::PATIENCE_MS);
    }

    // With a large library the commands may still be being built when the program starts to
    // listen: a command typed right away waits for them and expands.
    void command_right_after_a_start_with_a_large_library()
    {
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QJsonObject library = starting_library();
        QJsonArray snippets = library["snippets"].toArray();
        // Only the greeting is bold: its encoding is the same in every reply, and the rest is
        // plain text, which the encoding leaves as it is. Encoded once, it spares the loaded
        // machine 100,000 encodings before the program can even start.
        const QString greeting = glyphrun::encode_runs(QString("Dear customer,"), {{0, 14, true, false, false}});
        for (int i = 0; i < 100000; ++i) {
            const QString encoded =
                greeting + QString("\nthank you for order %1. It ships today.\nBest regards").arg(i);
            snippets.append(snippet(QString("Order reply %1").arg(i), QString("+order%1").arg(i), encoded));
        }
        library["snippets"] = snippets;
        write_library(library);
        // The listener says when its commands are ready, which tells whether this run met the case.
        QProcessEnvironment env = program_environment();
        env.insert("QT_LOGGING_RULES", env.value("QT_LOGGING_RULES") + ";zub.hotkeys.debug=true");
        program.setProcessEnvironment(env);
        const qsizetype started_at = program_log.size();
        // The target has the focus before the start, so the command is typed the moment the
        // program listens.
        start_with(target.editor);
        start_program(300000);
        QVERIFY(target.editor.hasFocus() && target.editor.window()->isActiveWindow());
        const bool ready_before = program_log.indexOf("commands ready: 100003", started_at) >= 0;
        xdotool_type("+sig ");
        QTRY_COMPARE_WITH_TIMEOUT(target.editor.toPlainText(), SNIPPET_PLAIN, desktop::PATIENCE_MS);
        qInfo("the commands were %s when the command was typed", ready_before ? "ready" : "not ready yet");
    }

    void cleanupTestCase()
    {
        QProcess::execute("setxkbmap", {"us"});
        if (program.state() != QProcess::Running)
            return;
        // After the large-library case the program's last save writes 100,000 snippets: seconds
        // under the sanitizers, minutes while the rest of the suite runs beside it. It is waited
        // for as long as the program goes on working; a minute without any processor time is a
        // hang.
        program.terminate();
        qint64 ticks = processor_ticks(program.processId());
        QElapsedTimer idle;
        idle.start();
        while (!program.waitForFinished(1000) && program.state() == QProcess::Running) {
            const qint64 now = processor_ticks(program.processId());
            if (now != ticks) {
                ticks = now;
                idle.restart();
            }
            QVERIFY2(idle.elapsed() < 60000, "the program stopped working before it ended");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEndToEnd>(argc, argv);
}

#include "tst_end_to_end.moc"
