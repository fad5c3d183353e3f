#pragma once
// How a block's wanted spacing follows from its spec and its neighbours, written once for both
// views of a body: the blocks of a document, and the lines of a body about to be inserted.

#include <QLatin1String>
#include <QTextBlockFormat>
#include <glyphrun/types.h>
#include <optional>

#include "common/constants.h"
#include "document/paragraph_spacing.h"

namespace shellview::detail {

// Neighbourhood answers, each asked only when the rule needs it: is_list(), has_previous(),
// previous_is_list() and next_is_list().
template <typename Neighbourhood>
WantedSpacing wanted_spacing_of(const Neighbourhood &at, const std::optional<glyphrun::ParaSpec> &spec)
{
    if (!spec) {
        const int bottom = at.is_list() && at.next_is_list() ? LIST_ITEM_SPACING_PX : PARAGRAPH_SPACING_PX;
        return {0, double(bottom), LINE_SINGLE, 0};
    }
    WantedSpacing wanted{spec->value(QLatin1String("before")).toDouble() * PT_TO_PX,
                         spec->value(QLatin1String("after")).toDouble() * PT_TO_PX, LINE_SINGLE, 0};
    // Word drops automatic spacing at the top of the document and between the items of a list.
    if (spec->contains(QLatin1String("auto_before"))) {
        if (!at.has_previous() || (at.is_list() && at.previous_is_list()))
            wanted.top = 0;
    }
    if (spec->contains(QLatin1String("auto_after")) && at.is_list() && at.next_is_list())
        wanted.bottom = 0;
    if (spec->contains(QLatin1String("line_pt"))) {
        wanted.line_type = spec->value(QLatin1String("exact")).toBool() ? LINE_FIXED : LINE_MINIMUM;
        wanted.line = spec->value(QLatin1String("line_pt")).toDouble() * PT_TO_PX;
    } else if (spec->contains(QLatin1String("line"))) {
        wanted.line_type = LINE_PROPORTIONAL;
        wanted.line = spec->value(QLatin1String("line")).toDouble();
    }
    return wanted;
}

// Writes the margins and line height into a block format.
inline void set_spacing(QTextBlockFormat &fmt, const WantedSpacing &wanted)
{
    fmt.setTopMargin(wanted.top);
    fmt.setBottomMargin(wanted.bottom);
    fmt.setLineHeight(wanted.line, wanted.line_type);
}

} // namespace shellview::detail
