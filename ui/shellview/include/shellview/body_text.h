#pragma once
// The body being edited as plain text, as the user reads it: for readers that take text, not the
// stored form (the AI panel).

#include "shellview/shellview_export.h"

#include <QString>
#include <QTextEdit>

namespace shellview {

// The editor's text with every emoji picture written as its characters and every separator as
// the line the body store writes for it (on a line of its own after any text its block holds).
// Soft line breaks become line feeds and no-break spaces spaces, as in QTextEdit::toPlainText.
SHELLVIEW_EXPORT QString readable_body_text(const QTextEdit *body_field);

} // namespace shellview
