#pragma once
// The start-up card: a frameless, always-on-top 500 x 290 window with a rounded white-to-lavender
// card that shows the banner, a tagline, a progress bar, an animated status word, the percentage
// and the version. It shows itself when constructed; the start program feeds it set_progress
// and closes it when start-up is over. GUI thread only.

#include "splashboard/splashboard_export.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace splashboard {

class SleekProgressBar;

class SPLASHBOARD_EXPORT LoadingScreen : public QWidget {
    Q_OBJECT

public:
    // Builds the card, centres it on the primary screen, starts the dots and shows it; pending
    // events are processed before the constructor returns, so the card is on screen.
    LoadingScreen();

    SleekProgressBar *progress() const { return progress_; }
    QLabel *status_lbl() const { return status_lbl_; }
    QLabel *pct_lbl() const { return pct_lbl_; }

public slots:
    // A percentage: the bar takes it clamped to 0..100, the percentage label shows it as given,
    // and the status word follows it (Initializing, Loading data, Connecting, Ready; above 100
    // it stays). The dots start again from none.
    void set_progress(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void _tick_dots();

private:
    void _setup_ui();
    void _center_on_screen();

    // Cut to the card's rounded shape, where the desktop cannot show see-through corners.
    bool cut_ = false;
    QString _current_status;
    int _dot_count = 0;
    QTimer *_dot_timer = nullptr;
    SleekProgressBar *progress_ = nullptr;
    QLabel *status_lbl_ = nullptr;
    QLabel *pct_lbl_ = nullptr;
};

} // namespace splashboard
