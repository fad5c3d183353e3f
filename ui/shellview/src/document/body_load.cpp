#include "shellview/body_load.h"

#include "common/constants.h"
#include "common/text_units.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "document/spacing_rules.h"
#include "emoji/emoji_images.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include <QColor>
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
    explicit LineBreakNormaliser(const QString &plain)
    {
        // Every character that breaks a block is in the BMP, so one look at the UTF-16 units
        // tells whether there is anything to do.
        if (std::none_of(plain.cbegin(), plain.cend(), [](QChar c) { return breaks_block(c.unicode()); })) {
            text_ = plain;
            original_length_ = glyphrun::code_point_count(plain);
            return;
        }
        const QList<uint> points = plain.toUcs4();
        original_length_ = points.size();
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
    QList<int> positions;
    positions.reserve(plain.size() + 1);
    for (int i = 0; i < plain.size(); ++i) {
        if (detail::starts_code_point(plain, i))
            positions.append(i);
    }
    positions.append(int(plain.size()));
    return positions;
}

// The lines of a body about to be inserted, seen as the blocks they will become.
class LineNeighbourhood {
public:
    LineNeighbourhood(const QList<QStringView> &lines, qsizetype line) : lines_(lines), line_(line) {}
    bool is_list() const { return list_at(line_); }
    bool has_previous() const { return line_ > 0; }
    bool previous_is_list() const { return list_at(line_ - 1); }
    bool next_is_list() const { return list_at(line_ + 1); }

private:
    bool list_at(qsizetype line) const
    {
        return line >= 0 && line < lines_.size() && glyphrun::is_list_line(lines_[line]);
    }

    const QList<QStringView> &lines_;
    qsizetype line_;
};

// The block format of each line: its stored spec, and the margins and line height that the
// spacing pass would give it, so that the pass finds the new blocks already right. One
// format object per distinct spec and spacing.
class LineBlockFormats {
public:
    LineBlockFormats(const QTextBlockFormat &base, const QList<QStringView> &lines,
                     const QList<std::optional<glyphrun::ParaSpec>> &specs)
        : base_(base), lines_(lines), specs_(specs)
    {
    }

    const QTextBlockFormat &operator()(qsizetype line)
    {
        const std::optional<glyphrun::ParaSpec> spec = line < specs_.size() ? specs_[line] : std::nullopt;
        if (!last_spec_ || *last_spec_ != spec) {
            last_spec_ = spec;
            last_text_ = para_spec_text(spec ? QJsonValue(*spec) : QJsonValue());
        }
        const Key key{last_text_, detail::wanted_spacing_of(LineNeighbourhood(lines_, line), spec)};
        auto found = made_.constFind(key);
        if (found == made_.cend()) {
            QTextBlockFormat fmt = base_;
            store_para_spec(fmt, key.spec_text);
            // Like the pass, leave a block that already has the wanted spacing as it is.
            if (key.spacing != spacing_of(base_))
                detail::set_spacing(fmt, key.spacing);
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
        WantedSpacing spacing;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed)
        {
            return qHashMulti(seed, key.spec_text, key.spacing.top, key.spacing.bottom, key.spacing.line_type,
                              key.spacing.line);
        }
    };

    QTextBlockFormat base_;
    const QList<QStringView> &lines_;
    const QList<std::optional<glyphrun::ParaSpec>> &specs_;
    std::optional<std::optional<glyphrun::ParaSpec>> last_spec_; // neighbours mostly share one
    QString last_text_;
    QHash<Key, QTextBlockFormat> made_;
};

// The format for a key, made on first use: runs mostly repeat a few styles, families and sizes.
template <typename Key, typename Make>
const QTextCharFormat &made_once(QHash<Key, QTextCharFormat> &made, const Key &key, Make make)
{
    auto found = made.constFind(key);
    if (found == made.cend())
        found = made.insert(key, make());
    return *found;
}

// The stretches of plain whose units a store writes underlined because a link covers them:
// the link's characters except line breaks and separator lines, which a store writes without
// marks.
QList<std::pair<qsizetype, qsizetype>> linked_stretches(const QString &plain, const QList<glyphrun::LinkRun> &links)
{
    QList<std::pair<qsizetype, qsizetype>> stretches;
    if (links.isEmpty())
        return stretches;
    const QList<uint> points = plain.toUcs4();
    std::vector<bool> linked(size_t(points.size()), false);
    for (const glyphrun::LinkRun &run : links)
        std::fill(linked.begin() + run.start, linked.begin() + run.end, true);
    for (qsizetype line_start = 0; line_start < points.size();) {
        qsizetype line_end = line_start;
        while (line_end < points.size() && points[line_end] != U'\n' && !breaks_block(points[line_end]))
            ++line_end;
        const QString line = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()) + line_start,
                                               line_end - line_start);
        if (!glyphrun::is_separator_line(line)) {
            for (qsizetype k = line_start; k < line_end; ++k) {
                if (!linked[size_t(k)])
                    continue;
                if (!stretches.isEmpty() && stretches.back().second == k)
                    ++stretches.back().second;
                else
                    stretches.append({k, k + 1});
            }
        }
        line_start = line_end + 1;
    }
    return stretches;
}

