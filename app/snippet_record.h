#pragma once
// One snippet as the library holds it. The fields the program reads (the texts, the body's runs
// and the uses) are held apart, ready to use without looking them up or decoding them; every
// other key, and a known key whose value is not of the kind the program reads, is kept as it was.
// A large library holds a hundred thousand of these: far less memory than as JSON objects, and the
// command table shares their texts and runs instead of decoding copies. Records are shared until
// one is changed, so that the writer thread's copy of a library costs one count a record.

#include <glyphrun/types.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QSharedData>
#include <QString>

#include <array>

namespace app {

class SnippetRecord {
public:
    enum class Text { Name, Description, Group, Command, EncodedText };
    enum class Runs { Font, Size, Link, Para };

    SnippetRecord() = default;
    // Made wherever a JSON object stands for a snippet: nothing is lost or changed.
    SnippetRecord(const QJsonObject &object); // NOLINT(google-explicit-constructor)

    // The record as a JSON object, every key as stored.
    QJsonObject object() const;
    // The stored value of key, as the record's JSON object gives it.
    QJsonValue value(const QString &key) const;
    // A text, empty when it is missing or not a string.
    const QString &text(Text field) const { return fields().texts[std::size_t(field)]; }
    // A run list, empty when it is missing or not a list.
    const QJsonArray &runs(Runs field) const { return fields().runs[std::size_t(field)]; }
    // The text and the four run lists, shared with the record.
    glyphrun::SnippetBody body() const;
    // The stored count of uses, of whatever kind; undefined when missing.
    const QJsonValue &uses() const { return fields().uses; }

    void set_text(Text field, const QString &text);
    void set_runs(Runs field, const QJsonArray &runs);
    void set_body(const glyphrun::SnippetBody &body);
    void set_uses(const QJsonValue &uses);

    friend bool operator==(const SnippetRecord &a, const SnippetRecord &b);

private:
    static constexpr int TEXTS = 5;
    static constexpr int RUN_LISTS = 4;

    struct Fields : QSharedData {
        std::array<QString, TEXTS> texts;
        std::array<QJsonArray, RUN_LISTS> runs;
        QJsonValue uses{QJsonValue::Undefined};
        unsigned held = 0; // which texts and run lists are stored: bit per field, texts first
        QJsonObject rest;  // every other key
        bool holds(int field) const { return (held & (1U << field)) != 0; }
    };

    // A record made empty holds no fields of its own until one is set.
    const Fields &fields() const;
    Fields &changed();
    void hold(int field, QLatin1String key);

    QSharedDataPointer<Fields> d_;
};

} // namespace app
