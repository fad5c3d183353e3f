#include "splashboard/loading_screen.h"

#include "label_styles.h"
#include "logging.h"
#include "resources/program_version.h"
#include "resources/resource_root.h"
#include "splashboard/sleek_progress_bar.h"
#include "white_background.h"

#include <commonwidgets/card_cut.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace splashboard {
namespace {

// The status word for a progress value: the first word whose threshold lies above the value;
// none from 101 on.
struct StatusStep {
    int threshold;
    const char *label;
};
constexpr StatusStep STATUS_MAP[] = {{30, "Initializing"}, {60, "Loading data"}, {90, "Connecting"}, {101, "Ready"}};

constexpr int CARD_WIDTH = 500;
constexpr int CARD_HEIGHT = 290;
constexpr int BANNER_WIDTH = 260;
constexpr int DOT_INTERVAL_MS = 420;
constexpr qreal CORNER_RADIUS = 20;

// Half of n rounded towards minus infinity, so a window larger than the screen is placed
// symmetrically.
int floor_half(int n)
{
    return static_cast<int>(std::floor(n / 2.0));
}

// The banner without its white background at the card's banner width; the product name when
// there is no banner file; an empty label when the file cannot be read.
QLabel *make_logo_label(QWidget *parent)
{
    auto *logo_lbl = new QLabel(parent);
    logo_lbl->setObjectName(QStringLiteral("logo_lbl"));
    logo_lbl->setAlignment(Qt::AlignCenter);
    const QString logo_path = resources::resource_path(QStringLiteral("styles/img/banner.png"));
    if (!QFileInfo::exists(logo_path)) {
        logo_lbl->setText(QStringLiteral("Zub Snippets"));
        logo_lbl->setStyleSheet(QLatin1String(detail::TITLE_STYLE));
        return logo_lbl;
    }
    logo_lbl->setStyleSheet(QStringLiteral("background: transparent;"));
    const QPixmap raw(logo_path);
    if (raw.isNull()) {
        qCDebug(lcSplashboard) << "banner cannot be read:" << logo_path;
        return logo_lbl;
    }
    const QPixmap clean = remove_white_background(raw);
    // In the pixels of the card's screen: made at the banner's width and enlarged, it would blur
    // on a screen at 125 %, 150 % or 200 %.
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap banner = clean.scaledToWidth(qRound(BANNER_WIDTH * ratio), Qt::SmoothTransformation);
    banner.setDevicePixelRatio(ratio);
    logo_lbl->setPixmap(banner);
    return logo_lbl;
}

QLabel *make_label(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QLatin1String(style));
    return label;
}

} // namespace

LoadingScreen::LoadingScreen() : QWidget(nullptr)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Where the corners would show black, the window is cut to the card's shape instead.
    cut_ = commonwidgets::see_through_shows_black();
    setAttribute(Qt::WA_TranslucentBackground, !cut_);
    setFixedSize(CARD_WIDTH, CARD_HEIGHT);
    if (cut_)
        setMask(commonwidgets::card_region(QRectF(rect()), CORNER_RADIUS));
    _current_status = QStringLiteral("Initializing");
    _setup_ui();
    _center_on_screen();
    _dot_timer = new QTimer(this);
    connect(_dot_timer, &QTimer::timeout, this, &LoadingScreen::_tick_dots);
    show();
    // Twice: the first turn maps the window, the second lets it paint before start-up work
    // blocks the GUI thread.
    QApplication::processEvents();
    QApplication::processEvents();
    // Started once the card is on screen: it appears with the bare status word however long its
    // first paint takes, and the first dot follows one interval later.
    _dot_timer->start(DOT_INTERVAL_MS);
}

void LoadingScreen::_setup_ui()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("SplashCard"));
    card->setStyleSheet(QStringLiteral("QWidget#SplashCard { background: transparent; }"));
    card->setFixedSize(CARD_WIDTH, CARD_HEIGHT);
    root->addWidget(card);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(48, 36, 48, 26);
    layout->setSpacing(0);

    layout->addWidget(make_logo_label(card), 0, Qt::AlignCenter);
    layout->addSpacing(8);

    auto *tagline =
        make_label(QStringLiteral("Your formatted snippets, one command away"), detail::TAGLINE_STYLE, card);
    tagline->setObjectName(QStringLiteral("tagline"));
    layout->addWidget(tagline, 0, Qt::AlignCenter);
    layout->addSpacing(32);

    progress_ = new SleekProgressBar(card);
    layout->addWidget(progress_);
    layout->addSpacing(10);

    auto *status_row = new QHBoxLayout;
    status_row->setContentsMargins(0, 0, 0, 0);
    status_lbl_ = make_label(_current_status, detail::STATUS_STYLE, card);
    pct_lbl_ = make_label(QStringLiteral("0%"), detail::PERCENT_STYLE, card);
    status_row->addWidget(status_lbl_);
    status_row->addStretch();
    status_row->addWidget(pct_lbl_);
    layout->addLayout(status_row);
    layout->addStretch();

    auto *ver_lbl = make_label(QLatin1Char('v') + resources::program_version(), detail::VERSION_STYLE, card);
    ver_lbl->setObjectName(QStringLiteral("ver_lbl"));
    layout->addWidget(ver_lbl, 0, Qt::AlignCenter);
}

void LoadingScreen::_center_on_screen()
{
    const QScreen *screen = QApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's own origin counts: a primary screen need not start at (0, 0) under X11.
    const QRect area = screen->geometry();
    move(area.x() + floor_half(area.width() - width()), area.y() + floor_half(area.height() - height()));
}

void LoadingScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    fill.setColorAt(1.0, QColor(0xF3, 0xF2, 0xFA));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Cut to its shape, the card's smoothed edge is laid over its own colours, not over black.
    if (cut_)
        painter.drawRect(rect());
    else
        painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);

    QColor border(0x77, 0x73, 0xB5);
    border.setAlpha(28);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CORNER_RADIUS, CORNER_RADIUS);
}

void LoadingScreen::_tick_dots()
{
    _dot_count = (_dot_count + 1) % 4;
    status_lbl_->setText(_current_status + QString(_dot_count, QLatin1Char('.')));
}

void LoadingScreen::set_progress(int value)
{
    progress_->setValue(value);
    pct_lbl_->setText(QString::number(value) + QLatin1Char('%'));
    for (const StatusStep &step : STATUS_MAP) {
        if (value < step.threshold) {
            _current_status = QString::fromLatin1(step.label);
            break;
        }
    }
    _dot_count = 0;
    status_lbl_->setText(_current_status);
}

void LoadingScreen::closeEvent(QCloseEvent *event)
{
    _dot_timer->stop();
    QWidget::closeEvent(event);
}

} // namespace splashboard
