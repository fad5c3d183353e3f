#pragma once
// Opens a drop-down chooser's list on a real display, saves a screenshot of it for a person to
// look at and checks that every row shown is readable (4.5:1), the chosen one and the one under
// the pointer too, on a background of the theme's kind.

#include "contrast.h"

#include <commonwidgets/modern_dropdown.h>

#include <QDir>
#include <QFrame>
#include <QListView>
#include <QTest>

inline void check_dropdown_rows(commonwidgets::ModernDropdown *chooser, const QString &screenshot, bool dark)
{
    QVERIFY(chooser);
    chooser->showPopup();
    auto *popup = chooser->findChild<QFrame *>(QStringLiteral("dropdownPopup"));
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    auto *list = popup->findChild<QListView *>(QStringLiteral("dropdownList"));
    QVERIFY(list && list->model()->rowCount() > 2);
    // A row under the pointer where the display lets the pointer in (a search field that holds
    // the focus may keep it from the list); the rows are checked either way.
    QTest::mouseMove(popup, QPoint(2, 2));
    QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
    (void)QTest::qWaitFor([list] { return list->viewport()->underMouse(); }, 1000);

    const QImage image = popup->grab().toImage();
    const QString path = QDir::current().filePath(screenshot);
    QVERIFY(image.save(path));
    qInfo("screenshot: %s", qPrintable(path));
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QRect drawn = list->visualRect(list->model()->index(row, 0)) & list->viewport()->rect();
        if (drawn.height() < list->sizeHintForRow(row))
            continue; // scrolled out of sight
        const QImage region = image.copy(QRect(list->viewport()->mapTo(popup, drawn.topLeft()), drawn.size()));
        const double ratio = drawn_text_contrast(region);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(list->model()->index(row, 0).data().toString(), dominant_color(region).name())
                                .arg(ratio)));
    }
    QCOMPARE(relative_luminance(dominant_color(image)) < 0.2, dark);
    chooser->hidePopup();
}
