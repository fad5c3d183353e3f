#pragma once
// Plain text from some PDF readers puts a list marker alone on a line and the item's text on the
// next; the two are joined into one list line ("• text" or "N. text").

#include "shellview/shellview_export.h"

#include <QString>

namespace shellview {

SHELLVIEW_TEST_EXPORT QString merge_orphan_list_markers(const QString &text);

} // namespace shellview
