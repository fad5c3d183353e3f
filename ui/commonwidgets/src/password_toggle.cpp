#include "commonwidgets/password_toggle.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace commonwidgets {
namespace {

// An eye, crossed out when crossed; drawn in colour so it follows the field's theme.
QIcon eye_icon(const QColor &colour, bool crossed)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath outline;
    outline.moveTo(4, 16);
    outline.quadTo(16, 2, 28, 16);
    outline.quadTo(16, 30, 4, 16);
    painter.drawPath(outline);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(16, 16), 4, 4);
    if (crossed)
        painter.drawLine(QPointF(6, 27), QPointF(26, 5));
    return QIcon(pixmap);
}

void show_state(QAction *toggle, QLineEdit *line_edit, bool shown)
{
    QColor colour = line_edit->palette().color(QPalette::Text);
    colour.setAlphaF(0.6f);
    toggle->setIcon(eye_icon(colour, shown));
    toggle->setToolTip(shown ? QLineEdit::tr("Hide password") : QLineEdit::tr("Show password"));
    toggle->setText(toggle->toolTip());
}

// A style sheet gives the field its text colour only when it is polished, after the toggle was
// made; the eye is drawn again in the field's colour whenever its palette changes.
class EyeRecolour : public QObject {
public:
    EyeRecolour(QAction *toggle, QLineEdit *line_edit) : QObject(toggle), toggle_(toggle), line_edit_(line_edit) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            show_state(toggle_, line_edit_, toggle_->isChecked());
        return false;
    }

private:
    QAction *toggle_;
    QLineEdit *line_edit_;
};

} // namespace

QAction *add_password_toggle(QLineEdit *line_edit)
{
    line_edit->setEchoMode(QLineEdit::Password);
    auto *toggle = new QAction(line_edit);
    toggle->setObjectName(QStringLiteral("passwordToggle"));
    toggle->setCheckable(true);
    show_state(toggle, line_edit, false);
    line_edit->addAction(toggle, QLineEdit::TrailingPosition);
    line_edit->installEventFilter(new EyeRecolour(toggle, line_edit));
    QObject::connect(toggle, &QAction::toggled, line_edit, [toggle, line_edit](bool shown) {
        line_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        show_state(toggle, line_edit, shown);
    });
    return toggle;
}

} // namespace commonwidgets
