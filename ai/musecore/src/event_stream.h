#pragma once
// Reads a streamed model answer: server-sent events arriving in pieces of any size, split into
// lines at LF, CR or CR LF; each "data: " line holds one JSON chunk whose first candidate's parts
// carry the answer's text pieces. Lines are cut from the raw bytes before any decoding, so a UTF-8
// character split across pieces arrives whole.

#include "musecore/musecore_export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace musecore {

// The longest line the reader takes, in bytes. One chunk of an answer is far shorter; a longer
// line is refused as soon as it passes this, rather than held until it ends.
inline constexpr qsizetype MAX_LINE_BYTES = 1024 * 1024;

class MUSECORE_TEST_EXPORT EventStreamParser {
public:
    // Adds the non-empty text pieces of every line completed by bytes to pieces, in order. Returns
    // false at the first malformed data line or line longer than MAX_LINE_BYTES (see error()); the
    // parser then ignores what follows.
    bool feed(QByteArrayView bytes, QStringList &pieces);
    // The end of the stream: false when it broke off inside a line.
    bool finish();

    // Why the stream was refused; empty while it is sound.
    const QString &error() const { return error_; }

private:
    bool line(QByteArrayView text, QStringList &pieces);
    bool too_long();

    QByteArray partial_;    // the start of a line whose end has not arrived
    bool after_cr_ = false; // the last byte seen ended a line with CR: an LF right after it is part of it
    QString error_;
};

} // namespace musecore
