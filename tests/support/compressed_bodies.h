#pragma once
// Reply bodies compressed as servers send them with Content-Encoding "deflate" (a zlib stream) or
// "gzip", made from Qt's own compression so tests need no further library, and replies that carry them.

#include "loopback_http_server.h"

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <chrono>
#include <cstdint>

namespace compressed_bodies {

// The zlib stream of bytes: qCompress's output without the length Qt puts in front of it.
inline QByteArray deflate(const QByteArray &bytes)
{
    return qCompress(bytes).sliced(4);
}

inline std::uint32_t crc32(const QByteArray &bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The gzip member of bytes: its header, the raw deflate data of the zlib stream (without the
// stream's two-byte header and four-byte checksum), then the CRC-32 and length of bytes.
inline QByteArray gzip(const QByteArray &bytes)
{
    const QByteArray stream = deflate(bytes);
    QByteArray member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    member += stream.sliced(2, stream.size() - 6);
    std::array<char, 8> trailer;
    qToLittleEndian(crc32(bytes), trailer.data());
    qToLittleEndian(std::uint32_t(bytes.size()), trailer.data() + 4);
    return member + QByteArray(trailer.data(), trailer.size());
}

// A gzip member of 80 MB of one letter. Qt refuses to decode a body that expands this far, and the
// member is longer than Qt reads ahead of the program, so more of it arrives after the refusal.
inline const QByteArray &gzip_expanding_too_far()
{
    static const QByteArray member = gzip(QByteArray(80'000'000, 'x'));
    return member;
}

// The reply with its body pieces marked as compressed with encoding ("gzip" or "deflate").
inline loopback::Reply encoded(loopback::Reply reply, const QByteArray &encoding)
{
    reply.headers.append({QByteArrayLiteral("Content-Encoding"), encoding});
    return reply;
}

// The gzip member of bytes in two pieces: all its compressed data, then, after a pause, a trailer
// whose CRC-32 does not match. The whole of bytes decodes before the member fails its check.
inline QList<loopback::Piece> gzip_failing_its_check(const QByteArray &bytes)
{
    using namespace std::chrono_literals;
    const QByteArray member = gzip(bytes);
    QByteArray trailer = member.right(8);
    trailer[0] = char(trailer[0] ^ 0x55);
    return {{member.chopped(8)}, {trailer, 30ms}};
}

} // namespace compressed_bodies
