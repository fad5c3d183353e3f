/*
 * Normalises a VAT number and checks it against the regular-expression patterns of the country
 * that find_country returns for the key. validate_vat puts the number into its matching form
 * first, so case, spaces and hyphens never affect a match.
 */
#include "vat_check.h"

#include "logging.h"

#include <glyphrun/unicode_space.h>

#include <QRegularExpression>

namespace profile::detail {

QString vat_matching_form(const QString &vat)
{
    return glyphrun::trimmed_unicode(vat).toUpper().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
}

bool country_has_vat(const Countries &countries, const QString &key)
{
    const Country *country = find_country(countries, key);
    return country && !country->vat_patterns.isEmpty();
}

bool validate_vat(const Countries &countries, const QString &vat, const QString &key)
{
    const QString number = vat_matching_form(vat);
    // An empty number passes even when the country has no patterns; so does one made only of white
    // space, spaces and hyphens.
    if (number.isEmpty())
        return true;
    const Country *country = find_country(countries, key);
    if (!country)
        return false;
    for (const QString &pattern : country->vat_patterns) {
        const QRegularExpression expression(pattern);
        if (!expression.isValid()) {
            qCWarning(lc_profile).noquote() << QStringLiteral("VAT number pattern %1 of %2 is not valid: %3")
                                                   .arg(pattern, key, expression.errorString());
            continue;
        }
        // The match is pinned to position 0 only. A pattern without its own end anchor accepts
        // trailing characters: DE[0-9]{9} matches DE1234567890.
        if (expression.match(number, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            return true;
    }
    return false;
}

} // namespace profile::detail
