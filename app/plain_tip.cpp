/*
 * Escapes a text Qt would read as markup; other text passes unchanged.
 */
#include "plain_tip.h"

#include <QTextDocument>

namespace app {

QString plain_tip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace app
