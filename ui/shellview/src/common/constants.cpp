/*
 * Defines the lookup tables declared in constants.h; they are filled during static initialization,
 * so another file's static initializer must not read them.
 */
#include "common/constants.h"

namespace shellview::detail {

// Only levels 1 to 3 have a factor; QHash::value on any other level gives 0.0, not 1.0.
const QHash<int, double> HEADING_SCALE{{3, 5.0 / 3.0}, {2, 4.0 / 3.0}, {1, 7.0 / 6.0}};

const QSet<QString> GENERIC_CSS_FONT_FAMILIES{
    QStringLiteral("sans serif"), QStringLiteral("serif"),   QStringLiteral("monospace"),
    QStringLiteral("cursive"),    QStringLiteral("fantasy"), QStringLiteral("system")};

// Standard CSS ratios at 72 points per inch: a pixel is 72/96 = 0.75 pt, a centimetre 72/2.54 and
// a millimetre a tenth of that. Keys are lower case and looked up as given.
const QHash<QString, double> PT_PER_UNIT{
    {QStringLiteral("pt"), 1.0},   {QStringLiteral("px"), 0.75},
    {QStringLiteral("cm"), 28.346456692913385}, {QStringLiteral("mm"), 2.834645669291339},
    {QStringLiteral("in"), 72.0},  {QStringLiteral("pc"), 12.0},
    {QString(), 0.75}};

const QStringList CELL_TEXT_PROPS{QStringLiteral("font-family"), QStringLiteral("font-size"),
                                  QStringLiteral("font-weight"), QStringLiteral("font-style"),
                                  QStringLiteral("text-decoration")};

// The \b before the name keeps it from matching the tail of a longer word, so "nostyle=" is not
// taken for style; a bare value ends at white space or ">".
const QString ATTR_RE_TMPL =
    QStringLiteral(R"x(\b{}\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))x");

const QHash<QString, QString> EMOJI_CAT_ICONS{
    {QStringLiteral("Smileys & Emotion"), QStringLiteral("\U0001F600")},
    {QStringLiteral("People & Body"), QStringLiteral("\U0001F44B")},
    {QStringLiteral("Animals & Nature"), QStringLiteral("\U0001F436")},
    {QStringLiteral("Food & Drink"), QStringLiteral("\U0001F34E")},
    {QStringLiteral("Travel & Places"), QStringLiteral("\U0001F697")},
    {QStringLiteral("Activities"), QStringLiteral("\u26BD")},
    {QStringLiteral("Objects"), QStringLiteral("\U0001F4A1")},
    {QStringLiteral("Symbols"), QStringLiteral("\u2764\uFE0F")}};

const QSet<QString> EMOJI_AUTOCONVERT_EXCLUDE{QStringLiteral("\u00A9"), QStringLiteral("\u00AE"),
                                              QStringLiteral("\u2122")};

} // namespace shellview::detail
