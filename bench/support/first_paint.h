#pragma once
// Shows a widget and runs the event loop until it has painted for the first time: the end of
// what a benchmark of opening a window times.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench_detail {

// Flags a widget's first paint; every widget of a window is painted in the same pass.
class PaintProbe : public QObject {
public:
    bool painted = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace bench_detail

inline void show_until_painted(QWidget &widget)
{
    bench_detail::PaintProbe probe;
    widget.installEventFilter(&probe);
    widget.show();
    while (!probe.painted)
        QCoreApplication::processEvents();
    widget.removeEventFilter(&probe);
}
