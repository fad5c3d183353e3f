#pragma once

#include <QLabel>

namespace dialogs::detail {

// A wrapping label that grows to its maximum width before it wraps. Qt sizes wrapped text by a
// heuristic that leaves a long message at its minimum width, a tall narrow column.
class MessageLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
};

} // namespace dialogs::detail
