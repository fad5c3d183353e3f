#include "paste/block_matcher.h"

#include <algorithm>
#include <utility>

namespace shellview {
namespace {

// Suffix automaton over one range of a sequence. It finds, for every position of the other
// sequence, the longest stretch ending there that occurs in the range, and where it first
// occurs, in time linear in both lengths and memory linear in the range.
class SuffixAutomaton {
public:
    SuffixAutomaton(const char32_t *text, qsizetype n)
    {
        states_.reserve(static_cast<size_t>(2 * n + 1));
        states_.push_back({});
        for (qsizetype pos = 0; pos < n; ++pos)
            extend(text[pos], pos);
    }

    struct Walker {
        int state = 0;
        qsizetype length = 0;
    };

    // Advances the walk by one character of the other sequence.
    void step(Walker &w, char32_t c) const
    {
        while (w.state != 0 && target(w.state, c) < 0) {
            w.state = states_[static_cast<size_t>(w.state)].link;
            w.length = states_[static_cast<size_t>(w.state)].len;
        }
        const int t = target(w.state, c);
        if (t >= 0) {
            w.state = t;
            ++w.length;
        } else {
            w.state = 0;
            w.length = 0;
        }
    }

    // Index (within the range) of the last character of the first occurrence of the
    // stretch the walker stands on.
    qsizetype firstEnd(const Walker &w) const { return states_[static_cast<size_t>(w.state)].firstEnd; }

private:
    struct State {
        qsizetype len = 0;
        int link = -1;
        qsizetype firstEnd = -1;
        std::vector<std::pair<char32_t, int>> next; // sorted by character
    };

    int target(int s, char32_t c) const
    {
        const auto &next = states_[static_cast<size_t>(s)].next;
        auto it = std::lower_bound(next.begin(), next.end(), c,
                                   [](const auto &e, char32_t key) { return e.first < key; });
        return it != next.end() && it->first == c ? it->second : -1;
    }

    void setTarget(int s, char32_t c, int t)
    {
        auto &next = states_[static_cast<size_t>(s)].next;
        auto it = std::lower_bound(next.begin(), next.end(), c,
                                   [](const auto &e, char32_t key) { return e.first < key; });
        if (it != next.end() && it->first == c)
            it->second = t;
        else
            next.insert(it, {c, t});
    }

    void extend(char32_t c, qsizetype pos)
    {
        const int cur = static_cast<int>(states_.size());
        states_.push_back({states_[static_cast<size_t>(last_)].len + 1, 0, pos, {}});
        int p = last_;
        while (p != -1 && target(p, c) < 0) {
            setTarget(p, c, cur);
            p = states_[static_cast<size_t>(p)].link;
        }
        if (p != -1) {
            const int q = target(p, c);
            if (states_[static_cast<size_t>(p)].len + 1 == states_[static_cast<size_t>(q)].len) {
                states_[static_cast<size_t>(cur)].link = q;
            } else {
                const int clone = static_cast<int>(states_.size());
                State copy = states_[static_cast<size_t>(q)];
                copy.len = states_[static_cast<size_t>(p)].len + 1;
                states_.push_back(std::move(copy));
                while (p != -1 && target(p, c) == q) {
                    setTarget(p, c, clone);
                    p = states_[static_cast<size_t>(p)].link;
                }
                states_[static_cast<size_t>(q)].link = clone;
                states_[static_cast<size_t>(cur)].link = clone;
            }
        }
        last_ = cur;
    }

    std::vector<State> states_;
    int last_ = 0;
};

// The longest block common to a[alo:ahi] and b[blo:bhi]; of equal lengths the one that
// starts earliest in a, then earliest in b. Size 0 at (alo, blo) when there is none.
MatchingBlock longestMatch(const std::vector<char32_t> &a, qsizetype alo, qsizetype ahi,
                           const std::vector<char32_t> &b, qsizetype blo, qsizetype bhi)
{
    MatchingBlock best{alo, blo, 0};
    if (alo >= ahi || blo >= bhi)
        return best;
    // The automaton is built over the shorter range and the longer one is walked.
    if (bhi - blo <= ahi - alo) {
        const SuffixAutomaton sam(b.data() + blo, bhi - blo);
        SuffixAutomaton::Walker w;
        for (qsizetype i = alo; i < ahi; ++i) {
            sam.step(w, a[static_cast<size_t>(i)]);
            // A later end in a means a later start for the same length: only longer wins.
            if (w.length > best.size)
                best = {i - w.length + 1, blo + sam.firstEnd(w) - w.length + 1, w.length};
        }
    } else {
        const SuffixAutomaton sam(a.data() + alo, ahi - alo);
        SuffixAutomaton::Walker w;
        for (qsizetype j = blo; j < bhi; ++j) {
            sam.step(w, b[static_cast<size_t>(j)]);
            if (w.length == 0 || w.length < best.size)
                continue;
            const MatchingBlock cand{alo + sam.firstEnd(w) - w.length + 1, j - w.length + 1, w.length};
            if (cand.size > best.size || cand.a < best.a || (cand.a == best.a && cand.b < best.b))
                best = cand;
        }
    }
    return best;
}

} // namespace

std::vector<MatchingBlock> matching_blocks(const std::vector<char32_t> &a, const std::vector<char32_t> &b)
{
    struct Range {
        qsizetype alo, ahi, blo, bhi;
    };
    std::vector<MatchingBlock> found;
    std::vector<Range> pending{{0, static_cast<qsizetype>(a.size()), 0, static_cast<qsizetype>(b.size())}};
    while (!pending.empty()) {
        const Range r = pending.back();
        pending.pop_back();
        const MatchingBlock m = longestMatch(a, r.alo, r.ahi, b, r.blo, r.bhi);
        if (m.size == 0)
            continue;
        found.push_back(m);
        if (r.alo < m.a && r.blo < m.b)
            pending.push_back({r.alo, m.a, r.blo, m.b});
        if (m.a + m.size < r.ahi && m.b + m.size < r.bhi)
            pending.push_back({m.a + m.size, r.ahi, m.b + m.size, r.bhi});
    }
    std::sort(found.begin(), found.end(),
              [](const MatchingBlock &x, const MatchingBlock &y) { return std::pair(x.a, x.b) < std::pair(y.a, y.b); });

    std::vector<MatchingBlock> joined;
    for (const MatchingBlock &m : found) {
        if (!joined.empty() && joined.back().a + joined.back().size == m.a
            && joined.back().b + joined.back().size == m.b)
            joined.back().size += m.size;
        else
            joined.push_back(m);
    }
    return joined;
}

std::vector<Opcode> matching_opcodes(const std::vector<char32_t> &a, const std::vector<char32_t> &b)
{
    std::vector<MatchingBlock> blocks = matching_blocks(a, b);
    blocks.push_back({static_cast<qsizetype>(a.size()), static_cast<qsizetype>(b.size()), 0});
    std::vector<Opcode> ops;
    qsizetype i = 0, j = 0;
    for (const MatchingBlock &m : blocks) {
        if (i < m.a && j < m.b)
            ops.push_back({OpTag::Replace, i, m.a, j, m.b});
        else if (i < m.a)
            ops.push_back({OpTag::Delete, i, m.a, j, m.b});
        else if (j < m.b)
            ops.push_back({OpTag::Insert, i, m.a, j, m.b});
        i = m.a + m.size;
        j = m.b + m.size;
        if (m.size > 0)
            ops.push_back({OpTag::Equal, m.a, i, m.b, j});
    }
    return ops;
}

} // namespace shellview
