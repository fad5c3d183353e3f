/*
 * Holds a snippet as a set of fields pulled out of its JSON object: five strings, four run lists
 * and the use count, each present one flagged by a bit in held, with every other key kept aside in
 * rest. Reads go through fields(), which answers for a record without fields; every setter goes
 * through changed(), which makes them first. object() puts the JSON back together from these
 * parts, and equality compares them part by part.
 */
#include "snippet_record.h"

namespace app {

namespace {

constexpr std::array<QLatin1String, 5> TEXT_KEYS{QLatin1String("name"), QLatin1String("description"),
                                                 QLatin1String("group"), QLatin1String("command"),
                                                 QLatin1String("encoded_text")};
constexpr std::array<QLatin1String, 4> RUNS_KEYS{QLatin1String("font_runs"), QLatin1String("size_runs"),
                                                 QLatin1String("link_runs"), QLatin1String("para_runs")};
constexpr QLatin1String USES_KEY("uses");

// An empty list is held without a container of its own: most snippets have no links and no
// paragraph formats.
QJsonArray held_runs(const QJsonArray &runs)
{
    return runs.isEmpty() ? QJsonArray() : runs;
}

} // namespace

SnippetRecord::SnippetRecord(const QJsonObject &object) : d_(new Fields)
{
    Fields &f = *d_;
    qsizetype taken = 0;
    // Only a string counts as held; a key with another kind of value stays in rest, so object()
    // writes it back as read.
    for (int field = 0; field < TEXTS; ++field) {
        if (const QJsonValue value = object.value(TEXT_KEYS[field]); value.isString()) {
            f.texts[field] = value.toString();
            f.held |= 1U << field;
            ++taken;
        }
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (const QJsonValue value = object.value(RUNS_KEYS[field]); value.isArray()) {
            f.runs[field] = held_runs(value.toArray());
            // Run lists take the bits after the texts: "link_runs", run list 2, sets bit TEXTS +
            // 2.
            f.held |= 1U << (TEXTS + field);
            ++taken;
        }
    }
    // The count is kept whatever its kind, a non-number too; only an absent key leaves it out.
    if (const QJsonValue uses = object.value(USES_KEY); !uses.isUndefined()) {
        f.uses = uses;
        ++taken;
    }
    // When every key was taken, rest stays empty: {"name": "x", "uses": 3} takes 2 of 2 keys.
    if (taken == object.size())
        return;
    // Only a record with keys of its own pays for a copy of them.
    f.rest = object;
    for (int field = 0; field < TEXTS; ++field) {
        if (f.holds(field))
            f.rest.remove(TEXT_KEYS[field]);
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (f.holds(TEXTS + field))
            f.rest.remove(RUNS_KEYS[field]);
    }
    f.rest.remove(USES_KEY);
}

const SnippetRecord::Fields &SnippetRecord::fields() const
{
    static const Fields none;
    // A record without fields reads as a default Fields, with none made for it.
    return d_ ? *d_ : none;
}

SnippetRecord::Fields &SnippetRecord::changed()
{
    if (!d_)
        d_ = new Fields;
    return *d_; // detached from the records that shared it
}

QJsonObject SnippetRecord::object() const
{
    const Fields &f = fields();
    // Held fields are inserted over rest, so a held key always wins.
    QJsonObject object = f.rest;
    for (int field = 0; field < TEXTS; ++field) {
        if (f.holds(field))
            object.insert(TEXT_KEYS[field], f.texts[field]);
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (f.holds(TEXTS + field))
            object.insert(RUNS_KEYS[field], f.runs[field]);
    }
    if (!f.uses.isUndefined())
        object.insert(USES_KEY, f.uses);
    return object;
}

QJsonValue SnippetRecord::value(const QString &key) const
{
    const Fields &f = fields();
    for (int field = 0; field < TEXTS; ++field) {
        if (key == TEXT_KEYS[field] && f.holds(field))
            return f.texts[field];
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (key == RUNS_KEYS[field] && f.holds(TEXTS + field))
            return f.runs[field];
    }
    // The count is answered from the fields even when absent, since the constructor never leaves
    // it in rest.
    if (key == USES_KEY)
        return f.uses;
    return f.rest.value(key);
}

void SnippetRecord::hold(int field, QLatin1String key)
{
    Fields &f = changed();
    f.held |= 1U << field;
    // Keeps rest free of held keys, as the constructor does, so that operator== comparing rest is
    // not thrown off by a stale copy.
    f.rest.remove(key);
}

void SnippetRecord::set_text(Text field, const QString &text)
{
    changed().texts[std::size_t(field)] = text;
    hold(int(field), TEXT_KEYS[std::size_t(field)]);
}

void SnippetRecord::set_runs(Runs field, const QJsonArray &runs)
{
    changed().runs[std::size_t(field)] = held_runs(runs);
    hold(TEXTS + int(field), RUNS_KEYS[std::size_t(field)]);
}

glyphrun::SnippetBody SnippetRecord::body() const
{
    return {text(Text::EncodedText), runs(Runs::Font), runs(Runs::Size), runs(Runs::Link), runs(Runs::Para)};
}

void SnippetRecord::set_body(const glyphrun::SnippetBody &body)
{
    set_text(Text::EncodedText, body.encoded_text);
    set_runs(Runs::Font, body.font_runs);
    set_runs(Runs::Size, body.size_runs);
    set_runs(Runs::Link, body.link_runs);
    set_runs(Runs::Para, body.para_runs);
}

void SnippetRecord::set_uses(const QJsonValue &uses)
{
    changed().uses = uses;
}

bool operator==(const SnippetRecord &a, const SnippetRecord &b)
{
    const SnippetRecord::Fields &x = a.fields();
    const SnippetRecord::Fields &y = b.fields();
    // Two records on the same Fields, or two without any, are equal at once.
    return &x == &y
        || (x.held == y.held && x.texts == y.texts && x.runs == y.runs && x.uses == y.uses && x.rest == y.rest);
}

} // namespace app
