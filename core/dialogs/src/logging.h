#pragma once

#include <QLoggingCategory>

// "zub.dialogs": debug messages off unless enabled by the logging rules; warnings on.
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
