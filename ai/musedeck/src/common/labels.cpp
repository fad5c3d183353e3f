/*
 * Builds Labels from the current language's texts through the private constructor.
 */
#include "common/labels.h"

namespace musedeck {

Labels Labels::current()
{
    return Labels(resources::LanguageTexts::current());
}

} // namespace musedeck
