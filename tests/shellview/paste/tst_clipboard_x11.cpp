// The editor's copy on a real X clipboard, read by another process (xclip): it offers text/html
// and text/plain, the plain text being the encoded text. Starts its own Xvfb.
#include "document/body_load.h"
#include "paste_fixture.h"
#include "private_x_server.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>

namespace {

// Runs xclip while this process keeps serving the clipboard it owns.
QByteArray xclip_output(const QStringList &args)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), QStringList{"-o", "-selection", "clipboard"} + args);
    if (!xclip.waitForStarted(5000))
        return "<xclip did not start>";
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return "<xclip did not end>";
    return xclip.readAllStandardOutput();
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT

private slots:
    void copyOffersHtmlAndEncodedText()
    {
        TestEditor editor;
        glyphrun::SnippetBody body;
        body.encoded_text = QStringLiteral("Hi \U0001D5EF\U0001D5FC\U0001D5F9\U0001D5F1\nnext line");
        shellview::set_body_field_from_encoded(&editor, body);
        editor.selectAll();
        editor.copy();
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

        const QByteArray targets = xclip_output({"-t", "TARGETS"});
        QVERIFY2(targets.contains("text/html"), targets.constData());
        QVERIFY2(targets.contains("text/plain"), targets.constData());
        const QByteArray html = xclip_output({"-t", "text/html"});
        QVERIFY2(html.contains("<b><span style=\"font-family:'Segoe UI'; font-size:12pt\">bold</span></b>"),
                 html.constData());
        QVERIFY(html.contains("urn:schemas-microsoft-com:office:word"));
        QCOMPARE(QString::fromUtf8(xclip_output({"-t", "text/plain"})),
                 QStringLiteral("Hi \U0001D5EF\U0001D5FC\U0001D5F9\U0001D5F1 \nnext line"));
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestClipboardX11>(argc, argv);
}

#include "tst_clipboard_x11.moc"
