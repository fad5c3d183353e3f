#pragma once
// Moving decoded run positions along with splices made in an encoded text, and moving whole
// run lists through one or more rounds of splices in a single pass over their items.

#include <glyphrun/glyphrun_export.h>

#include <QJsonArray>
#include <QList>
#include <QStringView>

#include <optional>

namespace glyphrun::detail {

// The code points from start to end (excluded) of an encoded text were replaced by new_len
// code points that decode to themselves.
struct Splice {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype new_len = 0;
    friend bool operator==(const Splice &, const Splice &) = default;
};

// The splices of one round, converted to decoded coordinates of their source text.
class GLYPHRUN_TEST_EXPORT SpliceMap {
public:
    SpliceMap(QStringView source, const QList<Splice> &splices);

    // A position at or before a splice's start stays before it, one at its end moves with the
    // text after it, one inside lands on its start. Nothing when the move would overflow.
    std::optional<qint64> operator()(qint64 position) const;

private:
    QList<qsizetype> decoded_; // splice k is (decoded_[2k], decoded_[2k + 1])
    QList<qint64> grown_;      // grown_[k]: the length change of the splices before k
    qsizetype known_ = 0;      // grown_ is exact up to and including this index
    bool ordered_ = true;
};

// Each run list moved through the rounds in order; an empty list comes back as it is. A run
// moves through each round whose map can move both its positions and is kept as it is in a
// round that cannot. Nothing when an item is not (integer, integer, value).
GLYPHRUN_TEST_EXPORT std::optional<QList<QJsonArray>> move_run_lists(const QList<QJsonArray> &run_lists,
                                                                     const QList<SpliceMap> &rounds);

} // namespace glyphrun::detail
