// What the clipboard road hands the host window for a formatted snippet, byte for byte, in every
// form a target program gets: the HTML and plain-text flavours are compared with files kept
// beside this test, so a faster way of building them cannot change what users paste.
// ZUB_WRITE_CLIPBOARD_OUTPUT=1 writes the files anew after an intended change of the output.

#include "fixtures.h"
#include "inserter.h"

#include <glyphrun/codec.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The same handle is made the foreground window and given the class, title and process below, so
// the inserter looks up exactly the window each row describes.
constexpr platform::WindowHandle FOREGROUND = 7;

// Styles, fonts (one with a quote), integer and real sizes, plain and bare-address links,
// escaping, emoji, soft breaks, runs of empty lines, no-break spaces at line ends, bullet and
// numbered lists, a separator line and paragraph spacing.
glyphrun::SnippetBody formatted_body()
{
    // Every run below addresses offsets into this text, so adding or removing a character ahead of
    // a run shifts what it covers and changes the expected files.
    const QString plain = QString::fromUtf8(
        "Dear O'Neil & <team>,\n"
        "Thanks for the \"quick\" reply \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd and the notes.\n"
        "\n"
        "\n"
        "See example.com or the guide for details.\xc2\xa0\xc2\xa0\n"
        "\xe2\x80\xa2 first point\n"
        "\xe2\x80\xa2 second point\n"
        "3. third\n"
        "4. fourth\n"
        "\n"
        "\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\n"
        "Kind regards\xe2\x80\xa8" "Jane\n"
        "\n"
        "\n"
        "\n"
        "P.S. \xf0\x9d\x9f\x8f numbers 42");
    // Each style run is a start and end offset with three flags; encode_runs folds them into
    // encoded_text, while fonts, sizes, links and paragraphs stay beside it as JSON arrays.
    const QList<glyphrun::StyleRun> styles{
        {0, 4, true, false, false},       {5, 11, false, true, true},     {38, 43, true, true, false},
        {45, 50, false, false, true},     {62, 67, true, false, false},   {71, 86, false, false, true},
        {117, 128, false, true, false},   {164, 167, false, false, true}, {168, 180, true, false, true},
        {196, 203, false, true, false}};
    glyphrun::SnippetBody body;
    body.encoded_text = glyphrun::encode_runs(plain, styles);
    body.font_runs = {QJsonArray{0, 21, "O'Neil Sans"}, QJsonArray{22, 50, "Georgia"}, QJsonArray{168, 185, "A;B"}};
    // One size is given as an integer and the next as a real, so both JSON number forms must come
    // out as the files expect.
    body.size_runs = {QJsonArray{0, 11, 14}, QJsonArray{11, 21, 14.0}, QJsonArray{62, 86, 10.5}};
    body.link_runs = {QJsonArray{75, 86, "https://example.com/"}, QJsonArray{94, 99, "https://guide.example.org/start"},
                      QJsonArray{181, 185, "mailto:jane@example.com"}};
    // Paragraph runs carry an object of spacing keys; the three runs mix a line factor, an exact
    // point line height and automatic spacing before and after.
    body.para_runs = {
        QJsonArray{0, 21, QJsonObject{{"before", 0}, {"after", 8}, {"line", 115}}},
        QJsonArray{115, 143, QJsonObject{{"before", 6}, {"after", 6}, {"line_pt", 14}, {"exact", true}}},
        QJsonArray{144, 162,
                   QJsonObject{{"before", 12}, {"after", 12}, {"auto_before", true}, {"auto_after", true}, {"line", 100}}}};
    return body;
}

} // namespace

class TestClipboardOutput : public QObject {
    Q_OBJECT

    testing::FakeDesk desk;
    // Shares the desk's log, so what the office roads record lands beside the keyboard and window
    // entries.
    testing::FakeOfficeRoads office{desk.log};

    // Expected files sit in the directory fixed at build time by CLIPBOARD_OUTPUT_DIR and are
    // named after each row's name column.
    static QString expected_path(const QString &name) { return QStringLiteral(CLIPBOARD_OUTPUT_DIR "/") + name; }

    // A file that cannot be opened yields a marker naming its path, so the comparison fails with a
    // readable difference instead of matching empty output.
    static QString read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("(missing: %1)").arg(path);
        return QString::fromUtf8(file.readAll());
    }

    // A failed open records a test failure and returns from this helper only; the caller still
    // goes on to compare.
    static void write(const QString &path, const QString &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private slots:
    // The foreground window's class, title and process decide which flavours the host receives;
    // the name column picks the pair of expected files.
    void flavours_data()
    {
        QTest::addColumn<QString>("window_class");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("name");
        QTest::newRow("an editor: Word-marked HTML") << "Notepad" << "notes" << "notepad.exe" << "word_html";
        QTest::newRow("new Outlook: unmarked HTML") << "Olk" << "mail" << "olk.exe" << "unmarked_html";
        QTest::newRow("Teams: line breaks only") << "Teams" << "chat" << "ms-teams.exe" << "line_breaks";
        QTest::newRow("ChatGPT: Word-marked line breaks") << "Chrome" << "ChatGPT" << "chrome.exe" << "chatgpt";
        QTest::newRow("LinkedIn: plain text only") << "Chrome" << "Feed | LinkedIn" << "chrome.exe" << "plain";
        // Uses the class constant from hotkeys, so this row follows whatever class the inserter
        // treats as Word's.
        QTest::newRow("Word without its road: paragraphs") << hotkeys::WORD_WINDOW_CLASS << "doc" << "winword.exe"
                                                           << "word_paragraphs";
    }
    void flavours()
    {
        QFETCH(QString, window_class);
        QFETCH(QString, title);
        QFETCH(QString, process);
        QFETCH(QString, name);
        desk.windows.set_foreground(FOREGROUND);
        desk.windows.set_window(FOREGROUND, {window_class.toStdString(), title.toStdString(), 0,
                                             "C:\\Apps\\" + process.toStdString()});
        // The host is registered only for the insertion and cleared before gui goes out of scope
        // at the end of the row.
        testing::HostThread gui(desk.log);
        desk.host.set(&gui.host);
        hotkeys::Inserter(desk.windows, desk.keyboard, desk.clock, desk.host, office).type_text(formatted_body());
        desk.host.set(nullptr);

        const QString html_path = expected_path(name + ".html");
        const QString text_path = expected_path(name + ".txt");
        // The HTML file is written only when HTML was produced; for rows without it no file is
        // created, and the comparison below then expects empty HTML.
        if (qEnvironmentVariableIsSet("ZUB_WRITE_CLIPBOARD_OUTPUT")) {
            if (!gui.host.html.isEmpty())
                write(html_path, gui.host.html);
            write(text_path, gui.host.text);
        }
        // An absent HTML file means no HTML flavour is expected, while the text file must always
        // exist.
        QCOMPARE(gui.host.html, QFile::exists(html_path) ? read(html_path) : QString());
        QCOMPARE(gui.host.text, read(text_path));
    }
};

QTEST_GUILESS_MAIN(TestClipboardOutput)
#include "tst_clipboard_output.moc"
