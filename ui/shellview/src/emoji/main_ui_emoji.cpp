// The main window's emoji commands: opening the picker under the toolbar's emoji button, putting
// a picked emoji into the body, and warming the picker's icons up in the background.
#include "document/point_sizes.h"
#include "document/separators.h"
#include "emoji/emoji_catalogue.h"
#include "emoji/emoji_images.h"
#include "emoji/emoji_picker.h"
#include "emoji/emoji_picker_style.h"
#include "emoji/emoji_warm_up.h"
#include "shellview/main_ui.h"

#include <resources/settings.h>

#include <QPushButton>
#include <QTextEdit>

namespace shellview {

void MainUI::_fmt_emoji()
{
    // Read at every opening, so a changed theme shows the next time.
    const bool dark = emoji_picker_dark(settings_source ? settings_source() : resources::load_user_settings());
    EmojiPicker *picker = EmojiPicker::open(this, load_emoji_categories(), dark, _tbEmoji);
    if (!picker)
        return;
    connect(picker, &EmojiPicker::emoji_picked, this, &MainUI::_pick_emoji);
    connect(picker, &QDialog::finished, bodyField, [body = bodyField] { body->setFocus(); });
}

// The picture takes the size of the text before the caret (or of the picture there); the picker
// stays open and keeps the focus, so several emoji can be picked in a row. Picked on a separator
// line, it goes to the line below, as typed text does, in one undo step with the move; over a
// selection made up from one, it replaces the selection and the rule.
void MainUI::_pick_emoji(const QString &emoji)
{
    QTextCursor cursor = bodyField->textCursor();
    cursor.beginEditBlock();
    move_off_separator(cursor);
    const double point_size = fragment_point_size(cursor.charFormat(), bodyField->document());
    insert_emoji_image(cursor, emoji, point_size, picture_ratio(bodyField));
    cursor.endEditBlock();
    bodyField->setTextCursor(cursor);
}

void MainUI::_warm_emoji_cache()
{
    QStringList emojis;
    for (const EmojiCategory &category : load_emoji_categories()) {
        for (const EmojiEntry &entry : category.emojis)
            emojis.append(entry.c);
    }
    if (emojis.isEmpty())
        return;
    // The picker's window is this one: the icons land under the keys the picker asks for.
    (new EmojiWarmUp(std::move(emojis), picture_ratio(this), this))->start();
}

} // namespace shellview
