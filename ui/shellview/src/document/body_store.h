#pragma once
// Taking the snippet body out of the body editor.

#include <QTextEdit>
#include <glyphrun/types.h>

#include "shellview/shellview_export.h"

namespace shellview {

// The editor's body in stored form, white space removed at both ends (underline marks of the
// removed characters included) and every run moved to still cover its characters: cut at the
// text's edges, dropped when it lies wholly in the removed white space. Each run is
// [start, end, value]. The editor is not changed.
SHELLVIEW_TEST_EXPORT glyphrun::SnippetBody encode_body_field(const QTextEdit *body_field);

} // namespace shellview
