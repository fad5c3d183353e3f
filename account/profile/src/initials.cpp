/*
 * Builds avatar initials from a name by splitting it into words at Unicode spaces and taking whole
 * code points from them. initials_of picks the characters, and avatar_initials caps the result at
 * two and upper-cases it for callers outside the library.
 */
#include "initials.h"

#include "profile/profile_window.h"

#include <glyphrun/code_points.h>
#include <glyphrun/unicode_space.h>

#include <QStringList>

namespace profile::detail {
namespace {

QStringList words_of(QStringView text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        // A hyphen is not a space, so "jean-luc picard" splits into two words.
        if (glyphrun::is_unicode_space(c.unicode())) {
            if (!word.isEmpty())
                words << std::exchange(word, QString());
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

QString first_code_points(const QString &text, int count)
{
    qsizetype end = 0;
    // Each round moves end past one code point, so a surrogate pair is never split. A count of 0
    // gives the empty text.
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        glyphrun::next_code_point(text, end);
    return text.first(end);
}

QString initials_of(const QString &full_name)
{
    const QStringList words = words_of(full_name);
    if (words.isEmpty())
        return {};
    if (words.size() == 1)
        return first_code_points(words.front(), 2);
    // Middle words are skipped: "Ada King Lovelace" gives "AL".
    return first_code_points(words.front(), 1) + first_code_points(words.back(), 1);
}

} // namespace profile::detail

namespace profile {

QString avatar_initials(const QString &full_name)
{
    // For example, "ada lovelace" gives "al" from initials_of, which becomes "AL" here.
    return detail::first_code_points(detail::initials_of(full_name), 2).toUpper();
}

} // namespace profile
