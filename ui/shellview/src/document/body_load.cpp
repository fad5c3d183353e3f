#include "document/body_load.h"

#include "common/constants.h"
#include "common/text_units.h"
#include "document/body_stretches.h"
#include "document/paragraph_spacing.h"
#include "document/point_sizes.h"
#include "document/separators.h"
#include "document/spacing_rules.h"
#include "emoji/emoji_finder.h"
#include "emoji/emoji_images.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include <QHash>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace shellview {
namespace {

// Characters at which QTextCursor::insertText starts a new block. Only "\n" separates the
// lines of a stored body, so the others are turned into it.
bool breaks_block(char32_t c)
{
    return c == U'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// Plain text with every block break a line feed ("\r\n" one line feed), and how code-point
// positions of the stored plain text move to it.
class LineBreakNormaliser {
public:
    // length: the code points of plain.
    LineBreakNormaliser(const QString &plain, qsizetype length) : original_length_(length)
    {
        // Every character that breaks a block is in the BMP, so one look at the UTF-16 units
        // tells whether there is anything to do.
        if (std::none_of(plain.cbegin(), plain.cend(), [](QChar c) { return breaks_block(c.unicode()); })) {
            text_ = plain;
            return;
        }
        const QList<uint> points = plain.toUcs4();
        QList<uint> out;
        out.reserve(points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            out.append(breaks_block(points[i]) ? U'\n' : points[i]);
            if (points[i] == U'\r' && i + 1 < points.size() && points[i + 1] == U'\n')
                removed_.append(++i);
        }
        text_ = QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
    }

    const QString &text() const { return text_; }
    qsizetype original_length() const { return original_length_; }

    qsizetype operator()(qsizetype pos) const
    {
        return pos - (std::lower_bound(removed_.cbegin(), removed_.cend(), pos) - removed_.cbegin());
    }

    // The runs moved to the normalised text; a run left empty is dropped.
    template <typename Run>
    QList<Run> moved(const QList<Run> &runs) const
    {
        if (removed_.isEmpty())
            return runs;
        QList<Run> out;
        for (Run run : runs) {
            run.start = (*this)(run.start);
            run.end = (*this)(run.end);
            if (run.start < run.end)
                out.append(run);
        }
        return out;
    }

private:
    QString text_;
    qsizetype original_length_ = 0;
    QList<qsizetype> removed_; // code-point positions of removed line feeds, ascending
};

// UTF-16 positions of every code-point offset of plain, built once for all runs.
QList<int> utf16_positions(const QString &plain)
{
    QList<int> positions(plain.size() + 1);
    int *out = positions.data();
    for (int i = 0; i < plain.size(); ++i) {
        if (detail::starts_code_point(plain, i))
            *out++ = i;
    }
    *out++ = int(plain.size());
    positions.resize(out - positions.data());
    return positions;
}

// The lines of a body about to be inserted, seen as the blocks they will become: which of
// them are list lines.
class LineNeighbourhood {
public:
    LineNeighbourhood(const QList<bool> &lists, qsizetype line) : lists_(lists), line_(line) {}
    bool is_list() const { return list_at(line_); }
    bool has_previous() const { return line_ > 0; }
    bool previous_is_list() const { return list_at(line_ - 1); }
    bool next_is_list() const { return list_at(line_ + 1); }
    // What the spacing of a line can depend on besides its spec.
    int shape() const { return is_list() * 8 + has_previous() * 4 + previous_is_list() * 2 + next_is_list(); }

private:
    bool list_at(qsizetype line) const { return line >= 0 && line < lists_.size() && lists_[line]; }

    const QList<bool> &lists_;
    qsizetype line_;
};

// The block format of each line: its stored spec, and the margins and line height that the
// spacing pass would give it, so that the blocks come out as the pass leaves them. One
// format object per distinct spec and neighbourhood.
class LineBlockFormats {
public:
    LineBlockFormats(const QTextBlockFormat &base, const QList<QStringView> &lines,
                     const QList<std::optional<glyphrun::ParaSpec>> &specs)
        : base_(base), specs_(specs)
    {
        lists_.reserve(lines.size());
        for (const QStringView line : lines)
            lists_.append(glyphrun::is_list_line(line));
    }

    const QTextBlockFormat &operator()(qsizetype line)
    {
        const std::optional<glyphrun::ParaSpec> spec = line < specs_.size() ? specs_[line] : std::nullopt;
        if (!last_spec_ || *last_spec_ != spec) {
            last_spec_ = spec;
            last_text_ = para_spec_text(spec ? QJsonValue(*spec) : QJsonValue());
        }
        const LineNeighbourhood neighbourhood(lists_, line);
        const Key key{last_text_, neighbourhood.shape()};
        auto found = made_.constFind(key);
        if (found == made_.cend()) {
            QTextBlockFormat fmt = base_;
            store_para_spec(fmt, key.spec_text);
            // Like the pass, leave a block that already has the wanted spacing as it is.
            const WantedSpacing wanted = detail::wanted_spacing_of(neighbourhood, spec);
            if (wanted != spacing_of(base_))
                detail::set_spacing(fmt, wanted);
            found = made_.insert(key, fmt);
        }
        return *found;
    }

private:
    static WantedSpacing spacing_of(const QTextBlockFormat &fmt)
    {
        return {fmt.topMargin(), fmt.bottomMargin(), fmt.lineHeightType(), fmt.lineHeight()};
    }

    struct Key {
        QString spec_text;
        int shape;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.spec_text, key.shape); }
    };

