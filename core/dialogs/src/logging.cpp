/*
 * Defines the dialogs' category; only warnings and above are on by default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcDialogs, "zub.dialogs", QtWarningMsg)
