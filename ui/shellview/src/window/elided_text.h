#pragma once
// A push button and a label whose text, when longer than the widget, is drawn shortened with an
// ellipsis; the text itself stays whole. The button's size hint is that of the text it was made
// with, so a long text moves none of its neighbours; the label can shrink to its ellipsis, so a
// long text never makes the window ask for more room.

#include "shellview/shellview_export.h"

#include <QLabel>
#include <QPushButton>

namespace shellview::detail {

class SHELLVIEW_TEST_EXPORT ElidedTextButton : public QPushButton {
    Q_OBJECT

public:
    explicit ElidedTextButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString sized_for_; // the text whose size the button asks for
};

// Shows its text as plain text.
class SHELLVIEW_TEST_EXPORT ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace shellview::detail
