// Runs the clean-up chain a rich paste applies to clipboard HTML, and the plain-text marker merge,
// on arbitrary input: none may crash, and each must stay one pass over its text.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "shellview/html_tables.h"
#include "shellview/list_marker_merge.h"
#include "shellview/word_html_cleanup.h"
#include "shellview/word_spacing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString html = shellview::keep_empty_paragraphs(input);
    html = shellview::fix_word_style_comments(html);
    html = shellview::word_border_divs_to_hr(html);
    html = shellview::flatten_html_tables(html);
    html = shellview::word_spacing_for_qt(html);
    shellview::merge_orphan_list_markers(input);
    return html.isNull() ? 1 : 0;
}
