// What the header's buttons do: help, the pages for ideas and the community, the settings menu,
// and the profile window with the user shown on the profile button.

#include "host_window.h"
#include "logging.h"
#include "plain_tip.h"
#include "profile_store.h"
#include "snippet_library.h"

#include <gatehouse/session.h>
#include <profile/profile_window.h>

#include <QDesktopServices>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace app {

namespace {

// Wide initials (two W's, two CJK characters) are set smaller than the style sheet's size, which
// the round profile button would otherwise cut off at both sides.
void fit_text_inside(QPushButton *button)
{
    // Dropping the earlier local size first lets polishing start from the style sheet's own size;
    // otherwise a size shrunk for wide initials would stay for narrow ones.
    button->setStyleSheet(QString());
    // Polishing now applies the style sheet, so the font and the content rectangle measured below
    // are the ones the button is drawn with.
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // room is the width the style leaves for text inside the button's frame and padding.
    const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    QFont font = button->font();
    const int full_size = QFontInfo(font).pixelSize();
    int size = full_size;
    // Shrinks one pixel at a time until the text fits or the size reaches 1: with room 24 and
    // initials 30 px wide at 14 px, it tries 13, 12 and so on until the advance is at most 24.
    while (size > 1 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPixelSize(--size);
    // Only a shrunk size gets a local sheet, overriding the inherited font-size; text that fits
    // keeps none.
    if (size != full_size)
        button->setStyleSheet(QStringLiteral("font-size: %1px;").arg(size));
}

} // namespace

void HostWindow::wire_header()
{
    connect(btnHelp, &QPushButton::clicked, this, &HostWindow::show_help);
    // Each page is named by a pointer to a ServiceConfig member, so both buttons share one load
    // and one error path.
    connect(btnIdea, &QPushButton::clicked, this,
            [this] { open_service_page(&services::ServiceConfig::idea_page, QStringLiteral("Send an idea")); });
    connect(btnCommunity, &QPushButton::clicked, this, [this] {
        open_service_page(&services::ServiceConfig::community_page, QStringLiteral("Join the community"));
    });
    connect(btnSettings, &QPushButton::clicked, this, &HostWindow::show_settings_menu);
    connect(_profileBtn, &QPushButton::clicked, this, &HostWindow::open_profile_window);
}

void HostWindow::show_help()
{
    prompts_->tell_info(
        this, QStringLiteral("How Zub Snippets works"),
        QStringLiteral("Pick a group on the left, or add one with +. Add a snippet, give it a command and "
                       "write its text, then save with Ctrl+S.\n\nTyping the command (such as +sig) followed by "
                       "a space in any program replaces it with the snippet's formatted text.\n\nCtrl+K searches "
                       "the snippets; Delete removes the selected rows; F2 renames a group."));
}

void HostWindow::open_service_page(ConfiguredPage page, const QString &title)
{
    const services::Result<services::ServiceConfig> config = services::ServiceConfig::load();
    // A failed config load is carried into url as its error, so one check covers both failures.
    const services::Result<QUrl> url = config ? ((*config).*page)() : services::Result<QUrl>(config.error());
    if (!url) {
        prompts_->tell_info(this, title, url.error().text());
        return;
    }
    // openUrl returns false when nothing took the URL; the message then names the address.
    if (!QDesktopServices::openUrl(*url)) {
        qCWarning(lc_app) << "no web browser took" << url->toDisplayString();
        prompts_->tell_problem(this, title,
                               QStringLiteral("No web browser could open %1.").arg(url->toDisplayString()));
    }
}

void HostWindow::open_profile_window()
{
    const QString title = QStringLiteral("Profile");
    const services::Result<services::ServiceConfig> config = services::ServiceConfig::load();
    // The account service is only checked, not kept: without it the profile window is not opened.
    if (const services::Result<services::AccountService> account =
            config ? config->account() : services::Result<services::AccountService>(config.error());
        !account) {
        prompts_->tell_info(
            this, title, QStringLiteral("Your profile is kept by the account service. %1").arg(account.error().text()));
        return;
    }
    const std::optional<gatehouse::Session> session = gatehouse::read_session();
    if (!session) {
        prompts_->tell_info(this, title,
                            QStringLiteral("You are not signed in. Start Zub Snippets again to sign in, then open "
                                           "your profile."));
        return;
    }
    // Kept for the profile button's tooltip; it also overrides any email in the stored profile.
    signed_in_email_ = session->email;
    // With no stored profile the form opens empty apart from the email.
    profile::ProfileValues values = read_stored_profile(signed_in_email_).value_or(profile::ProfileValues{});
    values.email = signed_in_email_;
    // The log-out check goes in as a callback, so the window asks the host before signing out.
    profile::ProfileWindow *window = profile::open_profile(this, values, [this] { return ready_to_log_out(); });
    // UniqueConnection keeps a window handed back again from being connected twice, which would
    // store each save twice.
    connect(window, &profile::ProfileWindow::profile_saved, this, &HostWindow::remember_profile, Qt::UniqueConnection);
    connect(window, &profile::ProfileWindow::signed_out, this, &HostWindow::forget_profile, Qt::UniqueConnection);
}

// && stops at the first false: edits_in_file is not asked when leave_snippet refuses.
bool HostWindow::ready_to_log_out()
{
    // The new run replaces this one at once: nothing still on its way to the file would get there.
    // A save the file did not take (changed outside meanwhile) shows its edit in the form again,
    // and the user stays to see it and the reason.
    return leave_snippet() && edits_in_file();
}

void HostWindow::remember_profile(const profile::ProfileValues &values)
{
    QString error;
    // Success needs no message; a failure is logged and shown, since the account copy was saved
    // but the local one was not.
    if (store_profile(values, &error))
        return;
    qCWarning(lc_app).noquote() << "the saved profile is not kept on this computer:" << error;
    prompts_->tell_problem(this, QStringLiteral("Profile not kept"),
                           QStringLiteral("Your profile was saved, but this computer could not keep a copy of it, "
                                          "so the profile window will not show it next time: %1")
                               .arg(error));
}

void HostWindow::forget_profile()
{
    QString error;
    // Only logged: the user has already signed out and can do nothing about it here.
    if (!forget_stored_profile(&error))
        qCWarning(lc_app).noquote() << "the signed-out user's profile stays on this computer:" << error;
}

void HostWindow::set_first_name(const QString &name)
{
    first_name_ = name;
    show_user();
}

void HostWindow::show_user()
{
    // When avatar_initials gives none, the button shows "?" and the tooltip leaves the name out.
    const QString initials = profile::avatar_initials(first_name_);
    _profileBtn->setText(initials.isEmpty() ? QStringLiteral("?") : initials);
    // Fitted after setText, since the measurement reads the button's current text.
    fit_text_inside(_profileBtn);
    QStringList lines;
    if (!initials.isEmpty())
        lines << first_name_.trimmed();
    if (!signed_in_email_.isEmpty())
        lines << signed_in_email_;
    // Name "Ann" with an email gives two tooltip lines; with neither, it reads "Profile".
    _profileBtn->setToolTip(plain_tip(lines.isEmpty() ? QStringLiteral("Profile") : lines.join(QLatin1Char('\n'))));
}

} // namespace app
