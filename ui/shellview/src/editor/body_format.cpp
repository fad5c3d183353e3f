#include "shellview/body_format.h"

#include "common/constants.h"
#include "emoji/emoji_images.h"

#include <QTextCursor>
#include <QTextEdit>

namespace shellview {

namespace {

// Merges the change into the selection, or into the format the next typed text takes.
void apply_char_format(QTextEdit *body_field, const QTextCharFormat &change, double picture_size = 0)
{
    QTextCursor cursor = body_field->textCursor();
    if (cursor.hasSelection()) {
        cursor.beginEditBlock();
        cursor.mergeCharFormat(change);
        if (picture_size > 0) {
            const qreal ratio = body_field->devicePixelRatioF();
            resize_emoji_images_in_selection(cursor, picture_size, ratio > 0 ? ratio : 1.0);
        }
        cursor.endEditBlock();
    } else {
        // Right after an emoji picture the caret reports the picture's format, whose own size
        // would keep deciding the size shown, stepped from and picked at: what comes next is text.
        QTextCharFormat typing = text_format(body_field->currentCharFormat());
        typing.merge(change);
        body_field->setCurrentCharFormat(typing);
    }
    body_field->setFocus();
}

} // namespace

void apply_body_family(QTextEdit *body_field, const QString &family)
{
    if (family.isEmpty())
        return;
    QTextCharFormat change;
    change.setFontFamilies({family});
    change.setProperty(EXPLICIT_FONT_PROP, true);
    apply_char_format(body_field, change);
}

void apply_body_size(QTextEdit *body_field, double size)
{
    if (!(size >= 1 && size <= 999))
        return;
    QTextCharFormat change;
    change.setFontPointSize(size);
    change.setProperty(EXPLICIT_SIZE_PROP, true);
    apply_char_format(body_field, change, size);
}

} // namespace shellview
