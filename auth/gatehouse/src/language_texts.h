#pragma once
// The texts of the sign-in windows: the language file of the chosen language, looked up by section
// ("titles", "labels", "buttons", "alerts") and key. Loaded once per sign-in window and shared with
// the password windows it opens.

#include "gatehouse/gatehouse_export.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace gatehouse {

class GATEHOUSE_TEST_EXPORT LanguageTexts {
public:
    // Loads the file of the language code, the English one for a code without a file. A key that
    // file lacks (or holds as something else than a text) comes from the English file, and when
    // that lacks it too the key itself stands in: a damaged file never stops a window.
    explicit LanguageTexts(const QString &code);

    QString text(const QString &section, const QString &key) const;
    QString title(const QString &key) const { return text(QStringLiteral("titles"), key); }
    QString label(const QString &key) const { return text(QStringLiteral("labels"), key); }
    QString button(const QString &key) const { return text(QStringLiteral("buttons"), key); }
    QString alert(const QString &key) const { return text(QStringLiteral("alerts"), key); }

private:
    QJsonObject lang_;
    QJsonObject english_;
};

using SharedTexts = std::shared_ptr<const LanguageTexts>;

} // namespace gatehouse
