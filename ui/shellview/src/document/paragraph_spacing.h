#pragma once
// Paragraph spacing in the body editor: a block's ParaSpec (Word spacing kept from a paste or a
// stored body) or, for lines written in the editor, the editor's own list gap, turned into
// top and bottom margins and a line height in pixels.

#include "shellview/shellview_export.h"

#include <glyphrun/types.h>

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace shellview {

// Margins and line height a block should have; line is 0 for single height, a percentage for
// proportional height and pixels for fixed and minimum height.
struct WantedSpacing {
    double top = 0;
    double bottom = 0;
    int line_type = QTextBlockFormat::SingleHeight;
    double line = 0;
    friend bool operator==(const WantedSpacing &, const WantedSpacing &) = default;
    friend size_t qHash(const WantedSpacing &w, size_t seed)
    {
        return qHashMulti(seed, w.top, w.bottom, w.line_type, w.line);
    }
};

// The block's cleaned spec, or nothing (also when the stored text is not a usable spec).
SHELLVIEW_TEST_EXPORT std::optional<glyphrun::ParaSpec> block_para_spec(const QTextBlock &block);
// block_para_spec for the blocks of a document read in turn: the blocks carry a few distinct
// stored texts, each parsed once.
class BlockSpecReader {
public:
    std::optional<glyphrun::ParaSpec> operator()(const QTextBlock &block);

private:
    QHash<QString, std::optional<glyphrun::ParaSpec>> specs_;
};
// The text a spec is stored as on a block (keys sorted), empty when it cleans to nothing.
QString para_spec_text(const QJsonValue &spec);
// Puts the stored text of a spec into the block format, or removes the spec for an empty text;
// false when the format already says so.
bool store_para_spec(QTextBlockFormat &fmt, const QString &text);
// Stores the cleaned spec on the cursor's block, or removes it when the spec cleans to nothing.
// Margins follow only when apply_paragraph_spacing runs; nothing is written when nothing changes.
SHELLVIEW_TEST_EXPORT void set_para_spec(QTextCursor &cursor, const QJsonValue &spec);
// The same for a spec already in its stored text (para_spec_text).
void set_para_spec_text(QTextCursor &cursor, const QString &text);
// One flag per block: whether it carries a spec.
SHELLVIEW_TEST_EXPORT QList<bool> spaced_block_flags(const QTextDocument *document);
// The cleaned spec that a block carrying the stored text would give (block_para_spec).
std::optional<glyphrun::ParaSpec> para_spec_of_text(const QString &text);
// The margins and line height a spec asks for whatever the block's neighbours, or nothing when
// they depend on them (automatic spacing, or no spec: the editor's own list gap).
std::optional<WantedSpacing> spacing_without_neighbours(const std::optional<glyphrun::ParaSpec> &spec);
// The margins and line height the block should have, given its cleaned spec (block_para_spec).
SHELLVIEW_TEST_EXPORT WantedSpacing wanted_spacing(const QTextBlock &block,
                                                   const std::optional<glyphrun::ParaSpec> &spec);
// Rewrites, in one edit block (joining one already open), the blocks from the one holding start
// through the one after the block holding end (the document's end when absent) whose spacing
// differs from the wanted one. A correctly spaced range is left alone: no edit, no undo step.
SHELLVIEW_TEST_EXPORT void apply_paragraph_spacing(QTextDocument *document, int start = 0,
                                                   std::optional<int> end = std::nullopt);

} // namespace shellview
