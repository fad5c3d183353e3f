// RTF conversion through a hidden Word, on the fake Word: one instance for many conversions,
// hardened set-up, and a failure that leaves no document, no temporary file and no instance.
#include "fake_word.h"
#include "paste/rtf_conversion.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace shellview;

namespace {

// Every conversion below is handed these bytes, and each check compares them byte for byte with
// what the fake Word opened, so the converter must pass them through unchanged.
const QByteArray RTF(" {\\rtf1\\ansi{\\b Converted} text\\par}\r\n\0\xff", 33);

QStringList leftover_rtf_files()
{
    // After initTestCase the temp folder is temp_, so only files this test's conversions left
    // behind can match.
    return QDir::temp().entryList({QStringLiteral("zub-paste-*.rtf")}, QDir::Files);
}

bool wrote(const FakeWord &word, const std::string &line)
{
    // Matches whole recorded writes exactly, so "Word.Visible=false" must appear as one entry and
    // not as part of another.
    const auto writes = word.recorder->writes();
    return std::find(writes.begin(), writes.end(), line) != writes.end();
}

} // namespace

class TestRtfConversion : public QObject {
    Q_OBJECT

    // A temporary folder of this test's own, so that other tests' files never count.
    QTemporaryDir temp_;

private slots:
    void initTestCase()
    {
        QVERIFY(temp_.isValid());
        // QDir::tempPath reads TMPDIR on Unix, so the converter's temporary RTF files land in
        // temp_.
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        // Compared in canonical form so a temp path reached through a symlink still matches, and
        // the redirect is known to have taken effect before any test relies on it.
        QCOMPARE(QDir::tempPath(), QDir(temp_.path()).canonicalPath());
    }

    void rtfFlavour_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QByteArray>("found"); // "<none>": no flavour
        // The first RTF format in the clipboard's order wins, and the Windows clipboard name "Rich
        // Text Format" is matched in any case.
        QTest::newRow("first of two in order")
            << QStringList{"text/plain", "text/rtf", "application/x-qt-windows-mime;value=\"Rich Text Format\""}
            << QByteArray("text/rtf");
        QTest::newRow("name in any case") << QStringList{"application/x-qt-windows-mime;value=\"RICH TEXT FORMAT\""}
                                          << QByteArray("application/x-qt-windows-mime;value=\"RICH TEXT FORMAT\"");
        QTest::newRow("no rtf") << QStringList{"text/plain", "text/html"} << QByteArray("<none>");
    }
    void rtfFlavour()
    {
        QFETCH(QStringList, formats);
        QFETCH(QByteArray, found);
        QMimeData md;
        // Each format's data is its own name, so the returned bytes show which format was picked.
        for (const QString &f : formats)
            md.setData(f, f.toUtf8());
        const std::optional<QByteArray> bytes = rtf_bytes_from_mime(&md);
        QCOMPARE(bytes.value_or("<none>"), found);
    }

    void emptyRtfIsEmptyBytes()
    {
        QMimeData md;
        md.setData(QStringLiteral("text/rtf"), QByteArray());
        // An empty RTF format is a present value with no bytes, not std::nullopt, so callers can
        // tell "empty" from "absent".
        QVERIFY(rtf_bytes_from_mime(&md).has_value());
        QVERIFY(rtf_bytes_from_mime(&md)->isEmpty());
    }

    void oneWordForTwoConversions()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        for (int i = 0; i < 2; ++i) {
            // Each conversion returns the HTML the fake Word copied, and closes its document and
            // deletes its temporary file before returning.
            QCOMPARE(converter.convert(RTF).value_or(QString()), word.copied_html);
            QCOMPARE(word.opened_bytes, RTF);
            QCOMPARE(word.open_documents, 0);
            QVERIFY(leftover_rtf_files().isEmpty());
        }
        // Two conversions started Word once: the instance is reused, not restarted per call.
        QCOMPARE(word.started, 1);
        QCOMPARE(word.running(), 1); // kept for the next conversion
        QVERIFY(word.opened_path.endsWith(QStringLiteral(".rtf")));
        QVERIFY(word.opened_path.startsWith(QDir::tempPath()));
        // Hidden, silent, macros forced off, read-only, not in the recent files.
        QVERIFY(wrote(word, "Word.Visible=false"));
        QVERIFY(wrote(word, "Word.DisplayAlerts=0"));
        QVERIFY(wrote(word, "Word.AutomationSecurity=3"));
        const auto writes = word.recorder->writes();
        // rfind with position 0 only matches at the start, so this finds the first write beginning
        // with "Documents.Open(".
        const auto open = std::find_if(writes.begin(), writes.end(),
                                       [](const std::string &w) { return w.rfind("Documents.Open(", 0) == 0; });
        QVERIFY(open != writes.end());
        // The recorded Open call must end with exactly these three arguments.
        QVERIFY2(QString::fromStdString(*open).endsWith(QStringLiteral(",false,true,false)")), open->c_str());
        // Only shutdown ends the kept instance.
        converter.shutdown();
        QCOMPARE(word.running(), 0);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("member");
        // Each row makes one member fail, covering creating Word, hardening it, opening, copying
        // and closing the document.
        QTest::newRow("start") << "create";
        QTest::newRow("set-up") << "AutomationSecurity";
        QTest::newRow("open") << "Open";
        QTest::newRow("copy") << "Copy";
        QTest::newRow("close") << "Close";
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, member);
        FakeWord word;
        word.recorder->fail(member.toStdString(), 1, platform::fake::Recorder::always);
        HiddenWordRtfConverter converter(word.automation);
        // Whatever stage fails, convert returns std::nullopt and Word is quit rather than kept.
        QVERIFY(!converter.convert(RTF).has_value());
        QCOMPARE(word.running(), 0);
        // A document whose Close fails cannot be closed by anyone; quitting Word ends it.
        if (member != u"Close")
            QCOMPARE(word.open_documents, 0);
        QVERIFY(leftover_rtf_files().isEmpty());
    }

    void wordEndedFromOutside()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        QVERIFY(converter.convert(RTF).has_value());
        word.dead = true; // gone without Quit
        // The converter notices the dead instance and starts a new one, so the second conversion
        // still succeeds and started reaches 2.
        QVERIFY(converter.convert(RTF).has_value());
        QCOMPARE(word.started, 2);
    }

    void noHtmlKeepsWord()
    {
        FakeWord word;
        // With no HTML copied the conversion fails, but Word itself worked, so the instance is
        // kept and only the document is closed.
        word.copied_html.clear();
        HiddenWordRtfConverter converter(word.automation);
        QVERIFY(!converter.convert(RTF).has_value());
        QCOMPARE(word.running(), 1);
        QCOMPARE(word.open_documents, 0);
    }

    void shutdownWithoutInstance()
    {
        FakeWord word;
        HiddenWordRtfConverter converter(word.automation);
        // Shutdown with no instance does nothing. Later calls after one conversion quit that
        // instance once in all, so quit stays 1.
        converter.shutdown();
        QVERIFY(converter.convert(RTF).has_value());
        converter.shutdown();
        converter.shutdown();
        QCOMPARE(word.quit, 1);
    }

    // Linux has no Word: the system's automation cannot create one.
    void systemConverterFailsQuietly()
    {
        // Uses the system converter and its shared instance, not the fake Word.
        QVERIFY(!word_rtf_converter().convert(RTF).has_value());
        shutdown_word_com_instance();
        QVERIFY(leftover_rtf_files().isEmpty());
    }
};

QTEST_MAIN(TestRtfConversion)
#include "tst_rtf_conversion.moc"
