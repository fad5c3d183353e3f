#pragma once
// A label whose text, when longer than the label, is drawn shortened with an ellipsis; the text
// itself stays whole. It can shrink to its ellipsis, so a long text never makes its window ask for
// more room than it has, nor runs off the window's edge.

#include "commonwidgets/commonwidgets_export.h"

#include <QLabel>

namespace commonwidgets {

// Shows its text as plain text.
class COMMONWIDGETS_EXPORT ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace commonwidgets
