#pragma once

#include <QLabel>

class QTextLayout;

namespace dialogs::detail {

// A wrapping label that grows to its maximum width before it wraps. Qt sizes wrapped text by a
// heuristic that leaves a long message at its minimum width, a tall narrow column. Lines break
// between words; a word wider than a whole line (a long name or address) is broken inside, where
// QLabel would cut it off at the edge.
class MessageLabel : public QLabel {
    Q_OBJECT

public:
    // Shown as written, as the dialogs' other labels are: never taken for markup.
    explicit MessageLabel(const QString &text);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out in lines of the given width; returns the height of the lines.
    qreal lay_out(QTextLayout &layout, int width) const;
    int chrome_width() const;
    int chrome_height() const;
};

} // namespace dialogs::detail
