/*
 * Reads, stores and applies a block's paragraph spec, kept as compact JSON text in the
 * PARA_SPACING_PROP property of its block format. Parsed specs go to detail::wanted_spacing_of
 * together with a neighbourhood that answers list questions about the block.
 * apply_paragraph_spacing compares the result with each block's format and merges a spacing format
 * only where they differ. UnknownNeighbourhood lets the same rules tell whether a spec's spacing
 * depends on the neighbours at all.
 */
#include "document/paragraph_spacing.h"

#include "common/constants.h"
#include "document/spacing_rules.h"

#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace shellview {
namespace {

constexpr double TOLERANCE = 0.01; // pixels, or percent for a proportional height

bool is_list_block(const QTextBlock &block)
{
    return block.isValid() && glyphrun::is_list_line(block.text());
}

std::optional<glyphrun::ParaSpec> spec_of_property(const QVariant &raw)
{
    // Only a non-empty string can hold a spec; a property of any other type, or an unset one,
    // gives nothing.
    if (raw.typeId() != QMetaType::QString || raw.toString().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(raw.toString().toUtf8(), &error);
    // Malformed JSON, or a top-level array or scalar, gives nothing rather than an error.
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return std::nullopt;
    return glyphrun::clean_para_spec(QJsonValue(parsed.object()));
}

// A block's neighbourhood, each answer read from the document only when asked.
class BlockNeighbourhood {
public:
    explicit BlockNeighbourhood(const QTextBlock &block) : block_(block) {}
    bool is_list() const { return is_list_block(block_); }
    bool has_previous() const { return block_.previous().isValid(); }
    bool previous_is_list() const { return is_list_block(block_.previous()); }
    bool next_is_list() const { return is_list_block(block_.next()); }

private:
    QTextBlock block_;
};

// A neighbourhood that is not known: asking about it marks the answer as unusable.
class UnknownNeighbourhood {
public:
    bool is_list() const { return ask(); }
    bool has_previous() const { return ask(); }
    bool previous_is_list() const { return ask(); }
    bool next_is_list() const { return ask(); }
    bool asked() const { return asked_; }

private:
    // Every question answers false and records that it was asked, so a result built on these
    // answers can be recognised and rejected.
    bool ask() const
    {
        asked_ = true;
        return false;
    }
    mutable bool asked_ = false;
};

} // namespace

std::optional<glyphrun::ParaSpec> para_spec_of_text(const QString &text)
{
    return spec_of_property(QVariant(text));
}

std::optional<WantedSpacing> spacing_without_neighbours(const std::optional<glyphrun::ParaSpec> &spec)
{
    const UnknownNeighbourhood unknown;
    const WantedSpacing wanted = detail::wanted_spacing_of(unknown, spec);
    // If the rules consulted the neighbours at all, the spacing rests on the false answers and is
    // discarded.
    return unknown.asked() ? std::nullopt : std::optional(wanted);
}

std::optional<glyphrun::ParaSpec> block_para_spec(const QTextBlock &block)
{
    return spec_of_property(block.blockFormat().property(PARA_SPACING_PROP));
}

std::optional<glyphrun::ParaSpec> BlockSpecReader::operator()(const QTextBlock &block)
{
    const QVariant raw = block.blockFormat().property(PARA_SPACING_PROP);
    // Other types cannot hold a spec, so they are not cached.
    if (raw.typeId() != QMetaType::QString)
        return spec_of_property(raw);
    const QString text = raw.toString();
    auto found = specs_.constFind(text);
    // A text that fails to parse is cached too, as nothing, so it is parsed once as well.
    if (found == specs_.cend())
        found = specs_.insert(text, spec_of_property(raw));
    return *found;
}

QString para_spec_text(const QJsonValue &spec)
{
    const auto cleaned = glyphrun::clean_para_spec(spec);
    // QJsonObject writes its keys sorted.
    return cleaned ? QString::fromUtf8(QJsonDocument(*cleaned).toJson(QJsonDocument::Compact)) : QString();
}

bool store_para_spec(QTextBlockFormat &fmt, const QString &text)
{
    if (!text.isEmpty()) {
        // The same text again counts as no change, so set_para_spec_text skips the write.
        if (fmt.property(PARA_SPACING_PROP) == QVariant(text))
            return false;
        fmt.setProperty(PARA_SPACING_PROP, text);
    } else if (fmt.hasProperty(PARA_SPACING_PROP)) {
        fmt.clearProperty(PARA_SPACING_PROP);
    } else {
        return false;
    }
    return true;
}

void set_para_spec(QTextCursor &cursor, const QJsonValue &spec)
{
    set_para_spec_text(cursor, para_spec_text(spec));
}

void set_para_spec_text(QTextCursor &cursor, const QString &text)
{
    QTextBlockFormat fmt = cursor.blockFormat();
    // An unchanged block format would still add an undo step.
    if (store_para_spec(fmt, text))
        cursor.setBlockFormat(fmt);
}

QList<bool> spaced_block_flags(const QTextDocument *document)
{
    QList<bool> flags;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        flags.append(block_para_spec(block).has_value());
    return flags;
}

WantedSpacing wanted_spacing(const QTextBlock &block, const std::optional<glyphrun::ParaSpec> &spec)
{
    return detail::wanted_spacing_of(BlockNeighbourhood(block), spec);
}

void apply_paragraph_spacing(QTextDocument *document, int start, std::optional<int> end)
{
    // characterCount includes the final paragraph separator, so the last cursor position is one
    // less; a document holding "ab" has characterCount 3 and last_pos 2.
    const int last_pos = std::max(document->characterCount() - 1, 0);
    const int last = end ? std::min(*end, last_pos) : last_pos;
    // The block after the one holding last is rewritten too, since a block's wanted spacing
    // depends on whether its neighbours are list lines.
    const int stop = document->findBlock(last).blockNumber() + 1;
    // Created at the first block that differs; endEditBlock below runs only when it was.
    std::optional<QTextCursor> cursor;
    BlockSpecReader spec_of;
    QHash<WantedSpacing, QTextBlockFormat> made; // the blocks want a few distinct spacings
    for (QTextBlock block = document->findBlock(std::min(start, last_pos));
         block.isValid() && block.blockNumber() <= stop; block = block.next()) {
        const WantedSpacing wanted = wanted_spacing(block, spec_of(block));
        const QTextBlockFormat current = block.blockFormat();
        // Values within TOLERANCE count as equal, so a top margin of 6.004 against a wanted 6 is
        // left alone; the line value is ignored for single height.
        const bool differs = std::abs(current.topMargin() - wanted.top) > TOLERANCE
            || std::abs(current.bottomMargin() - wanted.bottom) > TOLERANCE
            || current.lineHeightType() != wanted.line_type
            || (wanted.line_type != detail::LINE_SINGLE && std::abs(current.lineHeight() - wanted.line) > TOLERANCE);
        if (!differs)
            continue;
        if (!cursor) {
            cursor.emplace(document);
            cursor->beginEditBlock();
        }
        auto fmt = made.constFind(wanted);
        if (fmt == made.cend()) {
            QTextBlockFormat spacing;
            detail::set_spacing(spacing, wanted);
            fmt = made.insert(wanted, spacing);
        }
        cursor->setPosition(block.position());
        // Merging keeps the block's other properties, such as its stored spec, and sets only those
        // the spacing format holds.
        cursor->mergeBlockFormat(*fmt);
    }
    if (cursor)
        cursor->endEditBlock();
}

} // namespace shellview
