#include "logging.h"

Q_LOGGING_CATEGORY(lcHotkeys, "zub.hotkeys", QtWarningMsg)
