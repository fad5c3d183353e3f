#pragma once
// The plus button of the list columns' title rows: the style's bevel with a plus sign of its
// own, which turns white while the button is hovered or has the keyboard focus.

#include "shellview/shellview_export.h"

#include <QColor>
#include <QPushButton>

namespace shellview::detail {

class SHELLVIEW_TEST_EXPORT PlusButton : public QPushButton {
    Q_OBJECT

public:
    explicit PlusButton(QWidget *parent = nullptr);

    // The colours of the plus sign when idle and while hovered or focused.
    static inline const QColor idle_colour{0x77, 0x73, 0xB5};
    static inline const QColor active_colour{Qt::white};

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sets a hover or focus flag and repaints.
    void set_state(bool &flag, bool on);

    bool hovered_ = false;
    bool focused_ = false;
};

} // namespace shellview::detail
