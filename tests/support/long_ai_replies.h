#pragma once
// The AI service's replies past the limits of what is read, as the rows of a data-driven test:
// the reply, the failure text it ends the attempt with, the most the attempt may read of it, and
// how much of an answer, in characters, may be shown when the failure comes.

#include "long_replies.h"
#include "stream_chunks.h"

#include <musecore/gemini_engine.h>
#include <services/result.h>

#include <QTest>

namespace long_replies {

inline void add_ai_rows()
{
    QTest::addColumn<loopback::Reply>("reply");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("answer_chars");

    const qint64 error_limit = 64 * 1024;
    const QString too_long = QStringLiteral("500: The error reply is longer than 64 KiB.");
    QTest::newRow("error body of 100 KB") << text(500, 100'000) << too_long << error_limit << qint64(0);
    QTest::newRow("error body of 1 MB") << text(500, 1'000'000) << too_long << error_limit << qint64(0);
    QTest::newRow("error body of 20 MB") << text(500, 20'000'000) << too_long << error_limit << qint64(0);
    // Read whole, and cut to a readable length.
    QTest::newRow("error body of exactly 64 KiB")
        << text(502, error_limit) << "502: " + QString(services::FAILURE_TEXT_CHARS - 5, u'x') + u'\u2026'
        << error_limit << qint64(0);
    QTest::newRow("data line that never ends")
        << endless_data_line(200'000'000) << "A line of the reply stream is longer than 1 MiB." << qint64(1024 * 1024)
        << qint64(0);
    // Each line short, the answer without end: ten times the longest answer, then nothing more. What
    // is read of it is held as it arrives, and the panel lays it out in its bubble.
    const QString piece(1000, u'w');
    const loopback::Piece pieces{stream_chunks::sse_event({piece}), std::chrono::milliseconds(0),
                                 10 * musecore::MAX_ANSWER_CHARS / piece.size()};
    const qint64 answer_bytes = musecore::MAX_ANSWER_CHARS * qint64(sizeof(QChar));
    QTest::newRow("answer that never ends")
        << loopback::Reply::event_stream({pieces}, loopback::Reply::Ending::Stall)
        << "The answer is longer than 1,000,000 characters." << 16 * answer_bytes << qint64(musecore::MAX_ANSWER_CHARS);
}

} // namespace long_replies
