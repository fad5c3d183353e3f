#pragma once
// Renders the emoji picker's grid icons ahead of its first opening, in the background on the GUI
// thread: a few icons per timer tick, so that input and painting stay responsive meanwhile.

#include "shellview/shellview_export.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace shellview {

// One pass over a list of emoji. Independent passes may run at the same time; an icon already
// in the shared cache is only looked up. A pass deletes itself after its last tick.
class SHELLVIEW_TEST_EXPORT EmojiWarmUp : public QObject {
    Q_OBJECT

public:
    // Icons rendered per tick.
    static constexpr int CHUNK = 6;
    // The delay before the first tick and between one tick's end and the next.
    static constexpr int FIRST_DELAY_MS = 40;
    static constexpr int TICK_DELAY_MS = 30;

    // The icons for the device pixel ratio dpr of the picker's window; parent owns the pass.
    EmojiWarmUp(QStringList emojis, double dpr, QObject *parent);

    // Schedules the first tick.
    void start();
    // Renders the next CHUNK icons (fewer at the end) and schedules the next tick; returns
    // them. A tick that finds nothing left returns none, schedules nothing and ends the pass.
    QList<QIcon> tick();
    // The timer of the next tick; inactive once the pass has ended.
    QTimer &timer() { return timer_; }

private:
    const QStringList emojis_;
    const double dpr_;
    qsizetype next_ = 0;
    QTimer timer_;
};

} // namespace shellview
