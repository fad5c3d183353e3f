// The header bar: banner, time saved, the four header buttons and the profile button.
#include "shellview/main_ui.h"
#include "window/dividers.h"
#include "window/window_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace shellview {
namespace {

// Each call makes a new 32 px divider. The header places one after the time saved, one between
// each pair of header buttons and one before the profile button, five in all.
QFrame *header_divider()
{
    return vertical_divider(QStringLiteral("headerDivider"), 32);
}

// The banner image 62 px high, in the pixels of the window's screen; the text title when the image
// is missing or is no image.
QLabel *banner_logo(qreal pixel_ratio)
{
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("bannerLogo"));
    const QPixmap banner = window_image(QStringLiteral("banner2"));
    if (!banner.isNull()) {
        // Made at 62 pixels and enlarged, it would blur on a screen at 125 %, 150 % or 200 %.
        QPixmap sharp = banner.scaledToHeight(qRound(62 * pixel_ratio), Qt::SmoothTransformation);
        // With the ratio set, Qt draws the larger pixmap at 62 logical pixels. At 150 % the image
        // is scaled to 93 pixels and shown one image pixel per screen pixel.
        sharp.setDevicePixelRatio(pixel_ratio);
        logo->setPixmap(sharp);
    } else {
        logo->setText(QStringLiteral("Zub Snippets"));
        // The title gets its own object name, so the style sheet can style it as text.
        logo->setObjectName(QStringLiteral("appTitle"));
    }
    logo->setAttribute(Qt::WA_TranslucentBackground);
    return logo;
}

} // namespace

QWidget *MainUI::_make_header()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("headerBar"));
    // The fixed 80 px bar holds the 62 px banner, the 44 px header buttons and the 42 px
    // time-saved stack without growing.
    header->setFixedHeight(80);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(26, 0, 22, 0);
    layout->setSpacing(0);

    // The screen's pixel ratio is read once, here, when the header is built.
    QLabel *logo = banner_logo(devicePixelRatioF());
    bannerImage = std::make_unique<QPushButton>();
    bannerImage->setObjectName(QStringLiteral("bannerImage"));
    bannerImage->hide();

    layout->addWidget(logo);
    // The stretch pushes everything after the banner to the right edge.
    layout->addStretch(1);
    layout->addWidget(_make_time_saved());
    layout->addSpacing(24);
    layout->addWidget(header_divider());
    layout->addSpacing(10);

    btnHelp = _hbtn(QStringLiteral("btnHelp"), QStringLiteral("Help"), QStringLiteral("Open help"));
    btnIdea = _hbtn(QStringLiteral("btnIdea"), QStringLiteral("Idea"), QStringLiteral("Send an idea"));
    btnCommunity =
        _hbtn(QStringLiteral("btnCommunity"), QStringLiteral("Community"), QStringLiteral("Join the community"));
    btnSettings = _hbtn(QStringLiteral("btnSettings"), QStringLiteral("Settings"), QStringLiteral("Settings"));
    // Here btnProfile holds the wrapper, and the wrapper is what joins the layout.
    // _connect_editor_extras later points btnProfile at the inner push button.
    btnProfile = _make_profile_btn();

    // The flag puts a divider, with 6 px on each side, before every button but the first: three
    // dividers for four buttons.
    bool first = true;
    for (QPushButton *button : {btnHelp, btnIdea, btnCommunity, btnSettings}) {
        if (!first) {
            layout->addSpacing(6);
            layout->addWidget(header_divider());
            layout->addSpacing(6);
        }
        first = false;
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    layout->addSpacing(4);
    layout->addWidget(header_divider());
    layout->addSpacing(12);
    layout->addWidget(btnProfile);
    layout->addSpacing(4);

    btnTheme = std::make_unique<QPushButton>();
    btnTheme->hide();
    return header;
}

// A header button shows its icon alone; without the image it stays empty but keeps its tooltip.
QPushButton *MainUI::_hbtn(const QString &obj_name, const QString &icon_name, const QString &tooltip)
{
    auto *button = new QPushButton;
    button->setObjectName(obj_name);
    button->setFixedSize(44, 44);
    button->setToolTip(tooltip);
    const QIcon icon = _icon(icon_name, 24);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
    }
    return button;
}

// The 32 px profile button in a 40 px wrapper, with the dot over its bottom-right corner.
QWidget *MainUI::_make_profile_btn()
{
    auto *wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("profileWrapper"));
    wrapper->setFixedSize(40, 40);

    _profileBtn = new QPushButton(QStringLiteral("?"), wrapper);
    _profileBtn->setObjectName(QStringLiteral("btnProfile"));
    _profileBtn->setFixedSize(32, 32);
    // The button is placed by hand, with no layout. At (4, 4) the 32 px button spans 4 to 36,
    // centred in the 40 px wrapper.
    _profileBtn->move(4, 4);

    // The dot is created after the button, so as the later sibling it is drawn over it.
    auto *dot = new QLabel(wrapper);
    dot->setObjectName(QStringLiteral("profileDot"));
    dot->setFixedSize(8, 8);
    // At (28, 28) the 8 px dot spans 28 to 36, ending exactly at the button's bottom-right corner.
    dot->move(28, 28);
    return wrapper;
}

QWidget *MainUI::_make_time_saved()
{
    auto *container = new QWidget;
    container->setObjectName(QStringLiteral("timeSavedContainer"));
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The two labels, 14 px and 28 px high, form a 42 px stack centred vertically in the
    // container.
    layout->setAlignment(Qt::AlignVCenter);

    auto *title = new QLabel(QStringLiteral("Time saved on Snippets"));
    title->setObjectName(QStringLiteral("timeSavedTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(14);
    timeSavedLabel = new QLabel(QStringLiteral("0s"));
    timeSavedLabel->setObjectName(QStringLiteral("timeSavedLabel"));
    timeSavedLabel->setAlignment(Qt::AlignCenter);
    timeSavedLabel->setFixedHeight(28);
    layout->addWidget(title);
    layout->addWidget(timeSavedLabel);
    return container;
}

} // namespace shellview
