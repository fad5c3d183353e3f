/*
 * Builds an HTML document for the clipboard from plain text and its style, font, size and link
 * runs, and can mark the fragment inside a body. HtmlBuilder first cuts the text at every run edge
 * so that each piece has one Key of attributes, filling the keys from the runs in the constructor.
 * document() then splits the text at newlines into segments (paragraphs, rules, bullet or numbered
 * lists) and writes each line as stretches of merged pieces. Families and hrefs are interned once
 * in their written form, while sizes live in sizes_ and are compared by value. para_spacing_css
 * turns a paragraph spec into margin and line-height CSS, and with_fragment_markers wraps a body's
 * content in StartFragment/EndFragment comments.
 */
#include <glyphrun/clipboard_html.h>

#include <glyphrun/runs.h>
#include <glyphrun/positions.h>
#include <glyphrun/separators.h>

#include "code_points.h"
#include "number_text.h"
#include "utf16_index.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace glyphrun {
namespace {

using namespace Qt::Literals::StringLiterals;

using detail::g_format;
using detail::plain_real;

constexpr char16_t LINE_SEPARATOR = 0x2028;

// Both heads end inside an open style attribute; document() appends the declarations and closes it
// with "\">".
const QString WORD_HEAD = QStringLiteral(
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:w=\"urn:schemas-microsoft-com:office:word\""
    " xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head><meta name=\"ProgId\" content=\"Word.Document\" />"
    "<meta name=\"Generator\" content=\"Microsoft Word 15\" />"
    "<style>p.MsoNormal{margin:0pt;}</style></head><body style=\"");
const QString PLAIN_HEAD = QStringLiteral("<html><head></head><body style=\"");


// & < > " and ' as character references (QString::toHtmlEscaped leaves ' alone); with
// soft_breaks, U+2028 as <br>.
void append_escaped(QString &out, QStringView text, bool soft_breaks = false)
{
    // Start of the stretch not yet copied, so plain text goes out in slices rather than character
    // by character: "a<b" writes "a", then "&lt;", and the final append writes "b".
    qsizetype plain_from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringView reference;
        switch (text[i].unicode()) {
        // Without soft_breaks the view is null, so the separator is copied as it stands.
        case LINE_SEPARATOR: reference = soft_breaks ? QStringView(u"<br>") : QStringView(); break;
        case '&': reference = u"&amp;"; break;
        case '<': reference = u"&lt;"; break;
        case '>': reference = u"&gt;"; break;
        case '"': reference = u"&quot;"; break;
        case '\'': reference = u"&#x27;"; break;
        default: break;
        }
        // A null reference means the character needs no escape; the literal views above are never
        // null.
        if (reference.isNull())
            continue;
        out += text.mid(plain_from, i - plain_from);
        out += reference;
        plain_from = i + 1;
    }
    out += text.mid(plain_from);
}

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

// A family as it stands in font-family:'...' inside a double-quoted style attribute: first
// the text of a CSS string (a backslash, the quote and control characters as CSS escapes, so
// nothing ends the string or the declaration), then escaped for the attribute. Nothing is
// dropped, so the font still matches by its name.
QString quoted_family(const QString &family)
{
    QString css;
    css.reserve(family.size() + 2);
    // Walks by code points, so a surrogate pair reaches append_code_point whole and is never split
    // by an escape.
    for (qsizetype i = 0; i < family.size();) {
        const char32_t c = detail::next_code_point(family, i);
        if (c == u'\\' || c == u'\'') {
            css += u'\\';
            css += QChar(char16_t(c));
        } else if (c < 0x20 || c == 0x7F) {
            // The space ends the hex escape, so a following hex digit is not read as part of it: a
            // tab becomes "\9 ".
            css += u'\\' + QString::number(uint(c), 16) + u' ';
        } else {
            detail::append_code_point(css, c);
        }
    }
    // The HTML escape comes after the CSS one, so the attribute parser restores the CSS text:
    // O'Neil becomes O\'Neil, then O\&#x27;Neil.
    return escaped(css);
}

// A point size: its value, and its text as written (an integer without a decimal point).
struct PointSize {
    double value = 0;
    QString text;
};

