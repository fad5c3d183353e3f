#pragma once
// Keeps wheel turns over a scrolling text inside it: the text scrolls as far as it can and the
// rest of the turn is swallowed instead of scrolling the chat behind it.

#include <QObject>

namespace musedeck {

class WheelBoundaryFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace musedeck
