#pragma once
// Linear-time scanning helpers shared by the clipboard HTML rewrites. The rewrites copy what does
// not match unchanged and assemble their result from pieces; these helpers find tags and paired
// elements without the back-tracking that a lazy "anything" would cost on unclosed markup.

#include <glyphrun/unicode_space.h>

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace shellview::detail {

// Trimming and splitting at white space as the stored texts define it (glyphrun::is_unicode_space).
QString trimmed_ws(QStringView text);
// The words of text between runs of that white space; no empty words.
QStringList split_ws(QStringView text);

// True for letters, numbers and "_": the characters a regex word boundary looks at.
bool is_word_char(char32_t c);

// Finds the next occurrence of a literal at or after a position, remembering the last answer
// so that a left-to-right scan costs linear time overall.
class LiteralFinder {
public:
    LiteralFinder(const QString &text, QString needle, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    qsizetype from(qsizetype pos); // -1 when there is none
    qsizetype size() const { return needle_.size(); }

private:
    const QString &text_;
    QString needle_;
    Qt::CaseSensitivity cs_;
    qsizetype queried_ = -1;
    qsizetype cached_ = -2;
};

// One tag "<name ...>" or "</name ...>", as far as the next ">".
struct Tag {
    qsizetype begin = 0; // at "<"
    qsizetype end = 0;   // after ">"
    bool closing = false;
    QStringView name;  // as written
    QStringView attrs; // from the end of the name up to ">"
};

// Finds the tags whose name satisfies a test, in the order a regular expression of the form
// "<(/?)(names)\b([^>]*)>" would find them: a "<" that does not start such a tag is skipped
// and the search goes on at the next "<", also inside a rejected tag.
class TagScanner {
public:
    using NameTest = std::function<bool(QStringView name)>;
    TagScanner(const QString &text, NameTest accept, bool allow_closing);
    std::optional<Tag> next(qsizetype pos);
    // The accepted tag that starts exactly at pos, if any.
    std::optional<Tag> at(qsizetype pos);

private:
    std::optional<Tag> at_position(qsizetype at, bool &no_more);

    const QString &text_;
    NameTest accept_;
    bool allow_closing_;
    LiteralFinder lt_;
    LiteralFinder gt_;
};

// A test that accepts any of the given names, compared without regard to case.
TagScanner::NameTest names_in(std::initializer_list<const char *> names);

// Calls fn(start tag, content, position after the closing literal) for every element that starts
// with a tag accepted by the scanner and ends at the first following closing literal, in order;
// without a closing literal after a start tag nothing further can match.
void for_each_element(const QString &text, TagScanner &scanner, const QString &closing,
                      const std::function<void(const Tag &, QStringView content, qsizetype after)> &fn);

// Replaces every element that starts with a tag accepted by the scanner and ends at the first
// following closing literal by fn(start tag, content). Without a closing literal after a start
// tag nothing further can match and the rest is copied.
QString replace_elements(const QString &text, TagScanner &scanner, const QString &closing,
                         const std::function<QString(const Tag &, QStringView content)> &fn);

// True when every quote (" or ') opened in the text is closed again.
bool quotes_balanced(QStringView text);

// The CSS text without its comments, each to the nearest "*/"; an unclosed one stays.
QString without_css_comments(const QString &css);

// A tag's first quoted style attribute: where it stands in the attribute text and what it says.
struct StyleAttr {
    qsizetype start = -1; // -1: the tag has none
    qsizetype end = -1;
    QChar quote = u'"';
    QString text;
};
StyleAttr find_style_attr(QStringView attrs);

// The attribute text with css appended to its style attribute (after a ";"), or a new one.
QString with_style(QStringView attrs, const QString &css, const StyleAttr &style);

// The text without the start and end tags that the scanner's name test accepts; what stands
// between them stays.
QString without_tags(const QString &text, TagScanner::NameTest accept);

// The text with every "<...>" removed (what "<[^>]+>" removes).
QString strip_tags(const QString &text);

// Calls fn(selectors, body) for every CSS rule "selectors{body}" where neither part holds a
// brace, as "([^{}]+)\{([^{}]*)\}" finds them.
void for_each_css_rule(QStringView css, const std::function<void(QStringView, QStringView)> &fn);

// The content of every "<style...>...</style>" element whose start tag passes the name test.
void for_each_style_block(const QString &html, const std::function<void(QStringView content)> &fn);

} // namespace shellview::detail
