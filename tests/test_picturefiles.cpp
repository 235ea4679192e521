// The committed pictures, cursor and icons: still what the generator makes, and fit for the
// drawing code that relies on them.
#include "core/placement.h"
#include "platform/Services.h"
#include "render/facedrawing.h"
#include "tools/picturemaker.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// KURUN_SOURCE_DIR must be a string literal supplied by the build, because it is joined to "/res"
// at compile time.
QString committed(const QString& path) {
    return QDir(QStringLiteral(KURUN_SOURCE_DIR "/res")).filePath(path);
}

// One common format lets two images be compared by colour and alpha rather than by how each PNG
// stores its pixels. A file that can't be read stays a null image through the conversion, so
// callers can still test for it.
QImage loadRgb(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Goes through the program's own loader, unlike loadRgb, so the tests see the pixels that the
// drawing code gets. A picture that fails to load becomes a null image.
QImage picture(const QString& name) {
    PictureLoader loader;
    const auto pic = loader.picture(name);
    return pic ? *pic : QImage();
}

} // namespace

// Two kinds of check share this class: files in the source tree against a fresh run of the
// generator, and rules that the drawing code needs of the loaded pictures. Pixel positions are the
// pictures' own, with the dial's centre at (180, 180) of the face.
class TestPictureFiles : public QObject {
    Q_OBJECT
    QTemporaryDir made_;
    // Paths relative to made_, so that one string finds a file both there and under res.
    QStringList paths_;

private slots:
    // Qt Test runs this before any data function, so paths_ is filled by the time the rows are
    // built from it. A failure here stops the tests that depend on it.
    void initTestCase() {
        QVERIFY(made_.isValid());
        QString error;
        QVERIFY2(pictures::writeAll(made_.path(), &error), qPrintable(error));
        const QDir root(made_.path());
        QDirIterator it(made_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths_ << root.relativeFilePath(it.next());
        // Directory iteration promises no order; sorting keeps the rows in the same order on each
        // run.
        paths_.sort();
        QVERIFY(paths_.contains(QStringLiteral("pictures/BAN.png")));
    }

    // The rows come from the generated files, so a file that exists only under res gets no row.
    void committedFilesMatchTheGenerator_data() {
        QTest::addColumn<QString>("path");
        for (const QString& p : paths_)
            QTest::newRow(qPrintable(p)) << p;
    }
    void committedFilesMatchTheGenerator() {
        QFETCH(QString, path);
        const QImage want = loadRgb(QDir(made_.path()).filePath(path));
        const QImage have = loadRgb(committed(path));
        // A missing file is told apart first, then a wrong size, so that the last check fails only
        // for differing pixels.
        QVERIFY2(!have.isNull(), qPrintable(committed(path) + " is missing; run makepictures"));
        QCOMPARE(have.size(), want.size());
        QVERIFY2(have == want, qPrintable(path + " differs from the generator; run makepictures"));
    }

    void picturesHaveTheirSizesAndSixteenColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("BAN") << "BAN" << QSize(361, 361);
        QTest::newRow("BANFUN") << "BANFUN" << QSize(361, 361);
        QTest::newRow("MINI") << "MINI" << QSize(60, 60);
        QTest::newRow("MOJI") << "MOJI" << QSize(60, 60);
        for (const char* g : {"GO0", "GO1", "GO2"})
            QTest::newRow(g) << g << QSize(54, 38);
        for (int d = 0; d < 10; ++d) {
            const QString n = QStringLiteral("NUM_%1").arg(d);
            QTest::newRow(qPrintable(n)) << n << QSize(14, 22);
        }
    }
    void picturesHaveTheirSizesAndSixteenColours() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage img = picture(name);
        QVERIFY2(!img.isNull(), qPrintable(name));
        QCOMPARE(img.size(), size);
        // A picture may use fewer than the sixteen colours, but no other. The alpha byte is forced
        // to opaque before the lookup, so only the colour decides.
        const QVector<QRgb> pal = pictures::palette();
        QCOMPARE(pal.size(), 16);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QVERIFY2(pal.contains(img.pixel(x, y) | 0xFF000000u),
                         qPrintable(QStringLiteral("%1 (%2, %3)").arg(name).arg(x).arg(y)));
    }

    // The dial's numerals are the digit pictures at the places where they are repainted.
    void dialNumeralsAreTheDigitPictures() {
        const QImage ban = picture(QStringLiteral("BAN"));
        for (int num = 1; num <= 12; ++num) {
            // numeralCentre counts from the window's corner and the face lies at (10, 10) there.
            // For 12 it gives (190, 40), which is (180, 30) in the picture; the digits 1 and 2 are
            // then centred on (172, 30) and (188, 30).
            const QPoint c = numeralCentre(num) - QPoint(10, 10);
            std::vector<std::pair<int, QPoint>> parts;
            if (num < 10)
                parts = {{num, c}};
            else
                parts = {{num / 10, c - QPoint(8, 0)}, {num % 10, c + QPoint(8, 0)}};
            for (const auto& [digit, centre] : parts) {
                const QImage want = picture(QStringLiteral("NUM_%1").arg(digit));
                // A digit's centre is 7 right of and 12 below its top-left corner, so the 1 of 12
                // is read from (165, 18). Image equality also needs equal formats, so the loader
                // must give the face and the digits the same one.
                const QImage have = ban.copy(centre.x() - 7, centre.y() - 12, 14, 22);
                QVERIFY2(have == want, qPrintable(QStringLiteral("numeral %1").arg(num)));
            }
        }
    }

    // Erasing a hand paints white over everything within its reach, and only the numerals are
    // repaired, so the dial there must hold nothing but white and the numerals.
    void dialIsWhiteWithinTheMinuteHandsReach() {
        const QImage ban = picture(QStringLiteral("BAN"));
        QRegion numerals;
        for (int num = 1; num <= 12; ++num) {
            const QPoint c = numeralCentre(num) - QPoint(10, 10);
            // Two digits of 14 pixels centred 16 apart span 30, from 15 left of the centre, and
            // this includes the 2-pixel gap between them.
            numerals += num < 10 ? QRect(c.x() - 7, c.y() - 12, 14, 22)
                                 : QRect(c.x() - 15, c.y() - 12, 30, 22);
        }
        const int reach = 160 + 4; // minute hand's length and more than half its width
        int nonWhite = 0;
        for (int y = 0; y < ban.height(); ++y)
            for (int x = 0; x < ban.width(); ++x) {
                if (std::hypot(x - 180, y - 180) > reach || numerals.contains(QPoint(x, y)))
                    continue;
                // Counting instead of stopping at the first pixel makes the failure message tell
                // how much is in the way.
                if ((ban.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++nonWhite;
            }
        QCOMPARE(nonWhite, 0);
        // And the numerals stay clear of the tick marks, which nothing repairs.
        for (const QRect& r : numerals)
            for (const QPoint& corner :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                QVERIFY(std::hypot(corner.x() - 180, corner.y() - 180) < 170.0);
    }

    // The face with the minute numerals is the face with blue ink in each numeral's box, a
    // box that is white on the face, clear of the hour numerals and the marks: nothing else.
    void minuteNumeralsAreAddedToTheFace() {
        const QImage ban = picture(QStringLiteral("BAN"));
        const QImage hinted = picture(QStringLiteral("BANFUN"));
        QRegion boxes, hours;
        for (int num = 1; num <= 12; ++num)
            for (const drawing::Digit& d : drawing::numeralDigits(num))
                hours += d.box;
        for (int minute = 5; minute < 60; minute += 5) {
            // The box is used directly as pixel positions in both pictures, so it must be in
            // picture coordinates, without the window's offset of 10.
            const QRect box = drawing::minuteNumeralBox(minute);
            QVERIFY(!hours.intersects(box.adjusted(-2, -2, 2, 2)));
            // On the minute's ray, inside the marks.
            const double a = minute * M_PI / 30;
            // The middle of a 361-pixel picture is 180.5 when measured from pixel edges, as QRectF
            // does.
            const QPointF c = QRectF(box).center() - QPointF(180.5, 180.5);
            // Since y grows downwards, atan2(x, -y) is the clockwise angle from 12, but between -π
            // and π. Angles past 6 o'clock are therefore brought down by a full turn: minute 45 is
            // 3π/2 and is compared as -π/2. The tolerance of 0.05 is just under half a minute's
            // step of 0.105.
            QVERIFY(std::abs(std::atan2(c.x(), -c.y()) - (a > M_PI ? a - 2 * M_PI : a)) < 0.05);
            for (const QPoint& corner :
                 {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                QVERIFY(std::hypot(corner.x() - 180, corner.y() - 180) < 165.0);
            boxes += box;
            int blue = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    QCOMPARE(ban.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
                    const QRgb c = hinted.pixel(x, y) | 0xFF000000u;
                    // Only the two pure colours may occur, so the numerals must be drawn without
                    // smoothed edges.
                    QVERIFY(c == drawing::kMinuteNumeralColour || c == qRgb(255, 255, 255));
                    blue += c == drawing::kMinuteNumeralColour;
                }
            // More than a fifth of the box must be ink, which an empty or nearly empty box fails:
            // 200 pixels need at least 41 blue ones.
            QVERIFY2(blue * 5 > box.width() * box.height(), qPrintable(QString::number(minute)));
        }
        // boxes now holds all eleven numerals, so any other difference between the two faces shows
        // up here.
        for (int y = 0; y < ban.height(); ++y)
            for (int x = 0; x < ban.width(); ++x)
                if (!boxes.contains(QPoint(x, y))) QCOMPARE(hinted.pixel(x, y), ban.pixel(x, y));
    }

    void faceColours() {
        const QImage ban = picture(QStringLiteral("BAN"));
        QCOMPARE(ban.pixel(0, 0) & 0xFFFFFF, 0x008000u); // green corners
        QCOMPARE(ban.pixel(360, 360) & 0xFFFFFF, 0x008000u);
        QCOMPARE(ban.pixel(180, 180) & 0xFFFFFF, 0xFFFFFFu); // white dial
        QCOMPARE(ban.pixel(180, 1) & 0xFFFFFF, 0x000000u);   // black rim
        QCOMPARE(ban.pixel(180, 10) & 0xFFFFFF, 0x000000u);  // tick at 12, from radius 170
        QCOMPARE(ban.pixel(180, 360 - 10) & 0xFFFFFF, 0x000000u);
        // Radius 168, just inside the tick's end at radius 170, so the tick must not run further
        // inwards.
        QCOMPARE(ban.pixel(180, 12) & 0xFFFFFF, 0xFFFFFFu);
    }

    void platesAreWhiteBoxesOverAGreenStrip() {
        for (const char* name : {"GO0", "GO1", "GO2"}) {
            const QImage go = picture(QString::fromLatin1(name));
            QCOMPARE(go.pixel(27, 1) & 0xFFFFFF, 0x000000u); // border
            QCOMPARE(go.pixel(4, 12) & 0xFFFFFF, 0xFFFFFFu); // inside the box
            QCOMPARE(go.pixel(1, 36) & 0xFFFFFF, 0x008000u); // strip
            QCOMPARE(go.pixel(52, 36) & 0xFFFFFF, 0x008000u);
        }
        // The blank plate has nothing in the box or on the strip.
        const QImage blank = picture(QStringLiteral("GO0"));
        // The wanted image is made as RGB32 because equality compares formats too; a loader giving
        // another format would fail here even with the same colours.
        QCOMPARE(blank.copy(4, 4, 46, 16), [] {
            QImage w(46, 16, QImage::Format_RGB32);
            w.fill(Qt::white);
            return w;
        }());
        int white = 0;
        // Rows 24 to 37 are the strip, 54 × 14 = 756 pixels.
        for (int y = 24; y < 38; ++y)
            for (int x = 0; x < 54; ++x)
                white += (blank.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        QCOMPARE(white, 0);
        // The others carry a reading in white on the strip.
        for (const char* name : {"GO1", "GO2"}) {
            const QImage go = picture(QString::fromLatin1(name));
            int n = 0;
            for (int y = 24; y < 38; ++y)
                for (int x = 0; x < 54; ++x)
                    n += (go.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            // A count above 30 shows only that something is written on the strip, not that it is
            // the right reading.
            QVERIFY2(n > 30, name);
        }
    }

    void digitsAreTenDifferentPictures() {
        std::vector<QImage> digits;
        for (int d = 0; d < 10; ++d) {
            digits.push_back(picture(QStringLiteral("NUM_%1").arg(d)));
            int black = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 14; ++x)
                    black += (digits[d].pixel(x, y) & 0xFFFFFF) == 0;
            // Rules out a blank picture, which could still differ from the other nine.
            QVERIFY(black > 15);
            // Comparing with the earlier digits alone covers each pair once, 45 in all.
            for (int e = 0; e < d; ++e)
                QVERIFY(digits[d] != digits[e]);
        }
    }

    void cursorIsAHandWithItsHotSpotInside() {
        const QImage hand = loadRgb(committed(QStringLiteral("cursors/HAND.png")));
        QCOMPARE(hand.size(), QSize(32, 32));
        QCOMPARE(qAlpha(hand.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(hand.pixel(31, 31)), 0);
        // qRgb is fully opaque, so this asks for a solid pixel as well as a white one. It is the
        // pixel of the hot spot checked below; if the hot spot moves, both must change.
        QCOMPARE(hand.pixel(16, 16), qRgb(255, 255, 255));
        PictureLoader loader;
        const auto cur = loader.cursor(QStringLiteral("HAND"));
        QVERIFY(cur.has_value());
        QCOMPARE(cur->hotSpot(), QPoint(16, 16));
    }

    void iconsShowThreeOClock_data() {
        QTest::addColumn<int>("size");
        for (int s : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void iconsShowThreeOClock() {
        QFETCH(int, size);
        const QImage icon = loadRgb(committed(QStringLiteral("icons/kurun-%1.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        // The probes scale with the icon by whole-number division. At size 16 the centre is 8 and
        // they fall on (8, 4), (10, 8) and (5, 11); at 256 on (128, 64), (170, 128) and (77, 179).
        const int c = size / 2;
        // The icons' green is 127, not the 128 of the face picture's corners, and the dial must
        // leave the middle of the left edge free.
        QCOMPARE(icon.pixel(0, c), qRgb(0, 127, 0));                           // ground
        QCOMPARE(icon.pixel(c, c - size / 4), qRgb(0, 0, 255));                // minute hand up
        QCOMPARE(icon.pixel(c + size / 6, c), qRgb(255, 0, 0));                // hour hand right
        QCOMPARE(icon.pixel(c - size / 5, c + size / 5), qRgb(255, 255, 255)); // face
    }
};

// Creates the application object before the tests run, which the cursor test needs.
QTEST_MAIN(TestPictureFiles)
#include "test_picturefiles.moc"
