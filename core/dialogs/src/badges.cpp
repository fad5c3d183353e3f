/*
 * Paints the two round badges. Both start with paint_circle, a faint fill inside a 1.5 px ring.
 * Badge then draws its character, and LogoBadge draws its scaled logo, or a fallback character
 * when no logo loaded. The logo is read once, in the LogoBadge constructor, not on each paint.
 */
#include "dialogs/badges.h"

#include <QFileInfo>
#include <QPainter>

#include "logging.h"
#include "resources/resource_root.h"

namespace dialogs {
namespace {

// The circle both badges share: a faint fill and a thin ring of the badge's colour.
void paint_circle(QPainter &painter, const QColor &color, int fill_alpha, int size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlpha(fill_alpha);
    painter.setBrush(fill);
    painter.setPen(QPen(color, 1.5));
    // The circle is inset by 1 px on each side so the 1.5 px pen stays inside the widget.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
}

// One bold character centred in the badge, sized to the badge.
void paint_glyph(QPainter &painter, const QString &glyph, const QColor &color, const QRect &area, int size)
{
    painter.setPen(color);
    QFont font;
    // This is integer arithmetic: a 42 px badge gets an 18 px font (42 * 44 / 100 = 18.48,
    // truncated).
    font.setPixelSize(size * 44 / 100);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, glyph);
}

QPixmap load_logo()
{
    const QString path = resources::resource_path(QStringLiteral("styles/img/logo.ico"));
    // A missing file gives a null pixmap, which paintEvent shows as the fallback glyph. A file
    // QPixmap cannot read also ends up null.
    if (!QFileInfo::exists(path)) {
        qCDebug(lcDialogs) << "no logo at" << path;
        return {};
    }
    return QPixmap(path);
}

} // namespace

Badge::Badge(const QString &glyph, const QColor &color, int size, QWidget *parent)
    : QWidget(parent), _char(glyph), _color(color), _size(size)
{
    setFixedSize(_size, _size);
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint_circle(painter, _color, 28, _size);
    paint_glyph(painter, _char, _color, rect(), _size);
}

LogoBadge::LogoBadge(int size, QWidget *parent) : QWidget(parent), _size(size), _pixmap(load_logo())
{
    setFixedSize(_size, _size);
}

void LogoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint_circle(painter, PURPLE, 30, _size);
    if (_pixmap.isNull()) {
        paint_glyph(painter, QStringLiteral("\u2328"), PURPLE, rect(), _size);
        return;
    }
    // This leaves 6 px of margin on each side. With KeepAspectRatio, a non-square logo is centred
    // along its shorter side.
    const int side = _size - 12;
    const QPixmap scaled = _pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap((_size - scaled.width()) / 2, (_size - scaled.height()) / 2, scaled);
}

} // namespace dialogs
