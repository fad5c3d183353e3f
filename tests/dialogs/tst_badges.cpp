// The painted badges and the separator line.
#include "dialogs/badges.h"
#include "dialogs/separator.h"
#include "rendered.h"
#include "scoped_env.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using dialogs::Badge;
using dialogs::LogoBadge;

namespace {

// Pixels whose colour is close to the given one and nearly opaque.
int pixels_of(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 200 && qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24
                && qAbs(c.blue() - color.blue()) < 24;
        }
    }
    return count;
}

} // namespace

class TestBadges : public QObject {
    Q_OBJECT

private slots:
    void kind_badge_is_a_tinted_ring_with_its_glyph()
    {
        const QColor red(0xE8, 0x40, 0x40);
        Badge badge(QStringLiteral("\u2715"), red, 42);
        QCOMPARE(badge.size(), QSize(42, 42));
        QCOMPARE(badge.minimumSize(), badge.maximumSize());
        const QImage image = rendered(badge);
        // The ring of diameter 40 at (1, 1): on it at the left and right middle, nothing outside.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QVERIFY(image.pixelColor(1, 21).alpha() > 150);
        QVERIFY(image.pixelColor(40, 21).alpha() > 150);
        // Inside the ring a faint tint (alpha 28) between ring and glyph.
        const QColor tint = image.pixelColor(6, 21);
        QVERIFY2(tint.alpha() >= 20 && tint.alpha() <= 40, qPrintable(tint.name(QColor::HexArgb)));
        // The glyph: solid pixels of the badge colour well inside the ring.
        QVERIFY(pixels_of(image.copy(10, 10, 22, 22), red) > 20);
    }

    void logo_badge_shows_the_logo()
    {
        LogoBadge badge;
        QCOMPARE(badge.size(), QSize(46, 46));
        QVERIFY(!badge.pixmap().isNull());
        const QImage image = rendered(badge);
        // The logo fills the middle with opaque colour; the keyboard sign would leave it mostly tinted.
        int opaque = 0;
        for (int y = 12; y < 34; ++y)
            for (int x = 12; x < 34; ++x)
                opaque += image.pixelColor(x, y).alpha() > 200;
        QVERIFY2(opaque > 22 * 22 / 2, qPrintable(QString::number(opaque)));
    }

    void logo_badge_without_logo_shows_the_keyboard_sign_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no logo file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("not an icon");
    }

    void logo_badge_without_logo_shows_the_keyboard_sign()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir root;
        if (!file.isNull()) {
            QVERIFY(QDir(root.path()).mkpath(QStringLiteral("styles/img")));
            QFile logo(root.filePath(QStringLiteral("styles/img/logo.ico")));
            QVERIFY(logo.open(QIODevice::WriteOnly));
            logo.write(file);
        }
        ScopedEnv resources("ZUB_RESOURCE_ROOT", root.path());
        LogoBadge badge;
        QVERIFY(badge.pixmap().isNull());
        // The purple sign is drawn in the middle of the circle.
        QVERIFY(pixels_of(rendered(badge).copy(8, 8, 30, 30), dialogs::PURPLE) > 10);
    }

    void separator_is_a_named_horizontal_line()
    {
        std::unique_ptr<QFrame> line(dialogs::sep());
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->objectName(), QStringLiteral("_sep_line"));
        QCOMPARE(line->parent(), nullptr);
    }
};

QTEST_MAIN(TestBadges)
#include "tst_badges.moc"
