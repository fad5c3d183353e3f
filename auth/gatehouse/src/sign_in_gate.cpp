/*
 * Decides at start-up whether the sign-in window must come first, and runs it when it must.
 */
#include "gatehouse/sign_in_gate.h"

#include "gatehouse/session.h"
#include "logging.h"
#include "login_window.h"

#include <services/service_config.h>

#include <QApplication>
#include <QFile>

namespace gatehouse {

bool needs_sign_in()
{
    const auto config = services::ServiceConfig::load();
    // A missing or unloadable configuration means no sign-in; a warning is logged only when the
    // file exists.
    if (!config) {
        if (QFile::exists(services::ServiceConfig::file_path()))
            qCWarning(lc_gatehouse).noquote() << config.error().text();
        return false;
    }
    if (!config->account())
        return false;
    return !read_session();
}

std::optional<int> run_sign_in_gate()
{
    if (!needs_sign_in())
        return std::nullopt;
    LoginWindow window;
    window.show();
    // The loop's result is returned, which is 0 after a successful sign-in.
    return QApplication::exec();
}

} // namespace gatehouse
