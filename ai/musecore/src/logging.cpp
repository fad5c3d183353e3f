/*
 * Defines the library's category; below warning level, its messages are off by default.
 */
#include "logging.h"

namespace musecore {
Q_LOGGING_CATEGORY(lcMusecore, "zub.musecore", QtWarningMsg)
}