// The stored text read as a store will write it back: a link shows its text underlined, so
// its units are read with their underline mark, and the spaces and punctuation between a
// link and an underlined neighbour take the underline as they do on every later load.
glyphrun::Decoded decode_with_links(const QString &encoded, const QJsonArray &link_runs)
{
    glyphrun::Decoded decoded = glyphrun::decode_runs(encoded);
    const auto links = glyphrun::valid_link_runs(link_runs, glyphrun::code_point_count(decoded.plain));
    const auto stretches = linked_stretches(decoded.plain, links);
    if (!stretches.isEmpty())
        decoded = glyphrun::decode_runs(glyphrun::underline_units(encoded, stretches));
    return decoded;
}

void load_body(QTextEdit *body_field, const glyphrun::SnippetBody &body)
{
    const glyphrun::Decoded decoded = decode_with_links(detail::valid_utf16(body.encoded_text), body.link_runs);
    const LineBreakNormaliser lines(decoded.plain);
    const QString &plain = lines.text();
    const qsizetype stored_length = lines.original_length();
    const QList<int> at = utf16_positions(plain);
    const qsizetype plain_length = at.size() - 1;
    QTextDocument *doc = body_field->document();

    // One spec per line of plain.
    const auto specs =
        glyphrun::line_para_specs(plain, lines.moved(glyphrun::valid_para_runs(body.para_runs, stored_length)));
    const QList<QStringView> line_texts = QStringView(plain).split(u'\n');

    // One edit block, the clearing included, as QTextDocument::setPlainText does it: the
    // document then reports one change that replaces everything, which its layout takes as
    // a fresh document and lays out in steps from the top, instead of laying out the whole
    // body before the load returns. Its cursor is also the one that writes, as every
    // insertion moves every cursor of the document along.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    body_field->clear();
    // Block i holds line i of plain, with its spec, until the steps after the runs change the text.
    LineBlockFormats block_format(cursor.blockFormat(), line_texts, specs);
    if (const QTextBlockFormat &first = block_format(0); first != cursor.blockFormat())
        cursor.setBlockFormat(first);

    // The text goes in stretch by stretch with its style (the decoded style runs are in order and
    // apart); a line feed starts the next block, whose separator takes the style it stands in.
    // Only the stored runs are merged afterwards.
    int line = 0;
    const auto insert = [&](qsizetype start, qsizetype end, const QTextCharFormat &fmt) {
        QStringView text = QStringView(plain).sliced(at[start], at[end] - at[start]);
        for (qsizetype feed = text.indexOf(u'\n'); feed >= 0; feed = text.indexOf(u'\n')) {
            if (feed > 0)
                cursor.insertText(QString::fromRawData(text.data(), feed), fmt);
            cursor.insertBlock(block_format(++line), fmt);
            text = text.sliced(feed + 1);
        }
        if (!text.isEmpty())
            cursor.insertText(QString::fromRawData(text.data(), text.size()), fmt);
    };
    const QTextCharFormat unstyled;
    QHash<int, QTextCharFormat> styles;
    qsizetype inserted = 0;
    for (const glyphrun::StyleRun &run : lines.moved(decoded.style_runs)) {
        const qsizetype start = std::max(run.start, inserted);
        if (start >= run.end)
            continue;
        insert(inserted, start, unstyled);
        insert(start, run.end, made_once(styles, run.bold * 4 + run.italic * 2 + run.underline, [&run] {
                   QTextCharFormat fmt;
                   fmt.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
                   fmt.setFontItalic(run.italic);
                   fmt.setFontUnderline(run.underline);
                   return fmt;
               }));
        inserted = run.end;
    }
    insert(inserted, plain_length, unstyled);

    const auto merge = [&](qsizetype start, qsizetype end, const QTextCharFormat &fmt) {
        cursor.setPosition(at[start]);
        cursor.setPosition(at[end], QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(fmt);
    };
    QHash<QString, QTextCharFormat> families;
    for (const glyphrun::FontRun &run : lines.moved(glyphrun::valid_font_runs(body.font_runs, stored_length))) {
        if (glyphrun::looks_like_system_font(run.value))
            continue;
        merge(run.start, run.end, made_once(families, run.value, [&run] {
                  QTextCharFormat fmt;
                  fmt.setFontFamilies({run.value});
                  fmt.setProperty(EXPLICIT_FONT_PROP, true);
                  return fmt;
              }));
    }
    QHash<double, QTextCharFormat> sizes;
    for (const glyphrun::SizeRun &run : lines.moved(glyphrun::valid_size_runs(body.size_runs, stored_length))) {
        const double size = glyphrun::snap_size(run.value);
        if (!glyphrun::is_usable_point_size(size))
            continue;
        merge(run.start, run.end, made_once(sizes, size, [size] {
                  QTextCharFormat fmt;
                  fmt.setFontPointSize(size);
                  fmt.setProperty(EXPLICIT_SIZE_PROP, true);
                  return fmt;
              }));
    }
    for (const glyphrun::LinkRun &run : lines.moved(glyphrun::valid_link_runs(body.link_runs, stored_length))) {
        QTextCharFormat fmt;
        fmt.setAnchor(true);
        fmt.setAnchorHref(run.value);
        fmt.setForeground(QColor(QStringLiteral("#9B8FFF")));
        fmt.setFontUnderline(true);
        merge(run.start, run.end, fmt);
    }

    replace_emojis_with_images(body_field);
    if (std::any_of(line_texts.cbegin(), line_texts.cend(), glyphrun::is_separator_line))
        convert_separator_lines(doc);
    apply_paragraph_spacing(doc);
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
