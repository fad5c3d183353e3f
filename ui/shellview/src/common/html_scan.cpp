/*
 * Scans HTML and CSS text by hand, without a parser. TagScanner finds tags by name, with two
 * LiteralFinders that remember their last hit for "<" and ">", and for_each_element pairs each
 * accepted tag with the next literal closing text. replace_elements, without_tags and strip_tags
 * rebuild the text from the pieces between matches. find_style_attr, quotes_balanced and
 * with_style work on a tag's style attribute text, while for_each_css_rule and
 * for_each_style_block walk style sheet rules. Positions are UTF-16 indexes.
 */
#include "common/html_scan.h"

#include "common/patterns.h"

#include <glyphrun/code_points.h>

#include <QChar>

#include <algorithm>

namespace shellview::detail {

QStringList split_ws(QStringView text)
{
    QStringList words;
    qsizetype start = -1;
    // The loop runs one past the end so a word touching the end is flushed: "  a  bc " gives "a"
    // and "bc", while empty or all-space text gives none.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || glyphrun::is_unicode_space(text.at(i).unicode());
        if (space && start >= 0) {
            words << text.sliced(start, i - start).toString();
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

QString trimmed_ws(QStringView text)
{
    return glyphrun::trimmed_unicode(text);
}

bool is_word_char(char32_t c)
{
    if (c < 0x80)
        return c == U'_' || (c | 0x20) - U'a' < 26u || c - U'0' < 10u;
    return QChar::isLetterOrNumber(c);
}

LiteralFinder::LiteralFinder(const QString &text, QString needle, Qt::CaseSensitivity cs)
    : text_(text), needle_(std::move(needle)), cs_(cs)
{
}

qsizetype LiteralFinder::from(qsizetype pos)
{
    // The remembered answer holds for any position between the last query and it.
    if (pos >= queried_ && (cached_ == -1 || cached_ >= pos))
        return cached_;
    queried_ = pos;
    // A one-character needle ("<", ">") takes the character search, several times faster.
    cached_ = needle_.size() == 1 ? text_.indexOf(needle_.front(), pos, cs_) : text_.indexOf(needle_, pos, cs_);
    return cached_;
}

TagScanner::TagScanner(const QString &text, NameTest accept, bool allow_closing)
    : text_(text), accept_(std::move(accept)), allow_closing_(allow_closing),
      lt_(text, QStringLiteral("<"), Qt::CaseSensitive), gt_(text, QStringLiteral(">"), Qt::CaseSensitive)
{
}

std::optional<Tag> TagScanner::next(qsizetype pos)
{
    for (qsizetype at = lt_.from(pos); at >= 0; at = lt_.from(at + 1)) {
        bool no_more = false;
        if (std::optional<Tag> tag = at_position(at, no_more))
            return tag;
        if (no_more)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Tag> TagScanner::at(qsizetype pos)
{
    bool no_more = false;
    if (pos >= text_.size() || text_.at(pos) != u'<')
        return std::nullopt;
    return at_position(pos, no_more);
}

std::optional<Tag> TagScanner::at_position(qsizetype at, bool &no_more)
{
    const QStringView view(text_);
    qsizetype p = at + 1;
    // Without allow_closing_, a "</" leaves an empty name and is rejected.
    const bool closing = allow_closing_ && p < view.size() && view.at(p) == u'/';
    if (closing)
        ++p;
    qsizetype nameEnd = p;
    // The name runs over word characters by code point, so a letter outside the BMP stays in it.
    for (qsizetype next = nameEnd; nameEnd < view.size(); nameEnd = next) {
        if (!is_word_char(glyphrun::next_code_point(view, next)))
            break;
    }
    const QStringView name = view.sliced(p, nameEnd - p);
    if (name.isEmpty() || !accept_(name))
        return std::nullopt;
    // The next ">" after the name closes the tag: "<b class=x>" at 0 gives name "b", attributes "
    // class=x" and end 11.
    const qsizetype close = gt_.from(nameEnd);
    if (close < 0) {
        no_more = true; // no ">" left: no later tag can be complete either
        return std::nullopt;
    }
    return Tag{at, close + 1, closing, name, view.sliced(nameEnd, close - nameEnd)};
}

TagScanner::NameTest names_in(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n).toLower();
    // The lowered list is copied into the lambda, so the initializer list need not outlive it.
    return [list](QStringView name) {
        // Every tag of the HTML comes here: an ASCII name is folded by hand, anything else by
        // Qt's full case folding (which matches, say, U+017F to "s").
        const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
        for (const QString &n : list) {
            if (name.size() != n.size())
                continue;
            if (ascii ? std::equal(name.begin(), name.end(), n.begin(),
                                   [](QChar a, QChar b) {
                                       // Only A to Z are lowered; the list is already lower case,
                                       // so "STYLE" matches "style".
                                       const char16_t lower =
                                           unsigned(a.unicode() - u'A') < 26u ? a.unicode() | 0x20 : a.unicode();
                                       return lower == b.unicode();
                                   })
                      : name.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
}

void for_each_element(const QString &text, TagScanner &scanner, const QString &closing,
                      const std::function<void(const Tag &, QStringView content, qsizetype after)> &fn)
{
    LiteralFinder close(text, closing);
    qsizetype pos = 0;
    // Elements do not nest. The content runs to the first closing text after the tag, and scanning
    // goes on after that closing text, so an inner tag of the same name is passed over. A tag with
    // no closing text after it ends the walk.
    while (const std::optional<Tag> tag = scanner.next(pos)) {
        const qsizetype end = close.from(tag->end);
        if (end < 0)
            break;
        pos = end + close.size();
        fn(*tag, QStringView(text).sliced(tag->end, end - tag->end), pos);
    }
}

QString replace_elements(const QString &text, TagScanner &scanner, const QString &closing,
                         const std::function<QString(const Tag &, QStringView content)> &fn)
{
    QString out;
    qsizetype copied = 0;
    for_each_element(text, scanner, closing, [&](const Tag &tag, QStringView content, qsizetype after) {
        // out stays null until the first element, which lets the text be returned unchanged when
        // none is found.
        if (out.isNull())
            out.reserve(text.size());
        out += QStringView(text).sliced(copied, tag.begin - copied);
        out += fn(tag, content);
        copied = after;
    });
    if (out.isNull())
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

QString without_css_comments(const QString &css)
{
    QString clean;
    qsizetype pos = 0;
    for (qsizetype open = css.indexOf(QStringLiteral("/*")); open >= 0; open = css.indexOf(QStringLiteral("/*"), pos)) {
        const qsizetype close = css.indexOf(QStringLiteral("*/"), open + 2);
        if (close < 0)
            break;
        clean += QStringView(css).sliced(pos, open - pos);
        pos = close + 2;
    }
    clean += QStringView(css).sliced(pos);
    return clean;
}

StyleAttr find_style_attr(QStringView attrs)
{
    StyleAttr attr;
    const QRegularExpressionMatch m = STYLE_ATTR_RE.match(attrs);
    if (!m.hasMatch())
        return attr;
    attr.start = m.capturedStart();
    attr.end = m.capturedEnd();
    // Capture 1 is the double-quoted value; otherwise the value is taken from capture 2 with a
    // single quote.
    const bool doubled = m.capturedStart(1) >= 0;
    attr.quote = doubled ? u'"' : u'\'';
    attr.text = m.captured(doubled ? 1 : 2);
    return attr;
}

bool quotes_balanced(QStringView text)
{
    // Inside a quote only the same quote closes it: a="it's" is balanced, a='x is not.
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        }
    }
    return quote.isNull();
}

QString with_style(QStringView attrs, const QString &css, const StyleAttr &style)
{
    if (style.start < 0)
        return attrs.toString() + QStringLiteral(" style=\"") + css + u'"';
    // An existing attribute is rewritten in its own quotes, with css after its text and a
    // semicolon: style="color:red" with "font-size:9pt" becomes style="color:red;font-size:9pt".
    return attrs.first(style.start).toString() + QStringLiteral("style=") + style.quote + style.text + u';' + css
        + style.quote + attrs.sliced(style.end).toString();
}

QString without_tags(const QString &text, TagScanner::NameTest accept)
{
    TagScanner tags(text, std::move(accept), true);
    QString out;
    qsizetype pos = 0;
    while (const std::optional<Tag> tag = tags.next(pos)) {
        out += QStringView(text).sliced(pos, tag->begin - pos);
        pos = tag->end;
    }
    // pos stays 0 only when no accepted tag was found; the text is then returned as it is.
    if (pos == 0)
        return text;
    out += QStringView(text).sliced(pos);
    return out;
}

QString strip_tags(const QString &text)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        // An unclosed "<" ends the loop and the rest is kept.
        if (lt < 0)
            break;
        // "<[^>]+>" needs at least one character before the ">".
        const qsizetype gt = text.indexOf(u'>', lt + 2);
        if (gt < 0)
            break;
        out += QStringView(text).sliced(pos, lt - pos);
        pos = gt + 1;
    }
    out += QStringView(text).sliced(pos);
    return out;
}

void for_each_css_rule(QStringView css, const std::function<void(QStringView, QStringView)> &fn)
{
    qsizetype runStart = 0; // start of the current run of characters other than braces
    qsizetype i = 0;
    while (i < css.size()) {
        const QChar c = css.at(i);
        if (c != u'{' && c != u'}') {
            ++i;
            continue;
        }
        // A rule needs a non-empty run before "{" and a "}" before any other brace: "p{color:red}"
        // calls fn("p", "color:red"), with the selector untrimmed.
        if (c == u'{' && i > runStart) {
            qsizetype j = i + 1;
            while (j < css.size() && css.at(j) != u'{' && css.at(j) != u'}')
                ++j;
            if (j < css.size() && css.at(j) == u'}') {
                fn(css.sliced(runStart, i - runStart), css.sliced(i + 1, j - i - 1));
                i = runStart = j + 1;
                continue;
            }
        }
        // Any other brace only starts a new run. In "@media x{a{b}}" the outer "{" meets another
        // "{", so only "a" with "b" is reported.
        runStart = ++i;
    }
}

void for_each_style_block(const QString &html, const std::function<void(QStringView content)> &fn)
{
    // Only opening style tags are matched; the content of each runs to the next literal
    // "</style>".
    TagScanner styles(html, names_in({"style"}), false);
    for_each_element(html, styles, QStringLiteral("</style>"),
                     [&](const Tag &, QStringView content, qsizetype) { fn(content); });
}

} // namespace shellview::detail
