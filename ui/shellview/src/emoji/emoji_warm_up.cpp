/*
 * Each tick renders up to CHUNK icons from next_ onward and restarts the single-shot timer: with
 * 14 emoji the ticks render 6, 6 and 2, and a fourth finds nothing, schedules nothing and deletes
 * the pass.
 */
#include "emoji/emoji_warm_up.h"

#include "emoji/emoji_picker.h"

#include <algorithm>

namespace shellview {

EmojiWarmUp::EmojiWarmUp(QStringList emojis, double dpr, QObject *parent)
    : QObject(parent), emojis_(std::move(emojis)), dpr_(dpr)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &EmojiWarmUp::tick);
}

void EmojiWarmUp::start()
{
    timer_.start(FIRST_DELAY_MS);
}

QList<QIcon> EmojiWarmUp::tick()
{
    timer_.stop();
    QList<QIcon> icons;
    if (next_ >= emojis_.size()) {
        deleteLater();
        return icons;
    }
    const qsizetype end = std::min(emojis_.size(), next_ + CHUNK);
    for (; next_ < end; ++next_)
        icons.append(EmojiPicker::grid_icon(emojis_[next_], dpr_));
    timer_.start(TICK_DELAY_MS);
    return icons;
}

} // namespace shellview
