#pragma once
// Code-point offsets to UTF-16 indexes, for splicing and slicing by code points.

#include "code_points.h"

#include <QStringView>

namespace glyphrun::detail {

// The UTF-16 index where a code point of s starts, for offsets asked in increasing order: one
// pass over s in all, without a table as long as s.
class ForwardUtf16Index {
public:
    explicit ForwardUtf16Index(QStringView s) : s_(s) {}

    // point is at least every point asked before; past the end gives s.size().
    qsizetype operator()(qsizetype point)
    {
        while (point_ < point && at_ < s_.size()) {
            next_code_point(s_, at_);
            ++point_;
        }
        return at_;
    }

private:
    QStringView s_;
    qsizetype point_ = 0;
    qsizetype at_ = 0;
};

} // namespace glyphrun::detail
