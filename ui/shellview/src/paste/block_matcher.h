#pragma once
// Longest-matching-blocks comparison of two code-point sequences (Ratcliff/Obershelp, no junk).

#include "shellview/shellview_export.h"

#include <QList>
#include <QString>

#include <vector>

namespace shellview {

enum class OpTag { Equal, Replace, Delete, Insert };

// a[i1:i2] stands where b[j1:j2] stands; offsets count code points.
struct Opcode {
    OpTag tag = OpTag::Equal;
    qsizetype i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    friend bool operator==(const Opcode &, const Opcode &) = default;
};

struct MatchingBlock {
    qsizetype a = 0, b = 0, size = 0;
    friend bool operator==(const MatchingBlock &, const MatchingBlock &) = default;
};

// The matching blocks of a and b in order, adjacent blocks joined, without the final
// zero-size sentinel. The longest block common to two ranges is taken first; of several of
// the same length the one that starts earliest in a, then earliest in b; the ranges before
// and after it are compared the same way. Memory stays linear in the shorter sequence.
SHELLVIEW_TEST_EXPORT std::vector<MatchingBlock> matching_blocks(const std::vector<char32_t> &a,
                                                                 const std::vector<char32_t> &b);

// Opcodes that cover both sequences from start to end without gaps.
SHELLVIEW_TEST_EXPORT std::vector<Opcode> matching_opcodes(const std::vector<char32_t> &a,
                                                           const std::vector<char32_t> &b);

} // namespace shellview
