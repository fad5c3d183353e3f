#include "shellview/smart_paste_text_edit.h"

#include "shellview/constants.h"

namespace shellview {

SmartPasteTextEdit::SmartPasteTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    const QFont body_font(DEFAULT_BODY_FONT, DEFAULT_BODY_SIZE);
    setFont(body_font);
    // The widget font becomes the document's default font, in which unmarked text shows.
    document()->setDefaultFont(body_font);
}

} // namespace shellview
