#pragma once
// Round badges painted by the dialogs: a kind badge (a tinted circle with one character) and
// the logo badge (the program's logo in a purple circle), offered to other windows as well.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "dialogs/dialogs_export.h"

namespace dialogs {

// The purple of the info and question kinds and of the logo badge.
inline const QColor PURPLE{0x77, 0x73, 0xB5};

class DIALOGS_EXPORT Badge : public QWidget {
    Q_OBJECT

public:
    // A size x size circle in a faint tint of color with glyph drawn bold in color inside it.
    Badge(const QString &glyph, const QColor &color, int size = 40, QWidget *parent = nullptr);

    QString glyph() const { return _char; }
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _char;
    QColor _color;
    int _size;
};

class DIALOGS_EXPORT LogoBadge : public QWidget {
    Q_OBJECT

public:
    // Loads styles/img/logo.ico once; without it (or when it cannot be read) the badge shows a
    // keyboard sign instead.
    explicit LogoBadge(int size = 46, QWidget *parent = nullptr);

    QPixmap pixmap() const { return _pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _size;
    QPixmap _pixmap;
};

} // namespace dialogs
