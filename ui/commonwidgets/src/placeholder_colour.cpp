#include "commonwidgets/placeholder_colour.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTextEdit>

namespace commonwidgets {
namespace {

bool shows_placeholder(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QComboBox *>(widget);
}

// Watches one widget and puts its placeholder colour back whenever polishing replaced it.
class PlaceholderKeeper : public QObject {
public:
    PlaceholderKeeper(QWidget *widget, const QColor &colour) : QObject(widget), colour_(colour)
    {
        setObjectName(QLatin1String(NAME));
        widget->installEventFilter(this);
    }

    // The keeper of widget, if it has one: found by name, as it has no meta-object of its own.
    static PlaceholderKeeper *of(QWidget *widget)
    {
        return static_cast<PlaceholderKeeper *>(
            widget->findChild<QObject *>(QLatin1String(NAME), Qt::FindDirectChildrenOnly));
    }

    void set_colour(const QColor &colour)
    {
        colour_ = colour;
        apply(static_cast<QWidget *>(parent()));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A style sheet sets its palette before the widget hears of the polish or the change.
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::PaletteChange || type == QEvent::StyleChange)
            apply(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static constexpr const char *NAME = "commonwidgets_placeholder_keeper";

    void apply(QWidget *widget) const
    {
        if (widget->palette().color(QPalette::PlaceholderText) == colour_)
            return;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::PlaceholderText, colour_);
        widget->setPalette(palette);
    }

    QColor colour_;
};

} // namespace

void set_placeholder_colour(QWidget *window, const QColor &colour)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets << window;
    for (QWidget *widget : widgets) {
        if (!shows_placeholder(widget))
            continue;
        // Polished first, so that the style sheet's palette is in place and this one goes on top.
        widget->ensurePolished();
        PlaceholderKeeper *keeper = PlaceholderKeeper::of(widget);
        if (!keeper)
            keeper = new PlaceholderKeeper(widget, colour);
        keeper->set_colour(colour);
    }
}

} // namespace commonwidgets
