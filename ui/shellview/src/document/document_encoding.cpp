#include "document/document_encoding.h"

#include "common/constants.h"
#include "common/text_units.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "emoji/emoji_images.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/links.h>
#include <glyphrun/separators.h>

#include <QTextBlock>
#include <QTextFragment>

#include <algorithm>

namespace shellview {
namespace {

// A fragment is visible when something remains without soft breaks and invisible spaces.
bool is_visible(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !glyphrun::is_invisible(c.unicode()); });
}

// The family a format names itself; font().family() would give the application's default.
QString format_family(const QTextCharFormat &fmt)
{
    const QStringList families = fmt.fontFamilies().toStringList();
    return families.isEmpty() ? fmt.stringProperty(QTextFormat::FontFamily) : families.first();
}

// A run while the walk is still at work: its ends are code-point positions of the encoded text.
template <typename Value>
struct PendingRun {
    qsizetype start;
    qsizetype end;
    Value value;
};

// Maps positions of the encoded text to positions of its decoded plain text. A combining mark
// that the editor holds apart (e + U+0301) joins its letter's unit when decoded, and may merge
// with it into one code point, so the decoded text may be shorter than the walk counted; the
// encoded text's units say where every decoded code point comes from.
class DecodedPositions {
public:
    explicit DecodedPositions(const QString &encoded)
        : points_(encoded.toUcs4()), offsets_(glyphrun::encoded_offsets(encoded))
    {
    }

    qsizetype operator()(qsizetype encoded_pos) const
    {
        // Right after a line feed is the start of a line in both texts, even when the next
        // line begins with a mark that decoding attaches to the line feed.
        if (encoded_pos > 0 && points_.value(encoded_pos - 1) == U'\n')
            return units_before(encoded_pos - 1) + 1;
        return units_before(encoded_pos);
    }

private:
    // The decoded code points read before encoded_pos. A position inside a unit that decodes
    // code point for code point (a mark that no letter merges with) is that mark's own place;
    // inside a merged unit the unit goes whole to what came before.
    qsizetype units_before(qsizetype encoded_pos) const
    {
        const auto end = offsets_.cend() - 1; // the last entry is the text's length
        const auto after = std::lower_bound(offsets_.cbegin(), end, encoded_pos);
        if (after == offsets_.cbegin())
            return 0;
        const qsizetype unit = *(after - 1);
        const auto first = std::lower_bound(offsets_.cbegin(), after, unit);
        const qsizetype decoded = after - first;
        const qsizetype into = encoded_pos - unit;
        if (into < decoded && written_points(unit, *after) == decoded)
            return (first - offsets_.cbegin()) + into;
        return after - offsets_.cbegin();
    }

    // The base and marks of the unit written from unit up to next (its underline mark and
    // stray ones are not).
    qsizetype written_points(qsizetype unit, qsizetype next) const
    {
        return (next - unit) - std::count(points_.cbegin() + unit, points_.cbegin() + next, glyphrun::UL);
    }

    QList<uint> points_;
    QList<qsizetype> offsets_;
};

template <typename Value>
QList<glyphrun::Run<Value>> decoded_runs(const QList<PendingRun<Value>> &pending, const DecodedPositions &map)
{
    QList<glyphrun::Run<Value>> runs;
    runs.reserve(pending.size());
    for (const auto &run : pending) {
        const qsizetype start = map(run.start);
        const qsizetype end = map(run.end);
        if (start < end)
            runs.append({start, end, run.value});
    }
    return runs;
}

} // namespace

EncodedDocument encode_document_full(const QTextDocument *doc)
{
    QString text;
    qsizetype pos = 0; // code points of text so far
    QList<PendingRun<QString>> fonts;
    QList<PendingRun<double>> sizes;
    QList<PendingRun<QString>> links;
    QList<PendingRun<glyphrun::ParaSpec>> paras;

    BlockSpecReader spec_of;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin()) {
            text += u'\n';
            ++pos;
        }
        const qsizetype block_start = pos;
        const auto spec = spec_of(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString fragment_text = detail::valid_utf16(fragment.text());
            const QTextCharFormat fmt = fragment.charFormat();
            const qsizetype start = pos;
            const QString emoji = picture_emoji(fmt);
            if (!emoji.isEmpty()) {
                // Neighbouring identical pictures form one fragment, one U+FFFC each.
                const QString span = emoji.repeated(glyphrun::code_point_count(fragment_text));
                text += span;
                pos += glyphrun::code_point_count(span);
                const double emoji_size = fmt.doubleProperty(EMOJI_SIZE_PROP);
                if (emoji_size != 0)
                    sizes.append({start, pos, emoji_size});
                const QString family = format_family(fmt);
                if (!family.isEmpty() && fmt.boolProperty(EXPLICIT_FONT_PROP))
                    fonts.append({start, pos, family});
                continue;
            }
            const QString encoded = glyphrun::encode_run(fragment_text, fmt.fontWeight() >= QFont::Bold,
                                                         fmt.fontItalic(), fmt.fontUnderline());
            text += encoded;
            pos += glyphrun::code_point_count(encoded);
            if (!is_visible(fragment_text))
                continue;
            const QString family = format_family(fmt);
            if (!family.isEmpty() && fmt.boolProperty(EXPLICIT_FONT_PROP))
                fonts.append({start, pos, family});
            if (fmt.fontPointSize() > 0 && fmt.boolProperty(EXPLICIT_SIZE_PROP))
                sizes.append({start, pos, fmt.fontPointSize()});
            if (fmt.isAnchor() && !fmt.anchorHref().isEmpty())
                links.append({start, pos, fmt.anchorHref()});
        }
        if (spec) {
            // The paragraph's run covers its line feed too, when another block follows.
            const qsizetype end = block.next().isValid() ? pos + 1 : pos;
            if (end > block_start)
                paras.append({block_start, end, *spec});
        }
        if (is_separator_block(block)) {
            if (!block.text().isEmpty()) {
                text += u'\n';
                ++pos;
            }
            text += glyphrun::SEPARATOR_LINE;
            pos += glyphrun::SEPARATOR_LINE.size();
        }
    }
    const DecodedPositions map(text);
    return {text, decoded_runs(fonts, map), decoded_runs(sizes, map), decoded_runs(links, map),
            decoded_runs(paras, map)};
}

QString real_text_for_counting(const QTextDocument *doc)
{
    QString text;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            text += u'\n';
        text += text_with_emoji(block);
        if (is_separator_block(block))
            text += glyphrun::SEPARATOR_LINE;
    }
    return text;
}

QString text_with_emoji(const QTextBlock &block)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        // Neighbouring identical pictures form one fragment, one U+FFFC each.
        const QString emoji = picture_emoji(fragment.charFormat());
        text += emoji.isEmpty() ? fragment.text() : emoji.repeated(glyphrun::code_point_count(fragment.text()));
    }
    return text;
}

} // namespace shellview
