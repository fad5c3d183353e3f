#include "chat/growing_text_view.h"

#include "common/long_words.h"

#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace musedeck {
namespace {

// How wide a text asks to be before it wraps, in average characters, as a wrapped label does.
constexpr int PREFERRED_LINE_CHARS = 80;

void prepare(QTextDocument &document)
{
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);
}

// A paragraph keeps at most this many lines open to change before its first lines are frozen.
constexpr int OPEN_LINES = 6;

bool is_line_end(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Where the last line of text starts.
qsizetype last_line_start(const QString &text)
{
    qsizetype i = text.size();
    while (i > 0 && !is_line_end(text[i - 1]))
        --i;
    return i;
}

// Shows text in document, which shows shown. A text that only gains an end, or loses one within
// its last line (an answer streaming in, then its trailing blanks trimmed), is changed at the end
// alone, and true is returned; any other text is set afresh. A carriage return at the old end
// could pair with a line feed that follows, so then too the text is set afresh.
bool show_text(QTextDocument &document, const QString &shown, const QString &text)
{
    const bool appended = !shown.isEmpty() && !shown.endsWith(QLatin1Char('\r')) && text.startsWith(shown);
    const bool cut = !text.isEmpty() && shown.startsWith(text) && last_line_start(shown) <= text.size()
        && shown.size() - text.size() < document.lastBlock().length();
    if (!appended && !cut) {
        document.setPlainText(text);
        return false;
    }
    QTextCursor end(&document);
    // Inside an edit block the cursor does not work out its place on screen, which would lay out
    // the last line once more for each move.
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    if (cut) {
        end.setPosition(end.position() - int(shown.size() - text.size()), QTextCursor::KeepAnchor);
        end.removeSelectedText();
    } else {
        const QTextBlock was_last = document.lastBlock();
        end.insertText(text.mid(shown.size()));
        // New paragraphs take their direction from their own text, not from the paragraph they
        // follow, which may have it fixed while it was frozen.
        for (QTextBlock added = was_last.next(); added.isValid(); added = added.next())
            QTextCursor(added).setBlockFormat(QTextBlockFormat());
    }
    end.endEditBlock();
    return true;
}

int ceil_height(const QTextDocument &document)
{
    return int(std::ceil(document.size().height()));
}

} // namespace

GrowingTextView::GrowingTextView(const QString &text)
{
    prepare(*document());
    prepare(measure_);
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Like a label whose text can be selected: focus by a click, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // A word wider than the bubble (a long address) breaks rather than being cut off.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    set_text(text);
}

void GrowingTextView::set_text(const QString &text)
{
    if (text == text_)
        return;
    const bool extended = text.startsWith(text_);
    // A text laid out anew in another wrap mode is shown afresh.
    const bool rewrapped = follow_word_lengths(text, extended);
    if (show_text(*document(), rewrapped ? QString() : text_, text))
        freeze_finished_lines();
    else
        frozen_breaks_.clear();
    // Only the paragraph that was last and those added can be wider than before.
    const qsizetype from = extended ? last_line_start(text_) : 0;
    if (!extended)
        widest_paragraph_ = 0;
    text_ = text;
    measure_paragraphs_from(from);
    updateGeometry();
}

// Follows the words of the text; true when the wrap mode changed.
bool GrowingTextView::follow_word_lengths(const QString &text, bool extended)
{
    if (!extended)
        long_words_.reset();
    long_words_.read(QStringView(text).sliced(extended ? text_.size() : 0));
    if (!set_wrap_mode(*this, long_words_.wrap_mode()))
        return false;
    frozen_breaks_.clear();
    return true;
}

