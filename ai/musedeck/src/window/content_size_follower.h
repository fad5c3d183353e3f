#pragma once
// Keeps a resizable scroll area's widget as tall as its contents. A scroll area learns that its
// widget wants another height only from its own layout requests, which a widget inside it never
// sends; without this, a card that grows (the translation picker opening) is squeezed until the
// window happens to be resized.

#include <QObject>

class QScrollArea;

namespace musedeck {

class ContentSizeFollower : public QObject {
    Q_OBJECT

public:
    // Watches the scroll area's widget; owned by the scroll area.
    explicit ContentSizeFollower(QScrollArea *scroll);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *scroll_;
};

} // namespace musedeck
