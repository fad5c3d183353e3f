#pragma once
// The panel's texts in the user's interface language: the "labels" section of the language file,
// each text looked up with its English default.

#include "musedeck/musedeck_export.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace musedeck {

// A label key and the text shown when the language file has none under that key.
struct LabelText {
    QLatin1StringView key;
    QStringView english;
};

class MUSEDECK_TEST_EXPORT Labels {
public:
    Labels() = default;
    // section: the "labels" object of a language file.
    explicit Labels(QJsonObject section) : section_(std::move(section)) {}

    // The labels of the current interface language; none when its file cannot be loaded or has no
    // "labels" object.
    static Labels current();

    // The text stored under key (an empty one too), or fallback when the key is absent or holds
    // something other than a text.
    QString t(QLatin1StringView key, const QString &fallback = {}) const;
    QString t(const QString &key, const QString &fallback = {}) const;
    QString t(const LabelText &text) const { return t(text.key, text.english.toString()); }

private:
    QJsonObject section_;
};

} // namespace musedeck
