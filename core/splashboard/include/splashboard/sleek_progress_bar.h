#pragma once

#include <QWidget>

#include "splashboard/splashboard_export.h"

namespace splashboard {

// A thin rounded progress bar, 6 px high, that stretches across its row: a lavender track and,
// from the left, a purple gradient fill for the value's share of the width.
class SPLASHBOARD_EXPORT SleekProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit SleekProgressBar(QWidget *parent = nullptr);

    int value() const { return _val; }
    // Stores v clamped to 0..100 and repaints, also when the value stays the same.
    void setValue(int v);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _val = 0;
};

} // namespace splashboard
