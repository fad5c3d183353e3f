// Building the profile form: header with avatar, the fields, the country chooser, Save and logout.
#include "profile/profile_window.h"

#include "avatar_widget.h"
#include "countries.h"
#include "initials.h"
#include "logging.h"
#include "palettes.h"
#include "press_label.h"
#include "profile_value.h"

#include <commonwidgets/elided_label.h>
#include <commonwidgets/modern_dropdown.h>
#include <commonwidgets/placeholder_colour.h>
#include <commonwidgets/screen_room.h>
#include <dialogs/app_alert.h>
#include <resources/language_texts.h>
#include <resources/resource_root.h>
#include <resources/user_theme.h>

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace profile {
namespace {

// The width is fixed, but the height has only a floor, so the window can grow taller while the
// scroll area takes up whatever does not fit.
constexpr int WINDOW_WIDTH = 430;
constexpr int WINDOW_MIN_HEIGHT = 700;
constexpr int HEADER_HEIGHT = 62;
// Smaller than the AvatarWidget default of 38 so the badge sits inside the 62-pixel header.
constexpr int HEADER_AVATAR_SIZE = 36;
// The English placeholder for the chooser, used when the language file lacks "select_country".
const QString SEARCH_COUNTRY = QStringLiteral("Search for a country\u2026");

// A wheel turned over the country chooser scrolls the form, as it does over the rest of it, rather
// than changing the country under the pointer on the way down.
class WheelScrollsForm : public QObject {
public:
    // Parented to the scroll area, so it is deleted with it. It is installed only on the country
    // chooser.
    explicit WheelScrollsForm(QScrollArea *form) : QObject(form), form_(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        // The wheel event goes to the vertical scroll bar, which scrolls the body. Returning true
        // keeps the chooser from ever seeing it, so its current index stays as it is.
        QCoreApplication::sendEvent(form_->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea *form_;
};

} // namespace

// The theme and language are read once here. An open window keeps them even if the user's settings
// change later. values_ holds the profile as passed in, and save_profile reads the email and
// stored country from it.
ProfileWindow::ProfileWindow(const ProfileValues &values, QWidget *parent_window)
    : QDialog(parent_window), parent_window_(parent_window), theme_(resources::theme_name(resources::user_theme())),
      lang_(std::make_unique<const resources::LanguageTexts>(resources::LanguageTexts::current())), values_(values)
{
    setObjectName(QStringLiteral("ProfileWindow"));
    // Set before apply_qss, so theme selectors in profile.qss match from the first polish.
    setProperty("theme", theme_);

    setWindowTitle(QStringLiteral("Profile"));
    setFixedWidth(WINDOW_WIDTH);
    setMinimumHeight(WINDOW_MIN_HEIGHT);

    // The root layout has no margins, so the header spans the full width. build_header and
    // build_body append to layout(), so this layout must exist first.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    build_header();
    // The header must come before the body, so the header is added to the root layout above the
    // scroll area.
    build_body();
    apply_qss();
    // Email is read-only, so the full name is the first field the user can edit.
    first_name_field_->setFocus();
    commonwidgets::fit_to_room(*this);
}

ProfileWindow::~ProfileWindow() = default;

void ProfileWindow::build_header()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("Header"));
    header->setFixedHeight(HEADER_HEIGHT);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignVCenter);

    const QString name = detail::value_text(values_.first_name);
    // initials_of gives up to two code points, and AvatarWidget upper-cases them.
    avatar_ = new detail::AvatarWidget(detail::initials_of(name), HEADER_AVATAR_SIZE);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    // A long name or address ends in an ellipsis rather than at the window's edge.
    name_label_header_ = new commonwidgets::ElidedLabel(name.isEmpty() ? QStringLiteral("\u2014") : name);
    name_label_header_->setObjectName(QStringLiteral("HeaderName"));
    email_label_header_ = new commonwidgets::ElidedLabel(detail::value_text(values_.email));
    email_label_header_->setObjectName(QStringLiteral("HeaderEmail"));
    column->addWidget(name_label_header_);
    column->addWidget(email_label_header_);

    row->addWidget(avatar_);
    row->addLayout(column);
    row->addStretch();
    // Adding the header to the root layout reparents it to the dialog, which then owns it.
    layout()->addWidget(header);
}

