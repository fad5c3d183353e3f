/*
 * Turns the text list of emoji sequences into strings: read_emoji_sequences parses it line by
 * line, and unicode_emoji_sequences keeps the result in a function-local static, so the file is
 * read on the first call only.
 */
#include "emoji/emoji_sequences.h"

#include "common/logging.h"

#include <resources/resource_root.h>

#include <QFile>

#include <optional>
#include <string>

namespace shellview {
namespace {

// The code points of one line without its comment; nullopt for anything else.
std::optional<QString> sequence_of(const QByteArray &content)
{
    // Fields are parted by single spaces after simplified(); each must parse as hexadecimal, be
    // nonzero, at most 0x10FFFF and not a surrogate, or the whole line is dropped: "1F44D 1F3FB"
    // gives one string of two code points, "1F44D ZZ" gives none.
    std::u32string code_points;
    for (const QByteArray &field : content.split(' ')) {
        bool ok = false;
        const uint value = field.toUInt(&ok, 16);
        const char32_t cp = value;
        if (!ok || value == 0 || value > 0x10FFFF || QChar::isSurrogate(cp))
            return std::nullopt;
        code_points += cp;
    }
    return QString::fromUcs4(code_points.data(), qsizetype(code_points.size()));
}

} // namespace

namespace detail {

QStringList read_emoji_sequences(const QString &path)
{
    QStringList sequences;
    QFile file(path);
    // An unreadable file yields an empty list, and the cache then keeps it empty.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lc_shellview).noquote()
            << QStringLiteral("no emoji sequences could be read from %1: %2; emoji with skin tones, flags "
                              "and joined emoji show as their parts")
                   .arg(path, file.errorString());
        return sequences;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (const qsizetype comment = line.indexOf('#'); comment >= 0)
            line.truncate(comment);
        const QByteArray content = line.simplified();
        if (content.isEmpty())
            continue;
        if (const auto sequence = sequence_of(content))
            sequences.append(*sequence);
    }
    return sequences;
}

} // namespace detail

const QStringList &unicode_emoji_sequences()
{
    static const QStringList sequences =
        detail::read_emoji_sequences(resources::resource_path(QStringLiteral("data/emoji_sequences.txt")));
    return sequences;
}

} // namespace shellview
