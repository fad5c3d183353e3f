#include "library_split.h"

#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace app {

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks JSON text as far as cutting it needs: strings, nesting and the separators between
// members and items. What it does not check, the parser does when the pieces are parsed.
class Walker {
public:
    Walker(const char *begin, const char *end) : at_(begin), end_(end) {}

    const char *at() const { return at_; }
    bool done() const { return at_ >= end_; }
    char peek() const { return done() ? '\0' : *at_; }

    void skip_space()
    {
        while (!done() && is_space(*at_))
            ++at_;
    }
    bool take(char wanted)
    {
        skip_space();
        if (peek() != wanted)
            return false;
        ++at_;
        return true;
    }
    // A string, the opening quote next; its raw content (escapes as written) in content.
    bool string(QByteArrayView *content = nullptr)
    {
        if (!take('"'))
            return false;
        const char *start = at_;
        while (!done() && *at_ != '"') {
            if (*at_ == '\\' && at_ + 1 < end_)
                ++at_;
            ++at_;
        }
        if (done())
            return false;
        if (content)
            *content = QByteArrayView(start, at_ - start);
        ++at_;
        return true;
    }
    // Any value.
    bool value()
    {
        skip_space();
        switch (peek()) {
        case '"': return string();
        case '{':
        case '[': return nested();
        default:
            while (!done() && !is_space(*at_) && *at_ != ',' && *at_ != '}' && *at_ != ']')
                ++at_;
            return true;
        }
    }

private:
    bool nested()
    {
        int depth = 0;
        do {
            if (*at_ == '"') {
                if (!string())
                    return false;
                continue;
            }
            if (*at_ == '{' || *at_ == '[')
                ++depth;
            else if (*at_ == '}' || *at_ == ']')
                --depth;
            ++at_;
        } while (depth > 0 && !done());
        return depth == 0;
    }

    const char *at_;
    const char *end_;
};

} // namespace

std::optional<LibraryPieces> split_library(QByteArray &json, int runs, bool *named_twice)
{
    char *const text = json.data();
    Walker walk(text, text + json.size());
    // The top object's members: the "snippets" list is found, every other member skipped.
    const char *list_open = nullptr;
    const char *list_close = nullptr;
    std::vector<char *> separators; // the commas between the list's items
    bool empty_list = true;
    if (!walk.take('{'))
        return std::nullopt;
    for (bool first = true; !walk.take('}'); first = false) {
        if (!first && !walk.take(','))
            return std::nullopt;
        QByteArrayView key;
        if (!walk.string(&key) || !walk.take(':'))
            return std::nullopt;
        walk.skip_space();
        if (key != "snippets") {
            if (!walk.value())
                return std::nullopt;
            continue;
        }
        if (list_open && named_twice)
            *named_twice = true;
        if (list_open || walk.peek() != '[')
            return std::nullopt;
        list_open = walk.at();
        walk.take('[');
        for (bool first_item = true; !walk.take(']'); first_item = false) {
            if (!first_item) {
                if (!walk.take(','))
                    return std::nullopt;
                separators.push_back(const_cast<char *>(walk.at() - 1));
            }
            walk.skip_space();
            empty_list = false;
            const char *item = walk.at();
            if (!walk.value() || walk.at() == item)
                return std::nullopt;
        }
        list_close = walk.at() - 1;
    }
    walk.skip_space();
    if (!list_open || !walk.done())
        return std::nullopt;

    LibraryPieces pieces;
    pieces.header = QByteArray(text, list_open - text + 1) + QByteArray(list_close, text + json.size() - list_close);
    const qsizetype items = qsizetype(separators.size()) + 1;
    const qsizetype per_run = std::max<qsizetype>(1, (items + runs - 1) / std::max(1, runs));
    pieces.items = empty_list ? 0 : items; // an empty list is cut as one run, with no item
    pieces.run_items = per_run;
    // A run starts at the list's "[" or just after a separator, and ends at the list's "]" or at
    // the separator after its last item, which becomes its "]". Its own "[" takes the place of
    // a space after the separator before it; without one the run is copied.
    char *start = const_cast<char *>(list_open);
    for (qsizetype first = 0; first < items; first += per_run) {
        const qsizetype last = std::min(items, first + per_run) - 1;
        char *end = last + 1 < items ? separators[std::size_t(last)] : const_cast<char *>(list_close);
        if (*start == '[') {
            pieces.changes.append({end - text, *end});
            *end = ']';
            pieces.item_runs.append(QByteArray::fromRawData(start, end - start + 1));
        } else {
            pieces.item_runs.append('[' + QByteArray(start, end - start) + ']');
        }
        if (last + 1 < items) {
            start = end + 1;
            if (is_space(*start)) {
                pieces.changes.append({start - text, *start});
                *start = '[';
            }
        }
    }
    return pieces;
}

void join_library(QByteArray &json, const LibraryPieces &pieces)
{
    for (const auto &[at, byte] : pieces.changes)
        json[at] = byte;
}

} // namespace app
