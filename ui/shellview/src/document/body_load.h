#pragma once
// Showing a stored snippet body in the body editor.

#include <QTextEdit>
#include <functional>
#include <glyphrun/types.h>

#include "shellview/shellview_export.h"

namespace shellview {

// What the main window does once a body is in place: the counters, the automatic links and
// the toolbar state. Empty hooks are skipped.
struct BodyFieldHooks {
    std::function<void()> update_counts;
    std::function<void()> linkify_urls;
    std::function<void()> sync_toolbar;
};

// Replaces the editor's content with the body: real bold, italic and underline from the styled
// letters; the stored families, sizes (snapped down to half points), links and paragraph specs;
// emoji pictures, separator blocks and paragraph spacing. The editor's signals are blocked
// while the body is built; afterwards the cursor is at the start, the hooks have run and there
// is nothing to undo. Malformed run items are dropped silently. Line breaks stored as CR LF,
// CR or U+2029 become line feeds, with the runs after them moved along.
SHELLVIEW_TEST_EXPORT void set_body_field_from_encoded(QTextEdit *body_field, const glyphrun::SnippetBody &body,
                                                  const BodyFieldHooks &hooks = {});

} // namespace shellview