// Integers keep their integer text (Int 11 gives 11.0 and "11"); finite reals take plain_real's
// text; NaN, infinities and any other type give none.
std::optional<PointSize> point_size(const QVariant &size)
{
    switch (size.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short:
        return PointSize{size.toDouble(), QString::number(size.toLongLong())};
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort:
        return PointSize{size.toDouble(), QString::number(size.toULongLong())};
    case QMetaType::Double: case QMetaType::Float: {
        const double value = size.toDouble();
        if (std::isfinite(value))
            return PointSize{value, plain_real(value)};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Families and hrefs vary along the text: each distinct stored value is written once and
// known by its index; -1 is none. An empty value is a value of its own that writes nothing.
class Interned {
public:
    template <typename Write>
    int add(const QString &stored, Write write)
    {
        // The write callback runs only the first time a stored value is seen; later equal values
        // reuse its index.
        const auto known = index_.constFind(stored);
        if (known != index_.constEnd())
            return *known;
        written_.push_back(write(stored));
        const int index = int(written_.size() - 1);
        index_.insert(stored, index);
        return index;
    }
    const QString &operator[](int index) const { return written_[size_t(index)]; }
    // False for -1 and for a value whose written form is empty, so neither produces any markup.
    bool writes(int index) const { return index >= 0 && !written_[size_t(index)].isEmpty(); }

private:
    std::vector<QString> written_;
    QHash<QString, int> index_;
};

// The six attributes of a piece of the text.
struct Key {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // font and href index into their Interned tables and size into sizes_; -1 means none.
    int font = -1;
    int size = -1;
    int href = -1;
};

// A Rule writes no text; the two list kinds group consecutive lines into one ul or ol.
enum class Kind { Paragraph, Rule, Bullets, Numbers };

struct Segment {
    Kind kind = Kind::Paragraph;
    qsizetype from = 0;  // the code points written as the line's text
    qsizetype to = 0;
    QString number;  // decimal digits of a numbered line's first number
    ParaSpec spec;   // empty: none
};

bool has_spec(const ParaSpec &spec) { return !spec.isEmpty(); }

// The decimal value of a run of Unicode digits, leading zeros dropped.
QString digits_value(QStringView digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size();) {
        // Leading zeros are skipped until the first non-zero digit: "007" gives "7", and "000"
        // falls back to "0".
        const int digit = QChar::digitValue(detail::next_code_point(digits, i));
        if (out.isEmpty() && digit == 0)
            continue;
        out += QChar(u'0' + digit);
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// Sets the kind of a line (and a numbered line's number); returns the code points its list
// marker takes.
qsizetype classify(const QString &line, Segment &seg)
{
    // A rule line keeps from and to at 0, so none of its text is written.
    if (is_separator_line(line)) {
        seg.kind = Kind::Rule;
        return 0;
    }
    const ListMarker marker = list_marker(line);
    if (marker.kind == ListMarker::Kind::Bullet) {
        seg.kind = Kind::Bullets;
        return 2;
    }
    if (marker.kind != ListMarker::Kind::Number)
        return 0;
    seg.kind = Kind::Numbers;
    seg.number = digits_value(marker.number);
    // The marker's length is in UTF-16 units and is converted to code points, because segments
    // count code points.
    return detail::code_point_count(QStringView(line).first(marker.length));
}

class HtmlBuilder {
public:
    HtmlBuilder(const QString &plain, const QList<StyleRun> &style_runs, const QJsonArray &font_runs,
                const QJsonArray &size_runs, const QJsonArray &link_runs, const HtmlOptions &options)
        : plain_(plain), options_(options)
    {
        // Run positions and edges are in code points, not UTF-16 units.
        const qsizetype n = detail::code_point_count(plain);
        const QList<FontRun> fonts = valid_font_runs(font_runs, n);
        const QList<SizeRun> sizes = valid_size_runs(size_runs, n);
        const QList<LinkRun> links = valid_link_runs(link_runs, n);
        // The edges must exist before keys_ can be sized to one key per piece.
        cut_at_run_edges(n, style_runs, fonts, sizes, links);

        // The default font and size are the starting key of every piece; font and size runs then
        // overwrite them.
        Key fill;
        if (!options.default_font.isEmpty())
            fill.font = fonts_.add(options.default_font, quoted_family);
        if (const auto size = point_size(options.default_size))
            fill.size = add_size(*size);
        // There are edges_.size() - 1 pieces, so an empty text, whose edges collapse to {0}, has
        // no keys.
        keys_.assign(edges_.size() - 1, fill);

        // Bold, italic and underline are ORed, so overlapping style runs combine their flags.
        for (const StyleRun &run : style_runs) {
            for_pieces(run.start, run.end, [&run](Key &key) {
                key.bold = key.bold || run.bold;
                key.italic = key.italic || run.italic;
                key.underline = key.underline || run.underline;
            });
        }
        // Font, size and link runs assign rather than combine, so where two overlap the later run
        // wins.
        for (const FontRun &run : fonts)
            fill_range(run.start, run.end, &Key::font, fonts_.add(run.value, quoted_family));
        for (const SizeRun &run : sizes) {
            const double snapped = snap_size(run.value);
            if (std::isfinite(snapped))  // a huge size overflows while snapping
                fill_range(run.start, run.end, &Key::size, add_real_size(snapped));
        }
        // Hrefs are stored already escaped, and append_stretch writes them as they are.
        for (const LinkRun &run : links)
            fill_range(run.start, run.end, &Key::href, hrefs_.add(run.value, escaped));
    }

    QString document() const
    {
        const QString &plain = plain_;
        std::vector<ParaSpec> specs;
        // Specs are used only with paragraph runs and without line_breaks_only; a line without one
        // gets an empty spec.
        if (!options_.para_runs.isEmpty() && !options_.line_breaks_only) {
            for (const auto &spec : line_para_specs(plain, options_.para_runs))
                specs.push_back(spec.value_or(ParaSpec()));
        }

        std::vector<Segment> segs;
        qsizetype pos = 0;
        // There is one line more than there are newlines, so a trailing newline yields a last
        // empty paragraph.
        const QStringList lines = plain.split(u'\n');
        for (qsizetype line_no = 0; line_no < lines.size(); ++line_no) {
            const QString &line = lines[line_no];
            const qsizetype length = detail::code_point_count(line);
            Segment seg;
            qsizetype skip = 0;
            if (!options_.line_breaks_only)
                skip = classify(line, seg);
            if (seg.kind != Kind::Rule) {
                // from skips the list marker, so only the item's text is written.
                seg.from = pos + skip;
                seg.to = pos + length;
            }
            if (size_t(line_no) < specs.size())
                seg.spec = specs[size_t(line_no)];
            segs.push_back(std::move(seg));
            // The +1 counts the newline itself: for "ab\ncd" the segments cover 0..2 and 3..5.
            pos += length + 1;
        }

        QString html = options_.word_html ? WORD_HEAD : PLAIN_HEAD;
        // A rough capacity guess, so that appending rarely reallocates.
        html.reserve(html.size() + 8 * plain.size() + 64 * lines.size());
        html += u"white-space:pre-wrap;";
        if (!options_.default_font.isEmpty())
            html += u" font-family:'"_s + quoted_family(options_.default_font) + u"';"_s;
        // A size of 0 writes no font-size, here and in append_stretch.
        if (const auto size = point_size(options_.default_size); size && size->value != 0)
            html += u" font-size:"_s + size->text + u"pt;"_s;
        html += u"\">";
        // This index only moves forward, so append_blocks must visit the lines in text order.
        detail::ForwardUtf16Index utf16_at(plain_);
        append_blocks(html, segs, utf16_at);
        html += u"</body></html>";
        return html;
    }

private:
    // There is no deduplication here; the default size is added through this, so an Int 11 and a
    // real 11.0 can be separate entries that same() treats as one.
    int add_size(const PointSize &size)
    {
        sizes_.push_back(size);
        return int(sizes_.size() - 1);
    }

    // Snapped sizes are deduplicated by their double value, so repeated runs of one size share an
    // entry.
    int add_real_size(double size)
    {
        const auto known = real_sizes_.constFind(size);
        if (known != real_sizes_.constEnd())
            return *known;
        return real_sizes_.insert(size, add_size({size, plain_real(size)})).value();
    }

    // Sizes compare by value, so 11 and 11.0 are one stretch, written as its first one.
    bool same(const Key &a, const Key &b) const
    {
        // Equal indexes also cover both sizes being -1; otherwise both must exist and have equal
        // values.
        const bool same_size = a.size == b.size
            || (a.size >= 0 && b.size >= 0 && sizes_[size_t(a.size)].value == sizes_[size_t(b.size)].value);
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.font == b.font
            && a.href == b.href && same_size;
    }

    // The text is cut where any run starts or ends, so every piece has one key throughout and
    // the work follows the number of runs, not of characters. edges_ holds each piece's first
    // code point and, last, the text's length.
    void cut_at_run_edges(qsizetype n, const QList<StyleRun> &styles, const QList<FontRun> &fonts,
                          const QList<SizeRun> &sizes, const QList<LinkRun> &links)
    {
        // Two edges per run plus 0 and n, the most that can be pushed.
        edges_.reserve(size_t(2 * (styles.size() + fonts.size() + sizes.size() + links.size()) + 2));
        edges_.push_back(0);
        edges_.push_back(n);
        const auto add_edges = [this, n](const auto &runs) {
            for (const auto &run : runs) {
                // Runs are clamped to the text, and an empty or inverted run adds no edge.
                const qsizetype start = std::max<qsizetype>(0, run.start);
                const qsizetype end = std::min<qsizetype>(run.end, n);
                if (start < end) {
                    edges_.push_back(start);
                    edges_.push_back(end);
                }
            }
        };
        add_edges(styles);
        add_edges(fonts);
        add_edges(sizes);
        add_edges(links);
        // With n = 10 and runs [2,5) and [4,8), the edges become 0,2,4,5,8,10, which gives five
        // pieces.
        std::sort(edges_.begin(), edges_.end());
        edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());  // an empty text: no pieces
    }

    // The index of the piece that holds code point k (0 <= k < the text's length).
    size_t piece_at(qsizetype k) const
    {
        // upper_bound finds the first edge after k, and the piece before it starts at or before k:
        // with edges 0,2,4,5,8,10 and k = 4 this is piece 2.
        return size_t(std::upper_bound(edges_.begin(), edges_.end(), k) - edges_.begin() - 1);
    }

    template <typename Change>
    void for_pieces(qsizetype start, qsizetype end, Change change)
    {
        start = std::max<qsizetype>(0, start);
        end = std::min(end, edges_.back());
        if (start >= end)
            return;
        // Each run's ends are edges, so every piece starting before end lies wholly inside the
        // run.
        for (size_t piece = piece_at(start); piece < keys_.size() && edges_[piece] < end; ++piece)
            change(keys_[piece]);
    }

    void fill_range(qsizetype start, qsizetype end, int Key::*field, int value)
    {
        // The pointer to member selects which field of the key the run sets.
        for_pieces(start, end, [field, value](Key &key) { key.*field = value; });
    }

    // The line's text, written straight into the document. Lines come in order.
    void append_line(QString &out, const Segment &seg, detail::ForwardUtf16Index &utf16_at) const
    {
        if (seg.from >= seg.to)
            return;
        size_t piece = piece_at(seg.from);
        for (qsizetype k = seg.from;;) {
            const Key key = keys_[piece];
            // Neighbouring pieces with equal keys merge into one stretch, but the merge stops at
            // the piece that holds the line's end.
            while (edges_[piece + 1] < seg.to && same(keys_[piece + 1], key))
                ++piece;
            // A piece can run past the newline, so the stretch is clipped to the line.
            const qsizetype end = std::min(edges_[piece + 1], seg.to);
            const qsizetype begin = utf16_at(k);  // asked before the end: the index only moves on
            append_stretch(out, begin, utf16_at(end), key);
            if (end == seg.to)
                return;
            k = end;
            ++piece;
        }
    }

    // Nested from outside in: a, u, i, b, span, text (given in UTF-16 indexes).
    void append_stretch(QString &out, qsizetype begin, qsizetype end, const Key &key) const
    {
        const bool has_font = fonts_.writes(key.font);
        // A size of 0 counts as no size, the same rule the body style uses.
        const bool has_size = key.size >= 0 && sizes_[size_t(key.size)].value != 0;
        const bool has_href = hrefs_.writes(key.href);
        if (has_href) {
            out += u"<a href=\"";
            out += hrefs_[key.href];
            out += u"\">";
        }
        if (key.underline)
            out += u"<u>";
        if (key.italic)
            out += u"<i>";
        if (key.bold)
            out += u"<b>";
        if (has_font || has_size) {
            out += u"<span style=\"";
            if (has_font) {
                out += u"font-family:'";
                out += fonts_[key.font];
                out += u'\'';
            }
            if (has_font && has_size)
                out += u"; ";
            if (has_size) {
                out += u"font-size:";
                out += sizes_[size_t(key.size)].text;
                out += u"pt";
            }
            out += u"\">";
        }
        // soft_breaks is on, so a U+2028 inside the text becomes <br>.
        append_escaped(out, QStringView(plain_).mid(begin, end - begin), true);
        if (has_font || has_size)
            out += u"</span>";
        if (key.bold)
            out += u"</b>";
        if (key.italic)
            out += u"</i>";
        if (key.underline)
            out += u"</u>";
        if (has_href)
            out += u"</a>";
    }

    // Neighbouring lines mostly share one spec: remember the last one written.
    const QString &spacing_css(const ParaSpec &spec) const
    {
        // The fields are mutable so that document(), a const method, can cache; the cache is keyed
        // by the whole spec.
        if (last_css_.isNull() || spec != last_spec_) {
            last_spec_ = spec;
            last_css_ = para_spacing_css(spec, options_.word_html);
        }
        return last_css_;
    }

    QString block_style(const ParaSpec &spec) const
    {
        return has_spec(spec) ? spacing_css(spec) : QStringLiteral("margin:0;");
    }

    // Automatic spacing stands only before the first and after the last item of a list.
    QString item_style(ParaSpec spec, bool first, bool last) const
    {
        // The spec is a copy, so zeroing before or after leaves the segment's own spec unchanged.
        if (!has_spec(spec))
            return QStringLiteral("margin:0;");
        // With three items, the first keeps its automatic space before and the last its space
        // after; the middle item loses both.
        if (!first && spec.value(u"auto_before").toBool())
            spec.insert(u"before", 0.0);
        if (!last && spec.value(u"auto_after").toBool())
            spec.insert(u"after", 0.0);
        return block_style(spec);
    }

    void append_blocks(QString &html, const std::vector<Segment> &segs, detail::ForwardUtf16Index &utf16_at) const
    {
        // Every line goes into a single margin-less paragraph, with <br> between lines and no list
        // or rule detection.
        if (options_.line_breaks_only) {
            html += u"<p style=\"margin:0;\">";
            for (size_t i = 0; i < segs.size(); ++i) {
                if (i > 0)
                    html += u"<br>";
                append_line(html, segs[i], utf16_at);
            }
            html += u"</p>";
            return;
        }
        for (size_t idx = 0; idx < segs.size();) {
            const Segment &seg = segs[idx];
            switch (seg.kind) {
            case Kind::Rule:
                if (has_spec(seg.spec)) {
                    html += u"<hr style=\"";
                    html += spacing_css(seg.spec);
                    html += u"\">";
                } else {
                    html += u"<hr>";
                }
                ++idx;
                break;
            case Kind::Paragraph:
                html += u"<p style=\"";
                html += block_style(seg.spec);
                html += u"\">";
                // An empty paragraph gets a non-breaking space so that it is not written empty.
                if (seg.from < seg.to)
                    append_line(html, seg, utf16_at);
                else
                    html += u"&nbsp;";
                html += u"</p>";
                ++idx;
                break;
            case Kind::Bullets:
            case Kind::Numbers: {
                // The target counts on from a list's start, so a numbered line that does not
                // count on from the line above ("2024." after "2019.") starts a list of its own:
                // it kept only its place in the list and showed another number.
                size_t end = idx + 1;
                // A list runs over lines of the same kind, and numbered lines must each be one
                // more than the line above: "1." "2." "4." makes one list of two items, then a
                // list starting at 4.
                while (end < segs.size() && segs[end].kind == seg.kind
                       && (seg.kind == Kind::Bullets || segs[end].number == decimal_plus(segs[end - 1].number, 1)))
                    ++end;
                const QString tag = seg.kind == Kind::Bullets ? QStringLiteral("ul") : QStringLiteral("ol");
                html += u'<' + tag;
                // An ol starts at 1 by default, so start is written only for other numbers.
                if (seg.kind == Kind::Numbers && seg.number != u"1")
                    html += u" start=\""_s + seg.number + u'"';
                html += u" style=\"margin-top:0;margin-bottom:0;\">";
                for (size_t k = idx; k < end; ++k) {
                    html += u"<li style=\"";
                    html += item_style(segs[k].spec, k == idx, k == end - 1);
                    html += u"\">";
                    append_line(html, segs[k], utf16_at);
                    html += u"</li>";
                }
                html += u"</"_s + tag + u'>';
                idx = end;
                break;
            }
            }
        }
    }

    // Held by reference, so the builder must not outlive the text and options;
    // build_html_for_clipboard uses it within a single expression.
    const QString &plain_;
    const HtmlOptions &options_;
    std::vector<qsizetype> edges_;
    std::vector<Key> keys_;  // one per piece
    Interned fonts_;
    Interned hrefs_;
    std::vector<PointSize> sizes_;
    // Maps a snapped real size to its entry in sizes_.
    QHash<double, int> real_sizes_;
    mutable ParaSpec last_spec_;
    mutable QString last_css_;
};

} // namespace

QString para_spacing_css(const ParaSpec &spec, bool word_html)
{
    const QJsonValue before = spec.value(u"before");
    const QJsonValue after = spec.value(u"after");
    // Both before and after must be numbers, or the spec gives no CSS at all.
    if (!before.isDouble() || !after.isDouble())
        return {};
    QString css = u"margin:"_s + g_format(before.toDouble()) + u"pt 0 "_s + g_format(after.toDouble()) + u"pt 0;"_s;
    // line_pt takes precedence over line; exact adds the Word rule that fixes the line height.
    if (spec.contains(u"line_pt")) {
        css += u"line-height:"_s + g_format(spec.value(u"line_pt").toDouble()) + u"pt;"_s;
        if (spec.value(u"exact").toBool())
            css += u"mso-line-height-rule:exactly;";
    } else if (spec.contains(u"line")) {
        const double line = spec.value(u"line").toDouble();
        // Word reads a percentage, while other targets get a multiplier of 1.2 per 100: a line of
        // 150 gives 1.8.
        css += word_html ? u"line-height:"_s + g_format(line) + u"%;"_s
                         : u"line-height:"_s + g_format(1.2 * line / 100) + u';';
    }
    return css;
}

QString build_html_for_clipboard(const QString &plain, const QList<StyleRun> &style_runs,
                                 const QJsonArray &font_runs, const QJsonArray &size_runs,
                                 const QJsonArray &link_runs, const HtmlOptions &options)
{
    // The builder is a temporary, which is what lets it keep references to its arguments.
    return HtmlBuilder(plain, style_runs, font_runs, size_runs, link_runs, options).document();
}

QString with_fragment_markers(const QString &html)
{
    static const QString start_marker = QStringLiteral("<!--StartFragment-->");
    static const QString end_marker = QStringLiteral("<!--EndFragment-->");
    // Text that already carries a start marker is returned unchanged, so marking twice does
    // nothing.
    if (html.contains(QLatin1String("<!--StartFragment")))
        return html;
    // The body's opening tag: "<body" followed by its end or its attributes.
    qsizetype content = -1;
    // Matches such as "<bodyx" are skipped; only "<body" followed by '>', '/' or whitespace counts
    // as the tag.
    for (qsizetype at = html.indexOf(u"<body", 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(u"<body", at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + 5;
        if (after < html.size() && (html[after] == u'>' || html[after] == u'/' || html[after].isSpace())) {
            const qsizetype close = html.indexOf(u'>', after);
            // A body tag that never closes leaves content at -1, so the whole text gets wrapped.
            content = close < 0 ? -1 : close + 1;
            break;
        }
    }
    // The last closing tag is used, so "</body>" appearing earlier inside the content is not taken
    // for the end.
    const qsizetype end = html.lastIndexOf(u"</body>", -1, Qt::CaseInsensitive);
    QString marked;
    marked.reserve(html.size() + start_marker.size() + end_marker.size());
    // Without a usable body, or with </body> before the content starts, the markers enclose the
    // whole text.
    if (content < 0 || end < content) {
        marked += start_marker;
        marked += html;
        marked += end_marker;
        return marked;
    }
    const QStringView text(html);
    marked += text.first(content);
    marked += start_marker;
    marked += text.sliced(content, end - content);
    marked += end_marker;
    marked += text.sliced(end);
    return marked;
}

} // namespace glyphrun
