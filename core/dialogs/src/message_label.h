#pragma once

#include <QLabel>

class QTextLayout;

namespace dialogs::detail {

// A wrapping label that grows to its maximum width before it wraps. Qt sizes wrapped text by a
// heuristic that leaves a long message at its minimum width, a tall narrow column. Lines break
// between words; a word wider than a whole line (a long name or address) is broken inside, where
// QLabel would cut it off at the edge. A message taller than half the screen (a name of thousands
// of characters) shows its start and its end around an ellipsis, so that the dialog keeps its
// buttons and the question at the message's end on screen.
class MessageLabel : public QLabel {
    Q_OBJECT

public:
    // Shown as written, as the dialogs' other labels are: never taken for markup.
    explicit MessageLabel(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What is painted in lines of the given width: the text, or its two ends around an ellipsis.
    QString shown_text(int width) const;
    // Lays text out in lines of the given width; returns the height of the lines.
    qreal lay_out(QTextLayout &layout, const QString &text, int width) const;
    qreal text_height(const QString &text, int width) const;
    int chrome_width() const;
    int chrome_height() const;

    // The text last shown, with what it was made for: layouts ask often.
    struct Shortened {
        QString whole;
        QFont font;
        int width = -1;
        qreal room = 0;
        QString shown;

        bool answers(const Shortened &ask) const
        {
            return width == ask.width && room == ask.room && font == ask.font && whole == ask.whole;
        }
    };
    mutable Shortened shortened_;
};

} // namespace dialogs::detail
