#include "window_style.h"

#include "logging.h"

#include <resources/resource_root.h>
#include <resources/settings.h>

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

// A style sheet can only give placeholders half the text colour's opacity, too faint to read where
// they are the fields' only labels; the palette gives them a colour of their own.
void set_placeholder_colour(QWidget *window, bool dark)
{
    const QColor colour = dark ? QColor(0xA3, 0xA3, 0xBA) : QColor(0x6B, 0x6B, 0x7E);
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, colour);
        field->setPalette(palette);
    }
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
    set_placeholder_colour(window, theme == QStringLiteral("dark"));
}

} // namespace gatehouse
