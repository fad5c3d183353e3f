#pragma once
// The interface texts of the windows that speak the user's language (sign-in, profile, AI panel):
// one lookup rule for all of them.

#include "resources/resources_export.h"

#include <QJsonObject>
#include <QString>
#include <QStringView>

namespace resources {

class RESOURCES_EXPORT LanguageTexts {
public:
    // No language files: every text is its built-in one.
    LanguageTexts() = default;
    // Dictionaries as a language file holds them (sections "titles", "labels", "buttons", "alerts",
    // each a map from key to text); english answers for what chosen lacks.
    LanguageTexts(QJsonObject chosen, QJsonObject english);

    // The files of the language code under the resource root (English for a code without a file).
    // A file that cannot be loaded is reported on standard output and gives no texts.
    static LanguageTexts of_language(const QString &code);
    // The language the user chose at sign-in.
    static LanguageTexts current();

    // The text under section and key in the chosen language, else in English, else built_in. A key
    // counts where it holds a text, an empty one too.
    QString text(QStringView section, const QString &key, const QString &built_in) const;
    // Without a built-in text the key itself stands in, so no label is ever blank.
    QString text(QStringView section, const QString &key) const { return text(section, key, key); }

    QString title(const QString &key) const { return text(u"titles", key); }
    QString label(const QString &key) const { return text(u"labels", key); }
    QString button(const QString &key) const { return text(u"buttons", key); }
    QString alert(const QString &key) const { return text(u"alerts", key); }
    QString label(const QString &key, const QString &built_in) const { return text(u"labels", key, built_in); }
    QString alert(const QString &key, const QString &built_in) const { return text(u"alerts", key, built_in); }

private:
    QJsonObject chosen_;
    QJsonObject english_;
};

} // namespace resources
