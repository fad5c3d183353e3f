#include "logging.h"

Q_LOGGING_CATEGORY(lcKickoff, "zub.kickoff", QtWarningMsg)