void ProfileWindow::build_body()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("Body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);

    // A row of labelled fields side by side: labels above, fields below.
    const auto add_grid = [&](std::initializer_list<std::pair<QLabel *, QLineEdit *>> cells) {
        auto *grid = new QGridLayout;
        grid->setSpacing(10);
        int index = 0;
        for (const auto &[label, field] : cells) {
            grid->addWidget(label, 0, index);
            grid->addWidget(field, 1, index);
            ++index;
        }
        column->addLayout(grid);
    };
    // Looks up the translated label under "labels", falling back to the English text. _make_label
    // then upper-cases it and marks required fields.
    const auto label = [&](const char *key, const char *english, bool required = false) {
        return _make_label(lang_->label(QLatin1String(key), QLatin1String(english)), required);
    };

    column->addWidget(label("your_email", "YOUR EMAIL"));
    // Read-only because save_profile sends values_.email, not this field's text.
    email_field_ = _make_field(values_.email, "email_field", false);
    column->addWidget(email_field_);

    first_name_field_ = _make_field(values_.first_name, "first_name_field");
    phone_field_ = _make_field(values_.phone, "phone_field");
    add_grid(
        {{label("first_name", "FULL NAME", true), first_name_field_}, {label("phone", "PHONE", true), phone_field_}});

    column->addWidget(label("adr1", "ADDRESS LINE 1", true));
    adr1_field_ = _make_field(values_.adr1, "adr1_field");
    column->addWidget(adr1_field_);
    column->addWidget(label("adr2", "ADDRESS LINE 2"));
    adr2_field_ = _make_field(values_.adr2, "adr2_field");
    column->addWidget(adr2_field_);

    zip_field_ = _make_field(values_.zip_code, "zip_field");
    city_field_ = _make_field(values_.city, "city_field");
    state_field_ = _make_field(values_.state, "state_field");
    add_grid({{label("zip", "ZIP CODE", true), zip_field_},
              {label("city", "CITY", true), city_field_},
              {label("state", "STATE/PROVINCE"), state_field_}});

    // Its read-only state and placeholder are set for the chosen country by _on_country_changed at
    // the end of build_body.
    vat_field_ = _make_field(values_.vat, "vat_field");
    company_field_ = _make_field(values_.company, "company_field");
    add_grid({{label("vat", "VAT"), vat_field_}, {label("company", "COMPANY"), company_field_}});

    vat_error_lbl_ = new QLabel;
    vat_error_lbl_->setObjectName(QStringLiteral("vat_error_lbl"));
    // The label stays hidden until show_vat_invalid fills and shows it.
    vat_error_lbl_->setStyleSheet(detail::small_notice_style(theme_, QStringLiteral("margin-top: 2px;")));
    vat_error_lbl_->hide();
    column->addWidget(vat_error_lbl_);
    // Any edit of the VAT field drops the invalid look, including the clear() done for a country
    // without VAT numbers.
    connect(vat_field_, &QLineEdit::textChanged, this, &ProfileWindow::reset_vat_look);

    column->addWidget(label("country", "COUNTRY", true));
    // Creates countryCombo_, so it must run before the chooser is added to the column.
    fill_country_chooser();
    column->addWidget(countryCombo_);

    vatHintLabel_ = new QLabel;
    vatHintLabel_->setObjectName(QStringLiteral("vatHintLabel"));
    vatHintLabel_->setStyleSheet(detail::small_notice_style(theme_));
    vatHintLabel_->setWordWrap(true);
    vatHintLabel_->hide();
    column->addWidget(vatHintLabel_);
    // This is connected only after fill_country_chooser has set the stored index. That way the
    // slot cannot fire before vatHintLabel_ exists, and it is called once explicitly below
    // instead.
    connect(countryCombo_, &QComboBox::currentIndexChanged, this, &ProfileWindow::_on_country_changed);

    auto *save = new QPushButton(lang_->text(u"buttons", QStringLiteral("save"), QStringLiteral("Save")));
    save->setObjectName(QStringLiteral("SaveButton"));
    save->setCursor(Qt::PointingHandCursor);
    // As the dialog's default button, Save also responds to Return pressed in a field.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &ProfileWindow::save_profile);
    column->addWidget(save);

    auto *logout =
        new detail::PressLabel(lang_->label(QStringLiteral("logout"), QStringLiteral("Click here to log out")));
    logout->setObjectName(QStringLiteral("LogoutLabel"));
    logout->setCursor(Qt::PointingHandCursor);
    connect(logout, &detail::PressLabel::pressed, this, &ProfileWindow::handle_logout);
    // A zero stretch with centre alignment keeps the link at its text's width, so only the text
    // itself can be clicked.
    column->addWidget(logout, 0, Qt::AlignHCenter);
    // When the window is taller than the form, the stretch keeps the fields packed at the top.
    column->addStretch();

    // On a short screen (1366 x 768 at 125 %) the form is taller than the room: it scrolls under
    // the header, so Save and the logout link stay within reach rather than below the screen.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("BodyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body follows the viewport's width, which is fixed, so only vertical scrolling can occur.
    scroll->setWidgetResizable(true);
    // Tab goes from field to field, and the form follows the focus; the frame is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);
    countryCombo_->installEventFilter(new WheelScrollsForm(scroll));
    // Only the body scrolls; the header added before it stays in place.
    layout()->addWidget(scroll);
    // Once every part stands: sets the VAT field and the hint for the stored country.
    _on_country_changed();
}

