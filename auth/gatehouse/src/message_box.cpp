#include "message_box.h"

#include "language_texts.h"

#include <commonwidgets/breakable_word.h>

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace gatehouse {
namespace {

// A word (or the part of one between two hyphens) wider than this may break between any two of its
// characters. Qt's box keeps its text column narrower than about 400 pixels once the text wraps,
// and its label cuts a word wider than the column off at the edge (a service's token of some
// hundred characters).
constexpr int LONGEST_WHOLE_WORD = 300;

const QChar WORD_JOINER(0x2060);

bool is_hyphen(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010);
}

// The text as the box lays it out: a one-letter prefix stays with the rest of its word, so that
// "e-mail" never ends a line in "e-", and a word too wide for the box's text column may break inside.
// Both marks are invisible.
QString wrappable(const QString &text, const QFontMetrics &metrics)
{
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text.at(i);
        const bool one_letter_before = i >= 1 && text.at(i - 1).isLetter() && (i < 2 || !text.at(i - 2).isLetter());
        if (is_hyphen(text.at(i)) && one_letter_before && i + 1 < text.size() && text.at(i + 1).isLetter())
            joined += WORD_JOINER;
    }
    // Pieces between two places where a line may break: one too wide is broken inside.
    QString result;
    result.reserve(joined.size());
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, joined);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
        const QString piece = joined.sliced(start, end - start);
        result += metrics.horizontalAdvance(piece.trimmed()) > LONGEST_WHOLE_WORD
            ? commonwidgets::breakable_anywhere(piece)
            : piece;
        start = end;
    }
    return result;
}

// Qt's message box, at least as wide as the title bar needs to show its title whole.
class SignInMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt sizes the box again when it is shown, on a change of font or style and on each layout
    // request; the title's room is made after each.
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange: fit_title(); break;
        default: break;
        }
        return handled;
    }

private:
    // Qt sizes the box to its text and allows about 50 pixels for the title bar's controls; the
    // window manager draws the title in bold between the window's icon and its minimise, maximise and
    // close buttons, and cuts a title longer than that room short.
    void fit_title()
    {
        QFont bold = font();
        bold.setBold(true);
        const int control = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        // Never wider than the screen, where the box's button would be out of reach.
        const int wanted = std::min(QFontMetrics(bold).horizontalAdvance(windowTitle()) + 5 * control,
                                    screen()->availableGeometry().width());
        if (wanted <= width())
            return;
        const QLayout *box_layout = layout();
        setFixedSize(
            wanted, box_layout && box_layout->hasHeightForWidth() ? box_layout->totalHeightForWidth(wanted) : height());
    }
};

} // namespace

void show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    SignInMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // The label's font comes from the window's style sheet.
    box.ensurePolished();
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        box.setText(wrappable(text, label->fontMetrics()));
    box.exec();
}

void show_message(QWidget *parent, QMessageBox::Icon icon, const LanguageTexts &lang, const QString &title_key,
                  const QString &alert_key)
{
    show_message(parent, icon, lang.title(title_key), lang.alert(alert_key));
}

} // namespace gatehouse
