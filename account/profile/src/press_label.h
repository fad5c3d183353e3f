#pragma once
// A label that acts on the press of any mouse button (not on release), and on Return, Enter or
// Space while it has the keyboard focus, so that it can be reached without a mouse.

#include <QLabel>

namespace profile::detail {

class PressLabel : public QLabel {
    Q_OBJECT

public:
    explicit PressLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace profile::detail