void ProfileWindow::fill_country_chooser()
{
    countryCombo_ = new commonwidgets::ModernDropdown(
        true, lang_->label(QStringLiteral("select_country"), SEARCH_COUNTRY),
        theme_ == QStringLiteral("dark") ? detail::COUNTRY_PALETTE_DARK : detail::COUNTRY_PALETTE_LIGHT);
    countryCombo_->setObjectName(QStringLiteral("countryCombo"));
    // Each entry shows the country's name and carries its key as item data. That key is what
    // current_country returns and a save sends.
    for (const detail::Country &country : detail::load_countries())
        countryCombo_->addItem(country.name, country.key);

    // A stored country the list does not hold leaves nothing chosen, rather than the list's first
    // country, which a save would then send in its place.
    const QString stored = detail::value_text(values_.country);
    // Looks up the stored key. An empty or unlisted key gives -1.
    const int index = countryCombo_->findData(stored);
    // An index of -1 leaves nothing chosen, so current_country returns none and country_to_send
    // falls back to the stored value.
    countryCombo_->setCurrentIndex(index);
    if (index == -1) {
        qCDebug(lc_profile) << "the stored country is not in the country list";
        // An unlisted stored country is shown raw as the placeholder: a stored "XX" shows "XX".
        countryCombo_->setPlaceholderText(
            stored.isEmpty() ? lang_->label(QStringLiteral("select_country"), SEARCH_COUNTRY) : stored);
    }
}

QLabel *ProfileWindow::_make_label(const QString &text, bool required) const
{
    // For example, "Phone" marked as required becomes "PHONE *".
    auto *label = new QLabel(text.toUpper() + (required ? QStringLiteral(" *") : QString()));
    label->setObjectName(QStringLiteral("FieldLabel"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *ProfileWindow::_make_field(const QJsonValue &value, const char *object_name, bool editable) const
{
    // value_text turns a stored number such as 2100 into "2100", and null into an empty field.
    auto *field = new QLineEdit(detail::value_text(value));
    field->setObjectName(QLatin1String(object_name));
    field->setReadOnly(!editable);
    // Puts the cursor at the start, so a long value shows its beginning.
    field->setCursorPosition(0);
    return field;
}

void ProfileWindow::apply_qss()
{
    QFile file(resources::resource_path(QStringLiteral("styles/qss/profile.qss")));
    // A missing sheet is skipped without a word, and the placeholder colour is then left as it
    // was. An existing file that cannot be read is logged.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lc_profile) << "the style sheet" << file.fileName() << "cannot be read:" << file.errorString();
        return;
    }
    setStyleSheet(QString::fromUtf8(file.readAll()));
    commonwidgets::set_placeholder_colour(this, detail::placeholder_colour(theme_));
}

void ProfileWindow::_msg(const QString &kind, const QString &title, const QString &text)
{
    // exec() blocks until the box closes, and the stack object is destroyed afterwards.
    dialogs::AppAlert alert(this, kind, title, text);
    alert.exec();
}

ProfileWindow *open_profile(QWidget *host, const ProfileValues &values, LogoutGuard before_logout)
{
    // Only visible direct children of host count. A hidden one is passed over, and a new window is
    // created beside it.
    if (host)
        for (ProfileWindow *open : host->findChildren<ProfileWindow *>(Qt::FindDirectChildrenOnly))
            if (open->isVisible()) {
                open->raise();
                open->activateWindow();
                return open;
            }
    auto *window = new ProfileWindow(values, host);
    // save_profile's DeletionHeldBack reads this attribute to hold back deletion while a save
    // waits.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->set_logout_guard(std::move(before_logout));
    // open() shows the window modal to its parent and returns at once, so the returned window is
    // still open.
    window->open();
    return window;
}

} // namespace profile
