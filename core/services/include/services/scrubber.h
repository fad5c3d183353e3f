#pragma once
// Keeps secrets out of failure texts: Qt's network error strings and servers' error pages can
// repeat the request URL, and with it an access code or key.

#include "services/result.h"
#include "services/services_export.h"

#include <QStringList>

namespace services {

class SERVICES_EXPORT Scrubber {
public:
    Scrubber() = default;
    // The secrets to hide wherever they appear, as given or percent-encoded; empty ones are ignored.
    explicit Scrubber(const QStringList &secrets);

    // The text with the query and fragment of every URL and path removed and each secret replaced
    // by "[hidden]".
    QString clean(const QString &text) const;
    ServiceError error(const QString &text) const { return ServiceError(clean(text)); }

private:
    QStringList plain_;
    QStringList encoded_;
};

} // namespace services
