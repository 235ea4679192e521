// The face drawn at a screen's pixels off scale 1.
#include "render/facedrawing.h"
#include "render/PictureScaling.h"
#include "platform/Services.h"

#include <QTest>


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
};

QTEST_MAIN(TestDevicePictures)
#include "test_devicepictures.moc"
