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

SnippetRecord::SnippetRecord(const QJsonObject &object)
{
    qsizetype taken = 0;
    for (int field = 0; field < TEXTS; ++field) {
        if (const QJsonValue value = object.value(TEXT_KEYS[field]); value.isString()) {
            texts_[field] = value.toString();
            held_ |= 1U << field;
            ++taken;
        }
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (const QJsonValue value = object.value(RUNS_KEYS[field]); value.isArray()) {
            runs_[field] = held_runs(value.toArray());
            held_ |= 1U << (TEXTS + field);
            ++taken;
        }
    }
    if (const QJsonValue uses = object.value(USES_KEY); !uses.isUndefined()) {
        uses_ = uses;
        ++taken;
    }
    if (taken == object.size())
        return;
    // Only a record with keys of its own pays for a copy of them.
    rest_ = object;
    for (int field = 0; field < TEXTS; ++field) {
        if (holds(field))
            rest_.remove(TEXT_KEYS[field]);
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (holds(TEXTS + field))
            rest_.remove(RUNS_KEYS[field]);
    }
    rest_.remove(USES_KEY);
}

QJsonObject SnippetRecord::object() const
{
    QJsonObject object = rest_;
    for (int field = 0; field < TEXTS; ++field) {
        if (holds(field))
            object.insert(TEXT_KEYS[field], texts_[field]);
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (holds(TEXTS + field))
            object.insert(RUNS_KEYS[field], runs_[field]);
    }
    if (!uses_.isUndefined())
        object.insert(USES_KEY, uses_);
    return object;
}

QJsonValue SnippetRecord::value(const QString &key) const
{
    for (int field = 0; field < TEXTS; ++field) {
        if (key == TEXT_KEYS[field] && holds(field))
            return texts_[field];
    }
    for (int field = 0; field < RUN_LISTS; ++field) {
        if (key == RUNS_KEYS[field] && holds(TEXTS + field))
            return runs_[field];
    }
    if (key == USES_KEY)
        return uses_;
    return rest_.value(key);
}

void SnippetRecord::hold(int field, QLatin1String key)
{
    held_ |= 1U << field;
    rest_.remove(key);
}

void SnippetRecord::set_text(Text field, const QString &text)
{
    texts_[std::size_t(field)] = text;
    hold(int(field), TEXT_KEYS[std::size_t(field)]);
}

void SnippetRecord::set_runs(Runs field, const QJsonArray &runs)
{
    runs_[std::size_t(field)] = held_runs(runs);
    hold(TEXTS + int(field), RUNS_KEYS[std::size_t(field)]);
}

void SnippetRecord::set_uses(const QJsonValue &uses)
{
    uses_ = uses;
}

bool operator==(const SnippetRecord &a, const SnippetRecord &b)
{
    return a.held_ == b.held_ && a.texts_ == b.texts_ && a.runs_ == b.runs_ && a.uses_ == b.uses_ && a.rest_ == b.rest_;
}

} // namespace app
