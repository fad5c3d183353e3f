#pragma once
// The VAT number check of the profile form. A number is checked in its matching form against the
// chosen country's patterns, each of which must match from the number's first character; it need
// not reach the last one unless the pattern carries its own end anchor.

#include "countries.h"
#include "profile/profile_export.h"

#include <QString>

namespace profile::detail {

// Trimmed of white space at both ends, upper-cased, every space (U+0020) and hyphen removed.
PROFILE_TEST_EXPORT QString vat_matching_form(const QString &vat);

// Whether the country under key has VAT numbers: it is in the list and has patterns. An unknown
// key, a country given as a plain name and no key at all (empty) all have none.
PROFILE_TEST_EXPORT bool country_has_vat(const Countries &countries, const QString &key);

// Whether vat is acceptable for the country under key: an empty number always is; otherwise the
// country must have VAT numbers and one of its patterns must match (case-sensitive). A pattern
// that is not a valid regular expression matches nothing and is logged.
PROFILE_TEST_EXPORT bool validate_vat(const Countries &countries, const QString &vat, const QString &key);

} // namespace profile::detail
