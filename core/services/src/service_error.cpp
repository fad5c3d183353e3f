/*
 * Stores a failure text, cut by glyphrun::elided_after after FAILURE_TEXT_CHARS.
 */
#include "services/result.h"

#include <glyphrun/code_points.h>

namespace services {

ServiceError::ServiceError(const QString &text) : text_(glyphrun::elided_after(text, FAILURE_TEXT_CHARS))
{
}

} // namespace services
