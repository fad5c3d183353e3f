// The initials taken from the full name, and the avatar that shows them.
#include "avatar_widget.h"
#include "initials.h"
#include "rendered.h"

#include <profile/profile_window.h>

#include <QTest>

using profile::detail::AvatarWidget;
using profile::detail::initials_of;

namespace {

// The bounding box of the avatar's white text pixels.
QRect text_box(AvatarWidget &avatar)
{
    const QImage image = rendered(avatar);
    // A default QRect is null; uniting it with pixel rectangles grows the smallest box that covers
    // them, and it stays null when no pixel qualifies.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels with every channel above 230 count. This leaves out the
            // disc's own colour and the partly transparent antialiased edges.
            if (pixel.alpha() == 255 && pixel.red() > 230 && pixel.green() > 230 && pixel.blue() > 230)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestInitials : public QObject {
    Q_OBJECT

private slots:
    // Three columns: the name, what initials_of returns with its case kept, and the upper-cased
    // form the avatar paints.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("painted");

        // One word gives its first two letters, kept in their original case, while the painted
        // form is upper-cased.
        QTest::newRow("one word: its first two letters") << "Kim"
                                                         << "Ki"
                                                         << "KI";
        QTest::newRow("two words") << "Ana Lima"
                                   << "AL"
                                   << "AL";
        QTest::newRow("several words: first and last") << "Kim Lee Park"
                                                       << "KP"
                                                       << "KP";
        QTest::newRow("one letter") << "K"
                                    << "K"
                                    << "K";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // A name with only blanks yields no initials, just like an empty one.
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "";
        // The escapes are Unicode space and separator characters, which count as blanks just as
        // the space and tab do, both around and between words.
        QTest::newRow("blanks around and between")
            << QStringLiteral("\u00a0 jos\u00e9 \t\u3000maria\u2028") << QStringLiteral("jm") << QStringLiteral("JM");
        QTest::newRow("lower case painted upper case") << "ana lima"
                                                       << "al"
                                                       << "AL";
        QTest::newRow("accented letters") << QStringLiteral("\u00c9mile \u00d8stergaard")
                                          << QStringLiteral("\u00c9\u00d8") << QStringLiteral("\u00c9\u00d8");
        // Letters outside the Basic Multilingual Plane count as one character each.
        QTest::newRow("astral letters, one word")
            << QStringLiteral("\U00010428\U00010429\U0001042A") << QStringLiteral("\U00010428\U00010429")
            << QStringLiteral("\U00010400\U00010401");
        // Each astral letter is one character, so a word's initial is the whole surrogate pair,
        // never half of it.
        QTest::newRow("astral letters, two words")
            << QStringLiteral("\U0001D400bc \U0001D401de") << QStringLiteral("\U0001D400\U0001D401")
            << QStringLiteral("\U0001D400\U0001D401");
        // Upper-casing works on the whole code point: \U00010428 becomes \U00010400, not each
        // surrogate unit separately.
        QTest::newRow("one astral letter")
            << QStringLiteral("\U00010428") << QStringLiteral("\U00010428") << QStringLiteral("\U00010400");
        // Without spaces the name is one word and gives its first two characters; these have no
        // case, so the painted form is the same.
        QTest::newRow("CJK name") << QStringLiteral("\u738b\u5c0f\u660e") << QStringLiteral("\u738b\u5c0f")
                                  << QStringLiteral("\u738b\u5c0f");
    }

    // All three paths must agree: the raw initials, the avatar that paints them, and
    // profile::avatar_initials for the host's button.
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, painted);
        QCOMPARE(initials_of(name), initials);
        QCOMPARE(AvatarWidget(initials_of(name), 36).initials(), painted);
        QCOMPARE(profile::avatar_initials(name), painted); // what the host's profile button shows
    }

    void avatar_keeps_two_characters_upper_cased()
    {
        // The avatar cuts to two characters by itself, so "abc" shows "AB" even though initials_of
        // would never pass three.
        QCOMPARE(AvatarWidget(QStringLiteral("abc")).initials(), QStringLiteral("AB"));
        QCOMPARE(AvatarWidget(QStringLiteral("\U00010428bc")).initials(), QStringLiteral("\U00010400B"));
        QCOMPARE(AvatarWidget(QString()).initials(), QString());
    }

    void avatar_is_a_purple_disc_of_its_size()
    {
        AvatarWidget avatar(QString(), 36);
        QCOMPARE(avatar.size(), QSize(36, 36));
        // Without a size argument the avatar is 38 by 38.
        QCOMPARE(AvatarWidget(QString()).size(), QSize(38, 38));
        const QImage image = rendered(avatar);
        // The centre pixel of a 36-pixel badge lies inside the disc.
        QCOMPARE(image.pixelColor(18, 18), QColor(0x77, 0x73, 0xB5));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // a disc, not a square
        QVERIFY(text_box(avatar).isNull());          // no initials: the disc alone
    }

    void initials_keep_their_size_on_any_badge()
    {
        AvatarWidget small(QStringLiteral("KP"), 36);
        AvatarWidget large(QStringLiteral("KP"), 38);
        const QRect a = text_box(small);
        const QRect b = text_box(large);
        QVERIFY(!a.isNull());
        // Equal boxes at sizes 36 and 38 show that the text size does not scale with the badge.
        QCOMPARE(a.size(), b.size());
        // Centred in the disc.
        QVERIFY(qAbs(a.center().x() - 18) <= 1 && qAbs(a.center().y() - 18) <= 2);
    }
};

// Avatars are widgets, so this test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestInitials)
#include "tst_initials.moc"
