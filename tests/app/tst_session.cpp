// A user's session with the real program on a private X server with a window manager, a fresh
// per-user folder and xdotool for mouse and keys: the loading screen reports its progress and
// gives way to the window; a group and a snippet with bold text, a link and an emoji are made
// and saved; the program quits and starts again and finds the library unchanged; typing the
// command and Space in another program's rich-text window expands it there and counts the use;
// the snippet is renamed and deleted. A second start brings the running window to the front.
// The controls are found where the program reports them in its debug output (the window's layout
// may change without breaking the session). Screens of each step go to session-*.png in the
// working folder.

#include "desktop_driver.h"
#include "focus_moves.h"
#include "private_x_server.h"

#include <glyphrun/codec.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {

const QString PASTED_HTML = QStringLiteral(
    "<html><body><b>Hello</b> from <a href=\"https://example.com/\">our site</a> \U0001F642</body></html>");
const QString PASTED_PLAIN = QStringLiteral("Hello from our site \U0001F642");

using desktop::PATIENCE_MS;

// Clipboard contents that tell when the program has read their formatted text.
class ServedMimeData : public QMimeData {
public:
    mutable bool served_html = false;

protected:
    QVariant retrieveData(const QString &mime_type, QMetaType type) const override
    {
        if (mime_type == QLatin1String("text/html"))
            served_html = true;
        return QMimeData::retrieveData(mime_type, type);
    }
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;
    desktop::WindowManager window_manager;
    QProcess program;
    QByteArray program_output;
    QString window_id;
    QRect window_frame;
    int shot = 0;

    QString library_path() const { return data_home.filePath("ZubDesk/library.json"); }

    QJsonObject library() const
    {
        QFile file(library_path());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    QJsonObject snippet_named(const QString &name) const
    {
        for (const QJsonValue &record : library()["snippets"].toArray()) {
            if (record["name"].toString() == name)
                return record.toObject();
        }
        return {};
    }

    void screen_shot(const char *step)
    {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("session-%1-%2.png").arg(++shot, 2, 10, QLatin1Char('0')).arg(step));
    }

