// The AI window's set-up: its widgets, the engine, the header and its status, the theme, the
// painted wave, and the bubbles, welcome card and scrolling of the conversation.
#include "musedeck/ai_panel_window.h"

#include "card/welcome_card.h"
#include "chat/bubble.h"
#include "chat/chat_input.h"
#include "common/labels.h"
#include "common/panel_widgets.h"
#include "common/texts.h"
#include "logging.h"
#include "window/content_size_follower.h"
#include "window/dotted_wave.h"
#include "window/panel_palette.h"

#include <commonwidgets/placeholder_colour.h>
#include <commonwidgets/screen_room.h>
#include <commonwidgets/style_hooks.h>
#include <musecore/gemini_engine.h>
#include <resources/resource_root.h>

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace musedeck {
namespace {

// Gives the root's "theme" property, set at start and again on each theme change.
QString theme_name(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// Click focus only: Tab never lands on these buttons, while a click still gives them focus.
QPushButton *click_focus_button(const QString &text, const char *object_name, QWidget *parent)
{
    QPushButton *button = panel_button(text, object_name, parent);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

// The badge picture at 24 px (sharp on high-density screens too), or none when it cannot be read.
QPixmap badge_picture()
{
    const QString path = resources::resource_path(QStringLiteral("styles/img/AI.png"));
    QPixmap picture(path);
    if (picture.isNull()) {
        qCDebug(lc_musedeck) << "no badge picture at" << path << "- the glyph shows instead";
        return {};
    }
    const qreal ratio = qApp->devicePixelRatio();
    // Scaled in device pixels, then tagged with the ratio. At ratio 2 the picture becomes 48 by 48
    // pixels yet is laid out as 24 by 24, so it stays sharp.
    picture = picture.scaled(QSize(24, 24) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

// Either callback may be empty: _editor_text then gives an empty string, and the card's
// apply_to_editor does nothing.
AIPanelWindow::AIPanelWindow(std::function<QString()> get_editor_text, TextCallback apply_to_editor, bool is_dark,
                             QWidget *parent, const QString &api_key)
    : QWidget(parent), get_text_(std::move(get_editor_text)), apply_(std::move(apply_to_editor)), api_key_(api_key),
      dark_(is_dark), labels_(std::make_unique<Labels>(Labels::current())), wave_(std::make_unique<DottedWavePicture>())
{
    setObjectName(QStringLiteral("AIPanelRoot"));
    setProperty("theme", theme_name(dark_));
    setWindowTitle(labels_->t(text::TITLE));
    setWindowFlags(Qt::Window);
    const QString icon = resources::resource_path(QStringLiteral("styles/img/logo.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    // Closing only hides the window, so the conversation and the engine survive until it is shown
    // again or its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_StyledBackground, true);
    setMinimumSize(420, 600);
    resize(480, 740);
    // A zero-interval single-shot timer. Starting it again before the event loop turns leaves a
    // single pending timeout, so many starts in one turn lead to one _show_streamed_text.
    stream_refresh_ = new QTimer(this);
    stream_refresh_->setSingleShot(true);
    stream_refresh_->setInterval(0);
    connect(stream_refresh_, &QTimer::timeout, this, &AIPanelWindow::_show_streamed_text);
    // The order matters: _setup_engine writes to the header label and may add a failure bubble,
    // and _setup_ui makes both.
    _setup_ui();
    _setup_engine();
    _welcome();
    commonwidgets::fit_to_room(*this);
}

// The engine goes first: what its requests still deliver is dropped with it.
AIPanelWindow::~AIPanelWindow()
{
    // Members are destroyed only after this body runs, in reverse order, so resetting here ends
    // the engine while every widget and callback of the window still exists.
    engine_.reset();
}

void AIPanelWindow::_setup_ui()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Stretch 0 for the header and the input bar and 1 for the conversation, so all extra height
    // goes to the scroll area.
    root->addWidget(_make_header(), 0);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("AIScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    msg_area_ = new QWidget;
    msg_area_->setObjectName(QStringLiteral("AIMsgArea"));
    msg_layout_ = new QVBoxLayout(msg_area_);
    msg_layout_->setContentsMargins(14, 14, 14, 14);
    msg_layout_->setSpacing(8);
    // This stretch must stay the layout's last item, because _insert_row places every row just
    // before it.
    msg_layout_->addStretch();
    scroll_->setWidget(msg_area_);
    new ContentSizeFollower(scroll_);
    // The wave is painted on the window behind the conversation, so nothing in between fills.
    scroll_->viewport()->setAutoFillBackground(false);
    msg_area_->setAutoFillBackground(false);
    root->addWidget(scroll_, 1);

    root->addWidget(_make_input_bar(), 0);
}

QWidget *AIPanelWindow::_make_header()
{
    header_widget_ = new QWidget(this);
    header_widget_->setObjectName(QStringLiteral("AIHeader"));
    header_widget_->setAttribute(Qt::WA_StyledBackground, true);
    header_widget_->setFixedHeight(64);
    auto *layout = new QHBoxLayout(header_widget_);
    layout->setContentsMargins(16, 0, 12, 0);
    layout->setSpacing(12);

    badge_ = new QLabel(header_widget_);
    badge_->setObjectName(QStringLiteral("AIBadge"));
    badge_->setFixedSize(38, 38);
    badge_->setAlignment(Qt::AlignCenter);
    // When the picture cannot be read, the badge shows a text glyph in its place at the same fixed
    // size.
    const QPixmap picture = badge_picture();
    if (picture.isNull())
        badge_->setText(QStringLiteral("\u2726"));
    else
        badge_->setPixmap(picture);
    layout->addWidget(badge_);

    header_lbl_ = new QLabel(header_widget_);
    header_lbl_->setObjectName(QStringLiteral("AIHeaderLabel"));
    // Rich text, since the header is built as HTML spans with inline colours.
    header_lbl_->setTextFormat(Qt::RichText);
    header_lbl_->setText(_make_header_html(false));
    layout->addWidget(header_lbl_, 1);

    clear_btn_ = click_focus_button(labels_->t(text::CLEAR_BTN), "AIClearBtn", header_widget_);
    clear_btn_->setFixedHeight(30);
    connect(clear_btn_, &QPushButton::clicked, this, &AIPanelWindow::_clear);
    layout->addWidget(clear_btn_);
    return header_widget_;
}

QWidget *AIPanelWindow::_make_input_bar()
{
    input_bar_ = new QWidget(this);
    input_bar_->setObjectName(QStringLiteral("AIInputBar"));
    input_bar_->setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(input_bar_);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignBottom);

    input_ = new ChatInput(input_bar_);
    input_->setObjectName(QStringLiteral("AIInput"));
    input_->setPlaceholderText(labels_->t(text::INPUT_PLACEHOLDER));
    input_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input_->document()->setDocumentMargin(2);
    input_->setFocusPolicy(Qt::ClickFocus);
    commonwidgets::set_placeholder_colour(input_, palette::placeholder(dark_));
    // The input's own send request and the button both lead to the same _send.
    connect(input_, &ChatInput::send_requested, this, &AIPanelWindow::_send);
    layout->addWidget(input_, 1);

    send_btn_ = click_focus_button(QStringLiteral("\u276F  ") + labels_->t(text::SEND_BTN), "AISendBtn", input_bar_);
    // 86 px wide at least, wider where the language's word for Send needs it (the French
    // "Envoyer" filled the button edge to edge).
    send_btn_->setFixedHeight(40);
    send_btn_->setMinimumWidth(86);
    send_btn_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(send_btn_, &QPushButton::clicked, this, &AIPanelWindow::_send);
    layout->addWidget(send_btn_);
    return input_bar_;
}

void AIPanelWindow::_setup_engine()
{
    // create gives either an engine or an error. On failure engine_ stays empty, the header says
    // offline, and the error text goes into a chat bubble.
    auto engine = musecore::GeminiEngine::create(api_key_);
    if (engine) {
        engine_ = std::move(engine).value();
        _set_status(true);
        return;
    }
    _set_status(false);
    _add_bubble(QStringLiteral("\u274C Could not initialise AI engine: ") + engine.error().text(), false);
}

QString AIPanelWindow::_make_header_html(bool online) const
{
    const QString status = labels_->t(online ? text::STATUS_ONLINE : text::STATUS_OFFLINE);
    // Colours are written into the HTML as upper-case #RRGGBB, so a theme change must rebuild this
    // text. The status is escaped so that a translation with < or & shows as written.
    return QStringLiteral("<span style=\"font-size:14px; font-weight:700; color:%1;\">AI Assistant</span>&nbsp;&nbsp;"
                          "<span style=\"font-size:11px; font-weight:600; color:%2;\">\u25CF %3</span>")
        .arg(palette::header_title(dark_).name(QColor::HexRgb).toUpper(),
             palette::status(dark_, online).name(QColor::HexRgb).toUpper(), status.toHtmlEscaped());
}

void AIPanelWindow::_set_status(bool online)
{
    online_ = online;
    header_lbl_->setText(_make_header_html(online));
}

void AIPanelWindow::set_theme(bool dark)
{
    // Same theme: nothing to redo, which spares repolishing the whole tree.
    if (dark == dark_)
        return;
    dark_ = dark;
    // The header's colours live in its HTML rather than in the style sheet, so it is rebuilt here
    // from online_.
    header_lbl_->setText(_make_header_html(online_));
    setProperty("theme", theme_name(dark_));
    commonwidgets::repolish_tree(this);
    commonwidgets::set_placeholder_colour(input_, palette::placeholder(dark_));
    update();
}

void AIPanelWindow::paintEvent(QPaintEvent *event)
{
    // The base class paints the styled background first; the wave is drawn over it and under the
    // child widgets.
    QWidget::paintEvent(event);
    const QRect area = scroll_->geometry();
    // Nothing to paint while the scroll area has no height yet, as before the first layout.
    if (area.height() <= 0)
        return;
    QPainter painter(this);
    wave_->paint(painter, size(), area, palette::wave(dark_));
}

Bubble *AIPanelWindow::_add_bubble(const QString &text, bool is_user, const QString &timestamp)
{
    auto *bubble = new Bubble(text, is_user, timestamp, labels_->t(text::APPLIED_BADGE));
    bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Bubbles are capped at 320 px. The stretch on the far side pushes user bubbles right and the
    // assistant's bubbles left.
    bubble->setMaximumWidth(320);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (is_user) {
        row->addStretch();
        row->addWidget(bubble);
    } else {
        row->addWidget(bubble);
        row->addStretch();
    }
    _insert_row(row);
    history_bubbles_.append(bubble);
    // A bubble made while the Librarian tab is open starts hidden, like the rest of the chat. With
    // no card yet, it shows.
    bubble->setVisible(!(welcome_card_ && welcome_card_->active_tab() == text::LIBRARIAN_TAB));
    // Waits 60 ms so the layout has grown to take the new row before scrolling to the maximum.
    QTimer::singleShot(60ms, this, &AIPanelWindow::_scroll_bottom);
    return bubble;
}

void AIPanelWindow::_on_tab_changed(const QString &tab_id)
{
    // Every bubble made so far follows the tab: hidden on the Librarian tab, shown on any other.
    const bool chat_visible = tab_id != text::LIBRARIAN_TAB;
    for (Bubble *bubble : std::as_const(history_bubbles_))
        bubble->setVisible(chat_visible);
}

void AIPanelWindow::_add_welcome_card()
{
    CardCallbacks callbacks;
    // The card reaches the editor and the input only through these callbacks, each capturing this.
    // The card sits inside the conversation area, so it does not outlive the window.
    callbacks.get_editor_text = [this] { return _editor_text(); };
    callbacks.apply_to_editor = [this](const QString &text) {
        if (apply_)
            apply_(text);
    };
    callbacks.send_prompt = [this](const QString &prompt, TextCallback on_done, TextCallback on_error) {
        return _send_librarian_prompt(prompt, std::move(on_done), std::move(on_error));
    };
    callbacks.clear_input = [this] { input_->clear(); };
    callbacks.set_placeholder = [this](const QString &text) { input_->setPlaceholderText(text); };
    callbacks.scroll_to_widget = [this](QWidget *widget) { _scroll_to_widget(widget); };
    callbacks.bring_into_view = [this](QWidget *widget) { _bring_into_view(widget); };

    auto *card = new WelcomeCard(*labels_, std::move(callbacks));
    connect(card, &WelcomeCard::action_triggered, this, &AIPanelWindow::_send_quick_action);
    connect(card, &WelcomeCard::tab_changed, this, &AIPanelWindow::_on_tab_changed);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    welcome_card_ = card;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(card);
    _insert_row(row);
    QTimer::singleShot(60ms, this, &AIPanelWindow::_scroll_bottom);
}

// Conversation items stack from the top, above the trailing stretch.
void AIPanelWindow::_insert_row(QLayout *row)
{
    // count() - 1 is the stretch's index. With only the stretch present, the row goes in at 0;
    // after two rows, it goes in at 2, still just above the stretch.
    msg_layout_->insertLayout(msg_layout_->count() - 1, row);
}

void AIPanelWindow::_scroll_bottom()
{
    QScrollBar *bar = scroll_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Only widgets inside the conversation are mapped. The view stops 8 px above the widget but never
// above the top: a widget at y 5 scrolls to 0.
void AIPanelWindow::_scroll_to_widget(QWidget *widget)
{
    if (!widget || !msg_area_->isAncestorOf(widget))
        return;
    const int y = widget->mapTo(msg_area_, QPoint(0, 0)).y();
    scroll_->verticalScrollBar()->setValue(std::max(y - 8, 0));
}

// Queued and single-shot, the connection fires once after the next range change and is then
// dropped. Because widget is its context, it is also dropped if the widget goes first.
void AIPanelWindow::_bring_into_view(QWidget *widget)
{
    // The widget has its place only when the conversation has grown round it; the scroll waits
    // for that, and for the view to have taken the new size.
    connect(
        scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, widget,
        [this, widget] { scroll_->ensureWidgetVisible(widget, 0, 8); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// An empty string when no editor getter was given.
QString AIPanelWindow::_editor_text() const
{
    return get_text_ ? get_text_() : QString();
}

} // namespace musedeck
