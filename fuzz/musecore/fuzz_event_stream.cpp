// The reply stream reader takes any bytes, and how the bytes are split into network reads never
// changes what it reads: the first input byte chooses the split, the rest is the stream.
#include "event_stream.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

struct Read {
    QStringList pieces;
    QString error;
};

Read read_in_pieces(QByteArrayView stream, qsizetype piece_size)
{
    musecore::EventStreamParser parser;
    Read read;
    bool sound = true;
    for (qsizetype at = 0; sound && at < stream.size(); at += piece_size)
        sound = parser.feed(stream.sliced(at, std::min(piece_size, stream.size() - at)), read.pieces);
    if (sound)
        parser.finish();
    read.error = parser.error();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece_size = 1 + data[0] % 17;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Read whole = read_in_pieces(stream, std::max<qsizetype>(stream.size(), 1));
    const Read split = read_in_pieces(stream, piece_size);
    if (whole.pieces != split.pieces || whole.error != split.error)
        std::abort();
    for (const QString &piece : whole.pieces) {
        if (piece.isEmpty())
            std::abort();
    }
    return 0;
}