    void start_program()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        env.insert("QT_LOGGING_RULES", "zub.app.debug=true");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program_output.clear();
        program.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(program.waitForStarted());
        while (!program_output.contains("is listening") && program.waitForReadyRead(PATIENCE_MS))
            program_output += program.readAll();
        QVERIFY2(program_output.contains("is listening"), program_output.constData());
        find_window();
    }

    void quit_program()
    {
        program.terminate();
        QVERIFY(program.waitForFinished(PATIENCE_MS));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The main window: the visible window of the program that is at least 1200 wide.
    void find_window()
    {
        window_id.clear();
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (const QString &id : desktop::windows_of(program.processId())) {
                    const QRect frame = desktop::geometry_of(id);
                    if (frame.width() >= 1200) {
                        window_id = id;
                        window_frame = frame;
                        return true;
                    }
                }
                return false;
            }(),
            PATIENCE_MS);
    }

    // What the program wrote to its output since last asked, added to program_output.
    void read_output() { program_output += program.readAll(); }

    // Waits until the program's output holds marker, going on handling this process's events.
    bool output_contains(const QByteArray &marker)
    {
        return QTest::qWaitFor(
            [&] {
                read_output();
                return program_output.contains(marker);
            },
            PATIENCE_MS);
    }

    // Where the program last reported the control named name in its window, read from its debug
    // output as it comes; an empty rectangle when it never did.
    QRect place_of(const QString &name)
    {
        const QByteArray marker = "control " + name.toUtf8() + " at ";
        output_contains(marker);
        const qsizetype at = program_output.lastIndexOf(marker);
        static const QRegularExpression place_form(QStringLiteral("^(\\d+),(\\d+) (\\d+)x(\\d+)"));
        const QRegularExpressionMatch match = at < 0
            ? QRegularExpressionMatch()
            : place_form.match(QString::fromUtf8(program_output.mid(at + marker.size(), 40)));
        if (!match.hasMatch())
            return {};
        return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                match.captured(4).toInt()};
    }

    // The control that holds the keyboard focus and its window ("nameField in app::HostWindow"),
    // as the program last reported it.
    QString focus()
    {
        read_output();
        const QStringList moves = focus_moves(program_output);
        return moves.isEmpty() ? QString() : moves.last();
    }

    // Waits until holds() is true, handling this process's events meanwhile; when it never is,
    // says what was awaited and where the focus was.
    bool eventually(const std::function<bool()> &holds, const QString &awaited)
    {
        if (QTest::qWaitFor(holds, PATIENCE_MS))
            return true;
        qWarning("waited in vain for %s; the focus is on %s", qPrintable(awaited), qPrintable(focus()));
        return false;
    }

    // Waits until the keys typed next reach the control named name of the main window.
    bool await_focus(const QString &name)
    {
        const QString expected = name + " in app::HostWindow";
        // The program's own word first: it costs no process.
        return eventually([&] { return focus() == expected && desktop::active_window() == window_id; }, expected);
    }

    // Waits until a themed dialog of the program has come up in front and the keys typed next
    // reach its control named name, then shows it as the user sees it.
    bool await_dialog(const QString &dialog, const QString &name, const char *step)
    {
        const QString expected = name + " in " + dialog;
        const bool up = eventually(
            [&] {
                if (focus() != expected)
                    return false;
                const QString active = desktop::active_window();
                return active != window_id && desktop::windows_of(program.processId()).contains(active);
            },
            expected);
        screen_shot(step);
        return up;
    }

    // Clicks the control named name: its centre, or the given point inside it.
    bool click(const QString &name, std::optional<QPoint> inside = std::nullopt)
    {
        const QRect place = place_of(name);
        if (place.isEmpty()) {
            qWarning("the program reported no place for %s", qPrintable(name));
            return false;
        }
        const QPoint screen =
            window_frame.topLeft() + place.topLeft() + inside.value_or(place.center() - place.topLeft());
        return desktop::click_at(screen);
    }
    // Clicks into the field or list named name and waits until it has the focus.
    bool click_into(const QString &name, std::optional<QPoint> inside = std::nullopt)
    {
        return click(name, inside) && await_focus(name);
    }
    // Answers the themed text dialog that a click opened.
    bool answer_text(const QString &text)
    {
        return await_dialog("dialogs::AppInput", "_input", "asked") && desktop::type_text(text)
            && desktop::press_keys("Return");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data_home.isValid());
        QVERIFY(window_manager.started());
    }

    void the_loading_screen_gives_way_to_the_window()
    {
        start_program();
        const qsizetype five = program_output.indexOf("loading progress 5");
        const qsizetype ninety = program_output.indexOf("loading progress 90");
        const qsizetype hundred = program_output.indexOf("loading progress 100");
        const qsizetype shown = program_output.indexOf("main window shown");
        QVERIFY2(five >= 0 && five < ninety && ninety < hundred && hundred < shown, program_output.constData());
        QCOMPARE(library()["snippets"].toArray().size(), 3); // the examples of a first start
        screen_shot("started");
    }

    void a_group_and_a_formatted_snippet_are_made_and_saved()
    {
        QVERIFY(click("btnAddGroup"));
        QVERIFY(answer_text("Work"));
        QTRY_VERIFY_WITH_TIMEOUT(library()["groups"].toArray().contains("Work"), PATIENCE_MS);

        QVERIFY(click("btnAddSnippet"));
        QVERIFY(answer_text("Greeting"));
        QTRY_VERIFY_WITH_TIMEOUT(!snippet_named("Greeting").isEmpty(), PATIENCE_MS);
        QCOMPARE(snippet_named("Greeting")["group"].toString(), "Work");
        QVERIFY(await_focus("cmdKey2")); // the command field of the new snippet
        screen_shot("snippet-added");

        QVERIFY(desktop::type_text("greet"));
        auto *formatted = new ServedMimeData;
        formatted->setHtml(PASTED_HTML);
        formatted->setText(PASTED_PLAIN);
        QApplication::clipboard()->setMimeData(formatted);
        QVERIFY(click_into("bodyField"));
        QVERIFY(desktop::press_keys("ctrl+v"));
        // The paste is under way once the program has read the formatted text from this test;
        // the Save click reaches the program after the keys, so it saves the pasted body.
        QVERIFY(eventually([&] { return formatted->served_html; }, "the program to read the clipboard"));
        QVERIFY(click("btnSave"));
        QTRY_COMPARE_WITH_TIMEOUT(snippet_named("Greeting")["command"].toString(), "+greet", PATIENCE_MS);
        screen_shot("snippet-saved");

        const QJsonObject saved = snippet_named("Greeting");
        const glyphrun::Decoded decoded = glyphrun::decode_runs(saved["encoded_text"].toString());
        QCOMPARE(decoded.plain, PASTED_PLAIN);
        QVERIFY(!decoded.style_runs.isEmpty() && decoded.style_runs.first().bold
                && decoded.style_runs.first().end == 5);
        QCOMPARE(saved["link_runs"].toArray(), (QJsonArray{QJsonValue(QJsonArray{11, 19, "https://example.com/"})}));
    }

    void the_library_is_unchanged_after_a_restart()
    {
        QFile before(library_path());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray stored = before.readAll();
        before.close();
        quit_program();
        start_program();
        screen_shot("restarted");
        quit_program();
        QFile after(library_path());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), stored);
        start_program();
    }

    void the_command_expands_in_another_program()
    {
        QTextEdit target;
        target.setWindowTitle("Target");
        target.resize(600, 300);
        target.move(1200, 700);
        target.show();
        target.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&target));
        target.setFocus();
        QVERIFY(desktop::type_text("+greet "));
        QTRY_COMPARE_WITH_TIMEOUT(target.toPlainText().trimmed(), PASTED_PLAIN, PATIENCE_MS);
        QTextCursor hello(target.document());
        hello.setPosition(2);
        QVERIFY(hello.charFormat().fontWeight() >= QFont::Bold);
        QTextCursor link(target.document());
        link.setPosition(13);
        QCOMPARE(link.charFormat().anchorHref(), "https://example.com/");
        target.repaint(); // the paste is in the document; the shot wants it on the screen too
        screen_shot("expanded");
        QTRY_COMPARE_WITH_TIMEOUT(snippet_named("Greeting")["uses"].toInt(), 1, PATIENCE_MS);
    }

    void a_second_start_brings_the_window_to_the_front()
    {
        QVERIFY(desktop::run("xdotool", {"windowminimize", "--sync", window_id}));
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        second.setProcessEnvironment(env);
        second.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(second.waitForFinished(PATIENCE_MS));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("already running"));
        QTRY_COMPARE_WITH_TIMEOUT(desktop::active_window(), window_id, PATIENCE_MS);
        screen_shot("brought-to-front");
    }

    void the_snippet_is_renamed_and_deleted()
    {
        // The work group is the last row; its first snippet opens when the list takes the focus.
        QVERIFY(click_into("groupList", QPoint(40, 20))); // on the first row
        QVERIFY(desktop::press_keys("End Tab Tab"));
        QVERIFY(await_focus("snippetList"));
        QVERIFY(click_into("nameField"));
        QVERIFY(desktop::press_keys("ctrl+a"));
        QVERIFY(desktop::type_text("Greeting card"));
        QVERIFY(click("btnSave"));
        QTRY_VERIFY_WITH_TIMEOUT(!snippet_named("Greeting card").isEmpty(), PATIENCE_MS);
        QCOMPARE(snippet_named("Greeting card")["uses"].toInt(), 1);
        screen_shot("renamed");

        QVERIFY(click("btnDelete"));
        QVERIFY(await_dialog("dialogs::AppAlert", "_primary", "delete-asked"));
        QVERIFY(desktop::press_keys("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(snippet_named("Greeting card").isEmpty(), PATIENCE_MS);
        QCOMPARE(library()["snippets"].toArray().size(), 3);
        screen_shot("deleted");
        quit_program();
    }

    void cleanupTestCase()
    {
        if (program.state() == QProcess::Running) {
            screen_shot("failed");
            program.kill();
            program.waitForFinished();
        }
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestSession>(argc, argv);
}

#include "tst_session.moc"
