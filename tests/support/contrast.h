#pragma once
// Contrast checks on screenshots, by the WCAG definition of relative luminance.

#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

inline double relative_luminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

inline double contrast_ratio(const QColor &a, const QColor &b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of an opaque region: the background behind a text.
inline QColor dominant_color(const QImage &region)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x)
            ++counts[region.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// The contrast of a text colour (blended over what lies behind when it is see-through) with
// the background a screenshot region shows behind it, its dominant colour. Nominal colours, not
// rendered glyph pixels: font smoothing can draw a faint colour's stems darker than it is.
inline double text_contrast(const QColor &text, const QImage &region)
{
    const QColor background = dominant_color(region);
    const double a = text.alphaF();
    const QColor seen = QColor::fromRgbF(text.redF() * a + background.redF() * (1 - a),
                                         text.greenF() * a + background.greenF() * (1 - a),
                                         text.blueF() * a + background.blueF() * (1 - a));
    return contrast_ratio(seen, background);
}

// The contrast of the text drawn in a screenshot region with the region's background (its
// dominant colour): the drawn pixel that stands out most stands for the text's colour. For text
// whose colour comes from where it is drawn (an item view's rows, hovered or selected).
inline double drawn_text_contrast(const QImage &region)
{
    const QColor background = dominant_color(region);
    double most = 1.0;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x)
            most = std::max(most, contrast_ratio(region.pixelColor(x, y), background));
    return most;
}
