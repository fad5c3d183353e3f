#pragma once
// Plain-text forms of a snippet body: link addresses written into the text, soft line
// breaks turned into real ones, and the invisible separators removed.

#include <glyphrun/glyphrun_export.h>

#include <QJsonArray>
#include <QString>

namespace glyphrun {

// Writes " (href)" after each link's text in an encoded text, unless the text already shows
// the address. With bare_urls, a link whose text is its own address (scheme, case and a
// trailing "/" aside) is reduced to that text, unstyled, so plain-text targets link it
// themselves. Malformed or out-of-range link runs are ignored; pieces of one link are joined,
// also where nothing but emoji (which the editor stores outside the link) stands between them.
GLYPHRUN_EXPORT QString inline_link_urls(const QString &encoded_text, const QJsonArray &link_runs,
                                         bool bare_urls = false);
// The same for a caller that has decoded the text already: plain is decode_runs(encoded_text).plain.
GLYPHRUN_EXPORT QString inline_link_urls(const QString &encoded_text, const QString &plain,
                                         const QJsonArray &link_runs, bool bare_urls);

// Every U+2028 becomes "\n", and the underline marks that a line break carries are dropped.
GLYPHRUN_EXPORT QString plain_line_breaks(const QString &text);

// U+2028, U+2029, U+200B and U+FEFF: characters that show nothing of their own.
constexpr bool is_invisible(char32_t c)
{
    return c == 0x2028 || c == 0x2029 || c == 0x200B || c == 0xFEFF;
}

// The text without U+2028, U+2029, U+200B and U+FEFF.
GLYPHRUN_EXPORT QString strip_invisible(const QString &text);

} // namespace glyphrun
