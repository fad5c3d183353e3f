#pragma once
// The codec's logging category "zub.glyphrun": debug detail of stored runs that were dropped.
// Never the text itself.

#include <QLoggingCategory>

namespace glyphrun {

Q_DECLARE_LOGGING_CATEGORY(lc_glyphrun)

} // namespace glyphrun
