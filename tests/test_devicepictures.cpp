// Pictures kept at a screen's pixels: the face drawn off scale 1 and the runs it is kept as.
#include "pictures/drawing.h"
#include "platform/PictureScaling.h"
#include "platform/RunPicture.h"
#include "platform/Services.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace {
// The face with its numerals, as the window draws it at `scale`.
QImage face(double scale, QRect at = QRect(20, 20, drawing::kFaceSize, drawing::kFaceSize)) {
    // The picture is dereferenced without a check, so the loader must be able to supply it.
    PictureLoader loader;
    return loader.devicePicture(QStringLiteral("BAN"), *loader.picture(QStringLiteral("BAN")), at,
                                scale);
}

// QImage's == also compares formats, so a picture in another format must be converted before it
// can equal an RGB32 one.
QImage rgb32(const QImage& img) {
    return img.convertToFormat(QImage::Format_RGB32);
}
} // namespace

// The tests set a quick or compact way of getting a picture against a plain one and ask for
// equality of pixels, with no tolerance. Random pictures come from fixed seeds, so a failure
// repeats with the same pixels on the next run.
class TestDevicePictures : public QObject {
    Q_OBJECT
private slots:
    // Only the rim and the marks are reduced from their sub-pixels; the rest is known from the
    // geometry. Whatever the scale and the face's place, the pixels are those of reducing
    // every pixel.
    void faceKnownWhereFlat_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("1 (the committed set)") << 1.0 << QPoint(0, 0);
        QTest::newRow("1.25") << 1.25 << QPoint(20, 20);
        QTest::newRow("2") << 2.0 << QPoint(20, 20);
        // An odd place puts the face's corner between device pixels: 7 x 2.75 is 19.25 and 13 x
        // 2.75 is 35.75. A shortcut that ignored the fraction would differ from the full reduction
        // at the rim.
        QTest::newRow("2.75, odd place") << 2.75 << QPoint(7, 13);
        QTest::newRow("3") << 3.0 << QPoint(20, 20);
        QTest::newRow("4.1") << 4.1 << QPoint(3, 31);
        QTest::newRow("3840 x 2160's") << 3840.0 / 700 << QPoint(20, 20);
        QTest::newRow("7.3, odd place") << 7.3 << QPoint(11, 5);
    }
    void faceKnownWhereFlat() {
        QFETCH(double, scale);
        QFETCH(QPoint, at);
        const QRect r(at, QSize(drawing::kFaceSize, drawing::kFaceSize));
        const QImage quick = drawing::faceWithoutNumerals(r, scale);
        // The last argument asks for the plain way, which reduces every pixel and serves as the
        // reference.
        const QImage plain = drawing::faceWithoutNumerals(r, scale, true);
        QCOMPARE(quick.size(), deviceRect(r, scale).size());
        QVERIFY(quick == plain);
    }

    // Kept as runs, a picture is the same pixels, whole and drawn anywhere on a canvas (also
    // partly off it); a face takes a small part of its RGB32 memory.
    void runsAreThePicture_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("asRuns");
        QTest::newRow("face at 2") << face(2.0) << true;
        QTest::newRow("face at 3") << face(3.0) << true;
        QTest::newRow("face at 5.5") << face(5.5) << true;
        QTest::newRow("face at 3840 x 2160's") << face(3840.0 / 700) << true;
        QImage noise(37, 23, QImage::Format_RGB32);
        QRandomGenerator random(7);
        // Neighbouring random pixels hardly ever match, so runs would save nothing and the picture
        // is expected to stay whole. The mask sets the top byte to make each pixel opaque.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
        QTest::newRow("noise: kept as it is") << noise << false;
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(qRgb(0, 128, 0));
        QTest::newRow("one pixel") << one << false;
        QImage bands(300, 40, QImage::Format_ARGB32);
        bands.fill(qRgb(255, 255, 255));
        // Every third row gets six single black pixels 50 apart, shifted by the row number: row 3
        // has them at 3, 53 and so on to 253. The white stretches between them stay long enough
        // for runs to pay.
        for (int y = 0; y < 40; y += 3)
            for (int x = y; x < 300; x += 50)
                bands.setPixel(x, y, qRgb(0, 0, 0));
        QTest::newRow("another format") << bands << true;
    }
    void runsAreThePicture() {
        QFETCH(QImage, picture);
        QFETCH(bool, asRuns);
        const RunPicture kept(picture);
        QCOMPARE(kept.size(), picture.size());
        QCOMPARE(kept.runs(), asRuns);
        QVERIFY(kept.image() == rgb32(picture));
        // Four bytes a pixel is the RGB32 size: the 300 x 40 bands take 48000 bytes, so as runs
        // they may take at most 24000.
        const auto plain = std::size_t(picture.width()) * std::size_t(picture.height()) * 4;
        if (asRuns) QVERIFY(kept.bytes() <= plain / 2);
        if (picture.width() > 1000) QVERIFY(kept.bytes() < plain / 16);
        // The canvas is 40 wider and 30 taller than the picture. The places below lie at the
        // corner, inside, over the top left and over the right edge; for the 37-pixel noise the
        // last is x = 77 - 18 = 59, leaving 18 columns on the canvas. The one-pixel picture falls
        // wholly outside at the last two, where nothing may be drawn.
        const QSize canvas = picture.size() + QSize(40, 30);
        for (const QPoint at : {QPoint(0, 0), QPoint(17, 9), QPoint(-13, -21),
                                QPoint(canvas.width() - picture.width() / 2, 5)}) {
            QImage expected(canvas, QImage::Format_RGB32), drawn(canvas, QImage::Format_RGB32);
            // Both canvases start with the same colour, so a pixel written outside the picture's
            // place shows up as a difference too.
            expected.fill(qRgb(0, 127, 0));
            drawn.fill(qRgb(0, 127, 0));
            {
                // The block ends the painter before the canvases are compared.
                QPainter p(&expected);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(at, rgb32(picture));
            }
            {
                QPainter p(&drawn);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                kept.draw(p, at);
            }
            QVERIFY2(drawn == expected,
                     qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
        }
    }

    // A draft at a new scale takes, for each device pixel, the other scale's pixel under its
    // centre: the same from runs as from the whole picture, whichever way the scale moves.
    void draftsTakeThePixelUnderEachCentre_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("noise");
        QTest::newRow("4K, the edge dragged in") << 5.49 << 5.45 << false;
        QTest::newRow("4K, the edge dragged out") << 5.27 << 5.31 << false;
        QTest::newRow("2 to 3") << 2.0 << 3.0 << false;
        QTest::newRow("3 to 2") << 3.0 << 2.0 << false;
        QTest::newRow("a picture not kept as runs") << 2.5 << 2.6 << true;
    }
    void draftsTakeThePixelUnderEachCentre() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, noise);
        const QRect r(7, 13, 60, 45);
        QImage source;
        if (noise) {
            source = QImage(deviceRect(r, from).size(), QImage::Format_RGB32);
            QRandomGenerator random(5);
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    source.setPixel(x, y, random.generate() | 0xff000000u);
        } else {
            // The whole face is drawn with its corner at r's corner, then cut to r's size in
            // device pixels. The source therefore starts at the same device pixel as deviceRect(r,
            // from), which the check below relies on.
            source = face(from, QRect(r.topLeft(), QSize(drawing::kFaceSize, drawing::kFaceSize)))
                         .copy(QRect(QPoint(0, 0), deviceRect(r, from).size()));
        }
        const RunPicture kept(source);
        QCOMPARE(kept.runs(), !noise);
        const DraftSampling sampling = draftSampling(source.size(), from, r, to);
        QVERIFY(!sampling.part.isEmpty());
        const QImage draft = kept.sampled(sampling);
        QCOMPARE(draft.size(), sampling.part.size());
        QRect part;
        // The same draft taken straight from the whole picture; it must agree both in its pixels
        // and in the part of the screen it covers.
        QCOMPARE(draftForDevice(source, from, r, to, &part), draft);
        QCOMPARE(part, sampling.part);
        const QRect at = deviceRect(r, from);
        const double ratio = from / to;
        for (int y = 0; y < draft.height(); ++y)
            for (int x = 0; x < draft.width(); ++x) {
                // Worked out here independently of the sampling code. From 2 to 3, device pixel 21
                // has its centre at 21.5, which times 2/3 is 14.33, so pixel 14 at the old scale;
                // the source starts at 7 x 2 = 14, giving its column 0. Without the half, the
                // pixel's edge would be sampled instead of its centre.
                const int sx = int(std::floor((part.x() + x + 0.5) * ratio)) - at.x();
                const int sy = int(std::floor((part.y() + y + 0.5) * ratio)) - at.y();
                if (draft.pixel(x, y) != source.pixel(sx, sy))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
            }
    }

    void nothingKeptOfANullPicture() {
        const RunPicture kept{QImage()};
        QVERIFY(kept.isNull());
        QVERIFY(kept.image().isNull());
        QImage canvas(4, 4, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        // The copy shares its pixels only until the painter writes to the canvas, which then
        // detaches, so it keeps the white state for comparison.
        const QImage before = canvas;
        {
            QPainter p(&canvas);
            kept.draw(p, QPoint(1, 1));
        }
        QVERIFY(canvas == before);
    }
};

QTEST_MAIN(TestDevicePictures)
#include "test_devicepictures.moc"
