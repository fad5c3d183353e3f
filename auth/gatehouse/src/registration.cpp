/*
 * Opens the account service's registration page in the browser, and shows a message when the
 * configuration gives no such page or the browser cannot open it.
 */
#include "registration.h"

#include "language_texts.h"
#include "logging.h"
#include "message_box.h"

#include <services/service_config.h>

#include <QDesktopServices>

namespace gatehouse {

void open_registration(QWidget *parent, const LanguageTexts &lang)
{
    const auto config = services::ServiceConfig::load();
    // A load failure becomes a failed account result, so it falls through to the message.
    const auto account = config ? config->account() : services::Result<services::AccountService>(config.error());
    if (account && account->register_page) {
        if (QDesktopServices::openUrl(*account->register_page))
            return;
        // The failure is only logged; the user then sees the same message as when no page is
        // configured.
        qCWarning(lc_gatehouse) << "the registration page cannot be opened in a browser";
    }
    show_message(parent, QMessageBox::Information, lang, QStringLiteral("register"),
                 QStringLiteral("register_unavailable"));
}

} // namespace gatehouse
