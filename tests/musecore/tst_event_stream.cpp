// Reading the streamed answer: line ends, which lines count, the chunk's shape and its faults.
#include "event_stream.h"
#include "stream_chunks.h"

#include <QTest>

using stream_chunks::data_line;

namespace {

// What one run of the parser yields: every text piece it emitted, and its error text, which is
// empty when it succeeded.
struct Parsed {
    QStringList pieces;
    QString error;
};

// Feeds the pieces in turn and ends the stream.
Parsed parse(const QList<QByteArray> &writes)
{
    // A fresh parser for each call, so no state carries over between the splits that stream()
    // tries.
    musecore::EventStreamParser parser;
    Parsed parsed;
    bool sound = true;
    for (const QByteArray &bytes : writes)
        sound = sound && parser.feed(bytes, parsed.pieces);
    sound = sound && parser.finish();
    parsed.error = parser.error();
    // The bool results and error() must agree: failure exactly when the error text is non-empty.
    Q_ASSERT(sound == parsed.error.isEmpty());
    return parsed;
}

} // namespace

class TestEventStream : public QObject {
    Q_OBJECT

private slots:
    void stream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("error"); // a part of the failure text, or empty

        // hello.mid(6) in a row below drops the leading six bytes, "data: ", so that row can
        // rebuild the same line without the blank.
        const QByteArray hello = data_line({"Hel", "lo"});
        const QByteArray world = data_line({" world"});
        // Every line end ends a line, blank lines included; a data line is read as soon as its own
        // end arrives, so a single line end after world is enough, as the CR LF and CR rows show.
        QTest::newRow("LF") << hello + "\n\n" + world + "\n\n" << QStringList{"Hel", "lo", " world"} << "";
        QTest::newRow("CR LF") << hello + "\r\n\r\n" + world + "\r\n" << QStringList{"Hel", "lo", " world"} << "";
        // A CR without LF counts as a line end; in the mixed row the stream ends on a CR, which
        // finish() must take as the end of the last line, and "\r\n\r" gives two line ends, not
        // three.
        QTest::newRow("CR alone") << hello + "\r\r" + world + "\r" << QStringList{"Hel", "lo", " world"} << "";
        QTest::newRow("mixed, ending in CR")
            << hello + "\r\n\r" + world + "\r" << QStringList{"Hel", "lo", " world"} << "";
        // world has no line end, so finish() fails while the pieces of the complete first line are
        // kept.
        QTest::newRow("broken off inside the last line")
            << hello + "\n" + world << QStringList{"Hel", "lo"} << "broke off in the middle of a line";
        QTest::newRow("event, id and comment lines") << "event: message\nid: 7\n: keep-alive\nretry: 10\n" + hello
                + "\n\n" << QStringList{"Hel", "lo"} << "";
        // Only the exact lower-case prefix "data: " with its blank marks a line to read; other
        // lines are skipped unparsed, so even the malformed JSON in the DATA: row causes no error.
        QTest::newRow("data: without the blank is ignored") << "data:" + hello.mid(6) + "\n" + world + "\n"
                                                            << QStringList{" world"} << "";
        QTest::newRow("DATA: in capitals is ignored") << "DATA: {\"x\": [}\n" + world + "\n"
                                                      << QStringList{" world"} << "";
        QTest::newRow("blank and event lines only") << QByteArray("\n\r\nevent: ping\n\n") << QStringList{} << "";
        // Parts whose text is empty, null or absent give no piece; only "kept" comes out.
        QTest::newRow("empty and text-less parts")
            << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"\"},{\"inlineData\":{}},"
                          "{\"text\":null},{\"text\":\"kept\"}]}}]}\n")
            << QStringList{"kept"} << "";
        // A chunk without usable candidates gives neither pieces nor an error.
        QTest::newRow("candidates empty, null or missing")
            << QByteArray("data: {\"candidates\":[]}\ndata: {\"candidates\":null}\n"
                          "data: {\"promptFeedback\":{\"blockReason\":\"SAFETY\"}}\n")
            << QStringList{} << "";
        QTest::newRow("content or parts missing")
            << QByteArray("data: {\"candidates\":[{\"finishReason\":\"STOP\"}]}\n"
                          "data: {\"candidates\":[{\"content\":{\"role\":\"model\"}}]}\n")
            << QStringList{} << "";
        QTest::newRow("only the first candidate counts")
            << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"first\"}]}},"
                          "{\"content\":{\"parts\":[{\"text\":\"second\"}]}}]}\n")
            << QStringList{"first"} << "";
        // JSON escapes are decoded, and raw UTF-8 bytes, here a four-byte character, are read as
        // UTF-8.
        QTest::newRow("escapes and non-ASCII text") << QByteArray(
            "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"a\\nb \\u00e9 \xf0\x9f\x98\x80\"}]}}]}\n")
                                                    << QStringList{QStringLiteral("a\nb \u00e9 \U0001F600")} << "";
        // An invalid byte is replaced; it does not fail the line.
        QTest::newRow("bytes that are not UTF-8 become U+FFFD")
            << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"a\xff"
                          "b\"}]}}]}\n")
            << QStringList{QStringLiteral("a\uFFFDb")} << "";
        // The malformed second line stops the stream: the first line's pieces stay, and world
        // after it is never read.
        QTest::newRow("pieces before a malformed line stay") << hello + "\n" + "data: {\"candidates\": [\n" + world
                + "\n" << QStringList{"Hel", "lo"} << "Invalid JSON in the reply stream: ";
        // Each data line is parsed on its own, so a JSON object spread over two lines is a fault,
        // not one chunk.
        QTest::newRow("data lines are never joined")
            << QByteArray("data: {\"candidates\":\ndata: []}\n") << QStringList{} << "Invalid JSON";
        // This row and the ones after it each break the chunk's expected shape at one level
        // (object, candidates array, candidate, content, parts, part, text) and expect a message
        // naming that level.
        QTest::newRow("chunk that is an array") << QByteArray("data: [1]\n") << QStringList{} << "not a JSON object";
        QTest::newRow("candidates not an array")
            << QByteArray("data: {\"candidates\":{}}\n") << QStringList{} << "\"candidates\" is not an array";
        QTest::newRow("candidate not an object")
            << QByteArray("data: {\"candidates\":[\"x\"]}\n") << QStringList{} << "a candidate is not an object";
        QTest::newRow("content not an object") << QByteArray("data: {\"candidates\":[{\"content\":[]}]}\n")
                                               << QStringList{} << "\"content\" is not an object";
        QTest::newRow("parts not an array") << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":\"x\"}}]}\n")
                                            << QStringList{} << "\"parts\" is not an array";
        QTest::newRow("part not an object") << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":[1]}}]}\n")
                                            << QStringList{} << "a part is not an object";
        QTest::newRow("text not a string")
            << QByteArray("data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":5}]}}]}\n") << QStringList{}
            << "\"text\" is not a string";
        // A comment line gives no piece, but its missing line end at the close still fails the
        // stream.
        QTest::newRow("a last comment line without a line end counts too")
            << hello + "\n: bye" << QStringList{"Hel", "lo"} << "broke off";
    }

    void stream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, pieces);
        QFETCH(QString, error);
        // whole is the reference result; every split must match its pieces and its exact error.
        const Parsed whole = parse({stream});
        QCOMPARE(whole.pieces, pieces);
        QVERIFY2(error.isEmpty() ? whole.error.isEmpty() : whole.error.contains(error), qPrintable(whole.error));
        // The same bytes split in two at every place, and byte by byte, give the same result: a
        // UTF-8 character or a CR LF torn apart between writes arrives whole.
        for (qsizetype at = 1; at < stream.size(); ++at) {
            // at runs from 1 to size - 1, so neither write is empty; a 10-byte stream gives nine
            // splits.
            const Parsed split = parse({stream.left(at), stream.mid(at)});
            QCOMPARE(split.pieces, pieces);
            QCOMPARE(split.error, whole.error);
        }
        QList<QByteArray> bytes;
        for (char c : stream)
            bytes.append(QByteArray(1, c));
        // Byte by byte only the pieces are compared; the error of a failing stream is already
        // checked by the splits above.
        QCOMPARE(parse(bytes).pieces, pieces);
    }

    void lines_past_the_limit_are_refused_data()
    {
        // length counts the line's bytes without its end: ": " plus length - 2 x's makes a comment
        // line of exactly that length.
        QTest::addColumn<qsizetype>("length"); // of the line, without its end
        QTest::addColumn<qsizetype>("piece");  // the size of each write
        QTest::addColumn<bool>("refused");
        // whole is at least the line plus its end for every row it is used in (MAX_LINE_BYTES + 1
        // plus one line end is still below MAX_LINE_BYTES + 16), so the line arrives in one write;
        // 65536-byte writes spread it over many.
        const qsizetype whole = musecore::MAX_LINE_BYTES + 16;
        QTest::newRow("at the limit, in pieces") << musecore::MAX_LINE_BYTES << qsizetype(65536) << false;
        QTest::newRow("at the limit, whole") << musecore::MAX_LINE_BYTES << whole << false;
        QTest::newRow("a byte more, in pieces") << musecore::MAX_LINE_BYTES + 1 << qsizetype(65536) << true;
        QTest::newRow("a byte more, whole") << musecore::MAX_LINE_BYTES + 1 << whole << true;
        QTest::newRow("twice the limit, in pieces") << 2 * musecore::MAX_LINE_BYTES << qsizetype(65536) << true;
    }

    // A line longer than the limit is refused as soon as it is known to be, whether its end has
    // arrived or not; one of exactly the limit is read.
    void lines_past_the_limit_are_refused()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, piece);
        QFETCH(bool, refused);
        // The line after the long one is the data line "after", so a line at the limit must be
        // read past and "after" emitted.
        const QByteArray stream = ": " + QByteArray(length - 2, 'x') + "\n" + data_line({"after"}) + "\n";
        musecore::EventStreamParser parser;
        QStringList pieces;
        bool sound = true;
        qsizetype at = 0;
        // Stops at the first failed feed, which leaves at one write past the start of that write;
        // the last write is cut to what remains of the stream.
        for (; sound && at < stream.size(); at += piece)
            sound = parser.feed(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)), pieces);
        QCOMPARE(sound, !refused);
        if (refused) {
            QCOMPARE(parser.error(), QStringLiteral("A line of the reply stream is longer than 1 MiB."));
            // Refused with the write that took the line past the limit, not at the line's end.
            QVERIFY(at - piece <= musecore::MAX_LINE_BYTES);
            // "after" follows the long line, so on refusal nothing may have been emitted.
            QVERIFY(pieces.isEmpty());
        } else {
            QCOMPARE(pieces, QStringList{"after"});
        }
    }

    void nothing_is_read_after_a_fault()
    {
        musecore::EventStreamParser parser;
        QStringList pieces;
        // "nope" is not JSON, so the first feed fails; after that even a well-formed data line is
        // not read, and finish() reports failure too.
        QVERIFY(!parser.feed("data: nope\n", pieces));
        QVERIFY(!parser.feed(data_line({"late"}) + "\n", pieces));
        QVERIFY(!parser.finish());
        QVERIFY(pieces.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEventStream)
#include "tst_event_stream.moc"