    QTextBlockFormat base_;
    QList<bool> lists_;
    const QList<std::optional<glyphrun::ParaSpec>> &specs_;
    std::optional<std::optional<glyphrun::ParaSpec>> last_spec_; // neighbours mostly share one
    QString last_text_;
    QHash<Key, QTextBlockFormat> made_;
};

// The stretches of plain whose units a store writes underlined because a link covers them:
// the link's characters except line breaks and separator lines, which a store writes without
// marks.
glyphrun::Ranges linked_stretches(QStringView plain, const QList<glyphrun::LinkRun> &links)
{
    if (links.isEmpty())
        return {};
    // Each line's first and last code-point position, and whether it is a separator line.
    struct Line {
        qsizetype start, end;
        bool separator;
    };
    QList<Line> lines;
    qsizetype line_unit = 0, line_start = 0, points = 0;
    for (qsizetype i = 0; i <= plain.size();) {
        if (i == plain.size() || plain[i] == u'\n' || breaks_block(plain[i].unicode())) {
            lines.append({line_start, points, glyphrun::is_separator_line(plain.sliced(line_unit, i - line_unit))});
            line_unit = ++i;
            line_start = ++points;
            continue;
        }
        glyphrun::next_code_point(plain, i);
        ++points;
    }
    glyphrun::Ranges stretches;
    for (const glyphrun::LinkRun &run : links) {
        auto line = std::upper_bound(lines.cbegin(), lines.cend(), run.start,
                                     [](qsizetype pos, const Line &l) { return pos < l.start; })
            - 1;
        for (; line != lines.cend() && line->start < run.end; ++line) {
            const qsizetype start = std::max(run.start, line->start), end = std::min(run.end, line->end);
            if (!line->separator && start < end)
                stretches.append({start, end});
        }
    }
    return stretches;
}

// A stored body's text read as a store will write it back, with the link runs it was read
// with: a link shows its text underlined, so its units are read with their underline mark,
// and the spaces and punctuation between a link and an underlined neighbour take the underline
// as they do on every later load.
struct ReadBody {
    glyphrun::Decoded decoded;
    qsizetype length = 0; // code points of the plain text
    QList<glyphrun::LinkRun> links;
};

ReadBody read_body(const QString &encoded, const QJsonArray &link_runs)
{
    ReadBody read;
    read.decoded = glyphrun::decode_runs(encoded, [&](const QString &plain) {
        read.length = glyphrun::code_point_count(plain);
        read.links = glyphrun::valid_link_runs(link_runs, read.length);
        return linked_stretches(plain, read.links);
    });
    return read;
}

// The character formats of the body's stretches: the style runs, then the stored families,
// sizes and links as the load applies them.
detail::BodyStretches stretch_formats(const QList<int> &at, const LineBreakNormaliser &lines,
                                      const glyphrun::Decoded &decoded, const QList<glyphrun::LinkRun> &links,
                                      const glyphrun::SnippetBody &body)
{
    const qsizetype stored_length = lines.original_length();
    detail::BodyStretches formats;
    for (const glyphrun::StyleRun &run : lines.moved(decoded.style_runs))
        formats.add_style(at[run.start], at[run.end], run.bold, run.italic, run.underline);
    for (const glyphrun::FontRun &run : lines.moved(glyphrun::valid_font_runs(body.font_runs, stored_length))) {
        if (!glyphrun::looks_like_system_font(run.value))
            formats.add_family(at[run.start], at[run.end], run.value);
    }
    for (const glyphrun::SizeRun &run : lines.moved(glyphrun::valid_size_runs(body.size_runs, stored_length))) {
        const double size = glyphrun::snap_size(run.value);
        if (glyphrun::is_usable_point_size(size))
            formats.add_size(at[run.start], at[run.end], size);
    }
    for (const glyphrun::LinkRun &run : lines.moved(links))
        formats.add_link(at[run.start], at[run.end], run.value);
    return formats;
}

