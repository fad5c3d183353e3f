#include "window_style.h"

#include "logging.h"

#include <resources/resource_root.h>
#include <resources/settings.h>

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPalette>

namespace gatehouse {
namespace {

QString user_theme()
{
    return resources::load_settings().value(QStringLiteral("theme")).toString() == QStringLiteral("dark")
        ? QStringLiteral("dark")
        : QStringLiteral("light");
}

// A style sheet gives placeholders half the text colour's opacity, too faint to read where they
// are the fields' only labels, and it sets that again whenever it polishes a field; this filter
// puts the field's own placeholder colour back each time.
class PlaceholderColour : public QObject {
public:
    PlaceholderColour(QColor colour, QObject *parent) : QObject(parent), colour_(colour) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::PaletteChange)
            return false;
        auto *field = static_cast<QLineEdit *>(watched);
        if (field->palette().color(QPalette::PlaceholderText) != colour_) {
            QPalette palette = field->palette();
            palette.setColor(QPalette::PlaceholderText, colour_);
            field->setPalette(palette);
        }
        return false;
    }

private:
    QColor colour_;
};

void keep_placeholders_readable(QWidget *window, bool dark)
{
    auto *filter = new PlaceholderColour(dark ? QColor(0xA3, 0xA3, 0xBA) : QColor(0x6B, 0x6B, 0x7E), window);
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        field->installEventFilter(filter);
}

} // namespace

void apply_window_style(QWidget *window)
{
    const QString theme = user_theme();
    window->setProperty("theme", theme);
    QFile file(resources::resource_path(QStringLiteral("styles/qss/global.qss")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lc_gatehouse) << "no style sheet:" << file.fileName() << file.errorString();
        return;
    }
    window->setStyleSheet(QString::fromUtf8(file.readAll()));
    keep_placeholders_readable(window, theme == QStringLiteral("dark"));
}

} // namespace gatehouse
