#pragma once
// A word that may break between any two of its characters: a label breaks lines only between
// words, and cuts off or stretches past its edge a word wider than its line.

#include "commonwidgets/commonwidgets_export.h"

#include <QString>
#include <QStringView>

namespace commonwidgets {

// word with an invisible break (U+200B) between any two characters as the user sees them: a
// letter keeps its marks, an emoji sequence stays whole.
COMMONWIDGETS_EXPORT QString breakable_anywhere(QStringView word);

} // namespace commonwidgets
