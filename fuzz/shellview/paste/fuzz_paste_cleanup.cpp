// Runs the clean-up chain a rich paste applies to clipboard HTML, and the plain-text marker merge,
// on arbitrary input: none may crash, and each must stay one pass over its text.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "paste/list_marker_merge.h"
#include "paste/paste_pipeline.h"
#include "paste/word_spacing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The chain as a paste runs it; the Word spacing rewrite also on HTML without Word's mark.
    const QString html = shellview::normalized_paste_html(input);
    const QString spaced = shellview::word_spacing_for_qt(html);
    const QString merged = shellview::merge_orphan_list_markers(input);
    return spaced.isNull() && merged.isNull() ? 1 : 0;
}
