#pragma once
// The profile window's texts: the current language's dictionary, looked up by section ("titles",
// "labels", "buttons", "alerts") and key, with the built-in English text when the language file
// lacks the section or the key. A key that is present wins even when its text is empty.

#include <QJsonObject>
#include <QString>

namespace profile::detail {

class ProfileTexts {
public:
    explicit ProfileTexts(QJsonObject lang) : lang_(std::move(lang)) {}

    // The stored text, or fallback when the section, the key or a text under it is missing.
    QString text(const QString &section, const QString &key, const QString &fallback = {}) const;

    QString label(const QString &key, const QString &fallback = {}) const
    {
        return text(QStringLiteral("labels"), key, fallback);
    }
    QString alert(const QString &key, const QString &fallback = {}) const
    {
        return text(QStringLiteral("alerts"), key, fallback);
    }

private:
    QJsonObject lang_;
};

} // namespace profile::detail
