#pragma once
// The plain text a paste or a drop brings to a field that takes its text only. Qt's own insertion
// reads data whose only or first flavour is Markdown as rich text even with rich text off
// (headings, lists, and pictures read from the files they name), so Markdown is taken as written.

#include "commonwidgets/commonwidgets_export.h"

#include <QString>

#include <optional>

class QMimeData;

namespace commonwidgets {

// The data's plain text; else its Markdown as written; nothing when it holds neither.
COMMONWIDGETS_EXPORT std::optional<QString> plain_text_of(const QMimeData &data);

} // namespace commonwidgets
