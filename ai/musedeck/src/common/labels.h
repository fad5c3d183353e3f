#pragma once
// The panel's texts in the user's interface language: the "labels" section of the language files,
// each text looked up by the program's one rule with its English default as the built-in text.

#include "musedeck/musedeck_export.h"

#include <resources/language_texts.h>

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace musedeck {

// A label key and the text shown when the language files have none under that key.
struct LabelText {
    QLatin1StringView key;
    QStringView english;
};

class MUSEDECK_TEST_EXPORT Labels {
public:
    Labels() = default;
    // section: the "labels" object of a language file, standing alone.
    explicit Labels(const QJsonObject &section) : texts_(QJsonObject{{QStringLiteral("labels"), section}}, {}) {}

    // The labels of the current interface language.
    static Labels current();

    // The text stored under key (an empty one too), else fallback.
    QString t(const QString &key, const QString &fallback) const { return texts_.label(key, fallback); }
    QString t(QLatin1StringView key, const QString &fallback) const { return t(QString(key), fallback); }
    QString t(const LabelText &text) const { return t(text.key, text.english.toString()); }

private:
    explicit Labels(resources::LanguageTexts texts) : texts_(std::move(texts)) {}

    resources::LanguageTexts texts_;
};

} // namespace musedeck
