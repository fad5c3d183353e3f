#pragma once
// A push button whose text, when longer than the button, is drawn shortened with an ellipsis; the
// text itself stays whole. Its size hint is that of the text it was made with, so a long text moves
// none of its neighbours.

#include "shellview/shellview_export.h"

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

} // namespace shellview::detail