// Appending to a paragraph lays out the whole paragraph again, which grows costly as a long
// paragraph streams in. Lines that are followed by two more can no longer change, as the lines of
// a paragraph are filled one after the other: the paragraph is broken into two where it wraps
// already, in the same direction, which shows exactly the same lines and lays out only the open
// end from then on. The breaks hold for this width only.
void GrowingTextView::freeze_finished_lines()
{
    QTextDocument *doc = document();
    const QTextBlock last = doc->lastBlock();
    doc->documentLayout()->blockBoundingRect(last); // laid out now
    const QTextLayout *layout = last.layout();
    if (!layout || layout->lineCount() <= OPEN_LINES)
        return;
    const int line_start = layout->lineAt(layout->lineCount() - 2).textStart();
    QTextBlockFormat format = last.blockFormat();
    format.setLayoutDirection(last.textDirection());
    QTextCursor cursor(last);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    cursor.setPosition(last.position() + line_start);
    cursor.insertBlock(format);
    cursor.endEditBlock();
    frozen_breaks_.append(last.position() + line_start);
}

void GrowingTextView::unfreeze()
{
    if (frozen_breaks_.isEmpty())
        return;
    document()->setPlainText(text_);
    frozen_breaks_.clear();
}

QString GrowingTextView::selected_text() const
{
    const QTextCursor selection = textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QString text;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // A paragraph end inside the selection, unless it is one of the frozen breaks.
        if (block.position() > start && !frozen_breaks_.contains(block.position() - 1))
            text += QLatin1Char('\n');
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        text += block.text().mid(from, to - from);
    }
    return text;
}

QMimeData *GrowingTextView::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selected_text());
    return data;
}

qreal GrowingTextView::preferred_width() const
{
    return QFontMetricsF(font()).averageCharWidth() * PREFERRED_LINE_CHARS;
}

void GrowingTextView::measure_paragraphs_from(qsizetype from)
{
    const QFontMetricsF metrics(font());
    const qreal preferred = preferred_width();
    qsizetype start = from;
    for (qsizetype i = from; i <= text_.size() && widest_paragraph_ < preferred; ++i) {
        if (i == text_.size() || is_line_end(text_[i])) {
            widest_paragraph_ = std::max(widest_paragraph_, metrics.horizontalAdvance(text_.sliced(start, i - start)));
            start = i + 1;
        }
    }
}

int GrowingTextView::widest_allowed() const
{
    int widest = maximumWidth();
    const QWidget *holder = parentWidget();
    if (holder && holder->layout()) {
        const QMargins around = holder->contentsMargins() + holder->layout()->contentsMargins();
        widest = std::min(widest, holder->maximumWidth() - around.left() - around.right());
    }
    return widest;
}

int GrowingTextView::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int text_width = std::max(0, width - margins.left() - margins.right());
    const QTextDocument *measured = document()->textWidth() == text_width ? document() : measured_at(text_width);
    return ceil_height(*measured) + margins.top() + margins.bottom();
}

const QTextDocument *GrowingTextView::measured_at(int text_width) const
{
    if (measure_.defaultFont() != document()->defaultFont())
        measure_.setDefaultFont(document()->defaultFont());
    if (measure_.defaultTextOption().wrapMode() != document()->defaultTextOption().wrapMode()) {
        measure_.clear();
        measured_text_.clear();
        measure_.setDefaultTextOption(document()->defaultTextOption());
    }
    if (measure_.textWidth() != text_width)
        measure_.setTextWidth(text_width);
    if (measured_text_ != text_) {
        show_text(measure_, measured_text_, text_);
        measured_text_ = text_;
    }
    return &measure_;
}

QSize GrowingTextView::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int natural = int(std::ceil(std::min(widest_paragraph_, preferred_width()))) + 1;
    // Never wider than what holds the view lets it be: a long text is then measured for the hint
    // at the width it is shown at, not laid out a second time.
    const int width = std::min(natural + margins.left() + margins.right(), widest_allowed());
    return {width, heightForWidth(width)};
}

QSize GrowingTextView::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.averageCharWidth() * 4 + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}

void GrowingTextView::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        unfreeze();
        widest_paragraph_ = 0;
        measure_paragraphs_from(0);
        updateGeometry();
    }
}

void GrowingTextView::resizeEvent(QResizeEvent *event)
{
    // Growing taller needs no new layout: the text is laid out at this width already. The text is
    // always shown whole, so there is nothing to scroll, and a wheel turned over it goes on to the
    // conversation.
    if (event->oldSize().width() == event->size().width() && document()->textWidth() == viewport()->width()) {
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    unfreeze();
    QTextEdit::resizeEvent(event);
}

} // namespace musedeck