void load_body(QTextEdit *body_field, const glyphrun::SnippetBody &body)
{
    const ReadBody read = read_body(detail::valid_utf16(body.encoded_text), body.link_runs);
    const LineBreakNormaliser lines(read.decoded.plain, read.length);
    const QString &plain = lines.text();
    const QList<int> at = utf16_positions(plain);
    QTextDocument *doc = body_field->document();

    // One spec per line of plain.
    const auto specs = glyphrun::line_para_specs(
        plain, lines.moved(glyphrun::valid_para_runs(body.para_runs, lines.original_length())));
    const QList<QStringView> line_texts = QStringView(plain).split(u'\n');

    // Every stretch goes in once, in its finished format; an emoji is cut out of the stretches
    // around it and goes in as its picture.
    detail::BodyStretches formats = stretch_formats(at, lines, read.decoded, read.links, body);
    const QList<EmojiMatch> emoji = picture_emoji_finder().find_all(plain);
    for (const EmojiMatch &match : emoji) {
        formats.add_edge(int(match.start));
        formats.add_edge(int(match.start + match.length));
    }
    const QList<detail::FormattedStretch> stretches = formats.stretches(int(plain.size()));

    // One edit block, the clearing included, as QTextDocument::setPlainText does it: the
    // document then reports one change that replaces everything, which its layout takes as
    // a fresh document and lays out in steps from the top, instead of laying out the whole
    // body before the load returns. Its cursor is also the one that writes, as every
    // insertion moves every cursor of the document along.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    body_field->clear();
    // Block i holds line i of plain, with its spec, until the steps after the text change it.
    LineBlockFormats block_format(cursor.blockFormat(), line_texts, specs);
    if (const QTextBlockFormat &first = block_format(0); first != cursor.blockFormat())
        cursor.setBlockFormat(first);

    // A line feed starts the next block, whose separator takes the format it stands in.
    int line = 0;
    qsizetype next_feed = plain.indexOf(u'\n');
    const auto insert = [&](qsizetype start, qsizetype end, const QTextCharFormat &fmt) {
        for (; next_feed >= 0 && next_feed < end; next_feed = plain.indexOf(u'\n', start)) {
            if (next_feed > start)
                cursor.insertText(QString::fromRawData(plain.constData() + start, next_feed - start), fmt);
            cursor.insertBlock(block_format(++line), fmt);
            start = next_feed + 1;
        }
        if (start < end)
            cursor.insertText(QString::fromRawData(plain.constData() + start, end - start), fmt);
    };
    const double dpr = picture_ratio(body_field);
    QHash<std::pair<QString, int>, QTextImageFormat> pictures; // by emoji and text format
    qsizetype next_emoji = 0;
    for (qsizetype k = 0; k < stretches.size(); ++k) {
        if (next_emoji == emoji.size() || emoji[next_emoji].start != stretches[k].start) {
            insert(stretches[k].start, stretches[k].end, formats.formats()[stretches[k].format]);
            continue;
        }
        // A picture takes the text format of its emoji's last unit, as a cursor over the
        // emoji reads it.
        const EmojiMatch &match = emoji[next_emoji++];
        while (stretches[k].end < match.start + match.length)
            ++k;
        const std::pair key(plain.sliced(match.start, match.length), stretches[k].format);
        auto picture = pictures.constFind(key);
        if (picture == pictures.cend()) {
            const QTextCharFormat &text_fmt = formats.formats()[key.second];
            picture = pictures.insert(
                key, emoji_picture_format(doc, text_fmt, key.first, fragment_point_size(text_fmt, doc), dpr));
        }
        cursor.insertImage(*picture);
    }

    // The blocks have the spacing the pass would give them: a separator line and the empty
    // separator block it becomes are no list lines, and an emoji picture never stands in a
    // list marker ("• ", digits, ". "), so every block keeps the neighbourhood its line had.
    if (std::any_of(line_texts.cbegin(), line_texts.cend(), glyphrun::is_separator_line))
        convert_separator_lines(doc);
    // The editor's own cursor went along with the inserted text to the end, and moving it from
    // there once the edit is closed would lay the whole body out first; from the start, the
    // top is enough.
    body_field->setTextCursor(QTextCursor(doc));
    cursor.endEditBlock();
    body_field->moveCursor(QTextCursor::Start);
    if (plain.isEmpty()) {
        QTextCharFormat typing;
        typing.setFontFamilies({DEFAULT_BODY_FONT});
        typing.setFontPointSize(DEFAULT_BODY_SIZE);
        body_field->setCurrentCharFormat(typing);
    }
}

} // namespace

void set_body_field_from_encoded(QTextEdit *body_field, const glyphrun::SnippetBody &body, const BodyFieldHooks &hooks)
{
    QTextDocument *doc = body_field->document();
    {
        const QSignalBlocker blocker(body_field);
        // The load itself is never undone; recording it would only cost time.
        doc->setUndoRedoEnabled(false);
        const auto undo_back = qScopeGuard([doc] { doc->setUndoRedoEnabled(true); });
        load_body(body_field, body);
    }
    for (const auto &hook : {hooks.update_counts, hooks.linkify_urls, hooks.sync_toolbar}) {
        if (hook)
            hook();
    }
    doc->clearUndoRedoStacks();
}

} // namespace shellview
