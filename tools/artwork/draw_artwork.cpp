// Draws banner.png (the product mark and name on white, which the loading card makes
// see-through) and logo.ico (the mark alone on a transparent square) into the given folder.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor INK(0x1C, 0x1C, 0x2E);
const QColor PURPLE(0x77, 0x73, 0xB5);
const QColor LIGHT_PURPLE(0x9B, 0x97, 0xD0);

// setPixelSize takes whole pixels, so the size is rounded: the banner's mark asks for 96 × 0.62 =
// 59.52 and gets 60.
QFont bold_font(qreal pixel_size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixel_size));
    font.setBold(true);
    return font;
}

// The mark: a rounded purple square holding a white "Z" with a small "+" at its top right,
// since every snippet command begins with "+".
void draw_mark(QPainter &painter, const QRectF &box)
{
    // The fill runs corner to corner, light at the top left and darker at the bottom right.
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, LIGHT_PURPLE);
    fill.setColorAt(1, PURPLE);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The corner radius is a quarter of the side or a little less: 28.8 for the logo's 120-pixel
    // mark.
    const qreal radius = box.width() * 0.24;
    painter.drawRoundedRect(box, radius, radius);

    painter.setPen(Qt::white);
    painter.setFont(bold_font(box.height() * 0.62));
    // The box for the "Z" is moved down by 4 % of the height and loses 8 % of the width at its
    // right, so the letter sits a little low and to the left, clear of the plus.
    painter.drawText(box.adjusted(0, box.height() * 0.04, -box.width() * 0.08, 0), Qt::AlignCenter,
                     QStringLiteral("Z"));

    // The plus is two bars with rounded ends; for the logo, arm 10.8, thickness 6.6, and centre at
    // (97.6, 32.8).
    const qreal arm = box.width() * 0.09;
    const qreal thickness = box.width() * 0.055;
    const QPointF centre = box.topLeft() + QPointF(box.width() * 0.78, box.height() * 0.24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(centre.x() - arm, centre.y() - thickness / 2, 2 * arm, thickness), thickness / 2,
                            thickness / 2);
    painter.drawRoundedRect(QRectF(centre.x() - thickness / 2, centre.y() - arm, thickness, 2 * arm), thickness / 2,
                            thickness / 2);
}

// Twice the size the loading card shows it at, so the card's smooth scaling keeps it sharp.
QImage draw_banner()
{
    const qreal height = 128;
    const qreal mark_side = 96;
    const qreal gap = 26;
    const QFont font = bold_font(58);
    const QString first = QStringLiteral("Zub ");
    const QString second = QStringLiteral("Snippets");
    const QFontMetricsF metrics(font);
    // Both parts are measured together, so the space after "Zub" counts in the banner's width.
    const qreal text_width = metrics.horizontalAdvance(first + second);
    const qreal margin = 16;
    const int width = qCeil(margin + mark_side + gap + text_width + margin);

    QImage image(width, int(height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The mark is centred in the height: (128 − 96) / 2 = 16 above and below, the same as the side
    // margin.
    draw_mark(painter, QRectF(margin, (height - mark_side) / 2, mark_side, mark_side));

    painter.setFont(font);
    // Capitals span the baseline less the cap height up to the baseline, so their top and bottom
    // gaps are equal.
    const qreal baseline = (height + metrics.capHeight()) / 2;
    const qreal text_left = margin + mark_side + gap;
    painter.setPen(INK);
    painter.drawText(QPointF(text_left, baseline), first);
    painter.setPen(PURPLE);
    // The second part starts where the first part's advance ends, so both colours read as one
    // line.
    painter.drawText(QPointF(text_left + metrics.horizontalAdvance(first), baseline), second);
    return image;
}

QImage draw_logo()
{
    // The mark sits 4 pixels in from each edge of the transparent square.
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw_mark(painter, QRectF(4, 4, 120, 120));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and text drawing need the application object, so it is made before any picture.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: draw_artwork <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // && leaves the logo unwritten when the banner fails; either failure exits with 1, a wrong
    // argument count with 2.
    const bool written = draw_banner().save(folder.filePath(QStringLiteral("banner.png")), "PNG")
                         && draw_logo().save(folder.filePath(QStringLiteral("logo.ico")), "ICO");
    if (!written) {
        std::fputs("draw_artwork: could not write the pictures\n", stderr);
        return 1;
    }
    return 0;
}
