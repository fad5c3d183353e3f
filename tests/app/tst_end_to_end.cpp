// The real program on a private X server: xdotool types a command into a small Qt editor, and
// the command and its space are replaced by the snippet, bold where the snippet is bold.

#include <glyphrun/codec.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "private_x_server.h"

namespace {

const QString SNIPPET_PLAIN = "Kind regards from Jane";

QJsonObject library_with_signature()
{
    const QString encoded = glyphrun::encode_runs(SNIPPET_PLAIN, {{18, 22, true, false, false}});
    const QJsonObject sig{{"name", "Signature"}, {"command", "+sig"}, {"encoded_text", encoded},
                          {"font_runs", QJsonArray()}, {"size_runs", QJsonArray()}, {"link_runs", QJsonArray()},
                          {"uses", 0}};
    const QJsonObject cafe{{"name", "Coffee"}, {"command", "+café"}, {"encoded_text", "Coffee for two"}};
    return QJsonObject{{"snippets", QJsonArray{sig, cafe}}};
}

bool is_bold_at(const QTextEdit &editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;
    QProcess program;
    QTextEdit editor;

    void xdotool_type(const QString &text)
    {
        QCOMPARE(QProcess::execute("xdotool", {"type", "--delay", "40", text}), 0);
    }
    QString library_path() const { return data_home.filePath("ZubDesk/library.json"); }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY(data_home.isValid());
        QDir().mkpath(data_home.filePath("ZubDesk"));
        QFile file(library_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(library_with_signature()).toJson());
        file.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        while (!output.contains("listening") && program.waitForReadyRead(20000))
            output += program.readAllStandardOutput();
        QVERIFY2(output.contains("listening"), output.constData());

        editor.setWindowTitle("Target");
        editor.resize(600, 300);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.setFocus();
    }

    void command_becomes_snippet()
    {
        editor.clear();
        xdotool_type("+sig ");
        QTRY_COMPARE_WITH_TIMEOUT(editor.toPlainText(), SNIPPET_PLAIN, 15000);
        QVERIFY(!is_bold_at(editor, 0));
        QVERIFY(is_bold_at(editor, 18));  // "Jane"
        QVERIFY(is_bold_at(editor, 21));

        const QMimeData *clipboard = QApplication::clipboard()->mimeData();
        QVERIFY(clipboard);
        QVERIFY(clipboard->hasHtml());
        QVERIFY(clipboard->html().contains("Jane"));
        QCOMPARE(clipboard->text(), library_with_signature()["snippets"][0]["encoded_text"].toString());

        // The use was counted and saved.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                QFile file(library_path());
                return file.open(QIODevice::ReadOnly)
                    && QJsonDocument::fromJson(file.readAll())["snippets"][0]["uses"].toInt() == 1;
            }(),
            5000);
    }

    // xdotool types "é" through a key code it remaps for the moment; the listener follows the
    // recorded mapping change.
    void character_outside_the_layout()
    {
        editor.clear();
        xdotool_type("+café ");
        QTRY_COMPARE_WITH_TIMEOUT(editor.toPlainText(), QString("Coffee for two"), 15000);
    }

    void other_words_stay()
    {
        editor.clear();
        xdotool_type("hello +si ");
        QTest::qWait(1500);
        QCOMPARE(editor.toPlainText(), "hello +si ");
    }

    void cleanupTestCase()
    {
        if (program.state() != QProcess::Running)
            return;
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEndToEnd>(argc, argv);
}

#include "tst_end_to_end.moc"
