#pragma once
// A read-only, word-wrapped plain text that is as high as its text at the width it is given and
// can be selected with the mouse, like a wrapped label. When the text grows at its end (an answer
// streaming in) only the added part is laid out again: a label lays out its whole text several
// times over on every change, which holds up the window once an answer is long.

#include "common/long_words.h"
#include "musedeck/musedeck_export.h"

#include <QTextDocument>
#include <QTextEdit>

namespace musedeck {

class MUSEDECK_TEST_EXPORT GrowingTextView : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    explicit GrowingTextView(const QString &text = {});

    // Exactly the text last given, whatever the document made of its line ends.
    QString text() const { return text_; }
    void set_text(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    // What is copied or dragged: the selected text as given, without the frozen breaks.
    QMimeData *createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool follow_word_lengths(const QString &text, bool extended);
    void freeze_finished_lines();
    void unfreeze();
    QString selected_text() const;
    void measure_paragraphs_from(qsizetype from);
    qreal preferred_width() const;
    int widest_allowed() const;
    const QTextDocument *measured_at(int text_width) const;

    QString text_;
    // Where a long paragraph was broken in two at a place it wraps anyway, so that appending to
    // it lays out only its open end: positions of those paragraph breaks in the document.
    QList<int> frozen_breaks_;
    // Whether the text holds a word too long to keep whole.
    LongWordWatch long_words_;
    // The widest paragraph unwrapped, measured only up to the preferred width.
    qreal widest_paragraph_ = 0;
    // Heights at widths the view is not shown at, kept apart from the shown layout.
    mutable QTextDocument measure_;
    mutable QString measured_text_;
};

} // namespace musedeck
