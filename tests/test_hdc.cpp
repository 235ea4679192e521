// The drawing surface's rectangles and ellipses cover the pixels the program's coordinates
// mean: left and top included, right and bottom excluded.
#include "idioms/Hdc.h"

#include "render/PictureScaling.h"
#include "platform/Services.h"
#include "views/PictureSet.h"

#include <QGuiApplication>
#include <QTest>
#include <functional>
#include <vector>

namespace {

constexpr QRgb kGround = 0x808080, kBlack = 0x000000, kWhite = 0xFFFFFF;

QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// The smallest rectangle holding every pixel that is not the ground.
QRect drawnBounds(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != kGround) box |= QRect(x, y, 1, 1);
    return box;
}

QImage draw(const std::function<void(Hdc&)>& f) {
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(kGround);
    {
        QPainter painter(&img);
        Hdc dc(painter);
        f(dc);
    }
    return img;
}

// A device image of `size` layout pixels at the scale and pixel ratio, on a ground of many
// colours, so that a pixel a shape should leave alone shows when it is touched.
QImage pattern(QSize size, double scale, double dpr) {
    const double k = scale * dpr;
    QImage img(qRound(size.width() * k), qRound(size.height() * k), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    img.setDevicePixelRatio(dpr);
    return img;
}

// Pictures of many colours by name, made rather than loaded.
class MadePictures : public PictureLoader {
public:
    int side = 100;
    std::optional<QImage> picture(const QString&) override {
        // A colour for each pixel: kept as it is, not as runs.
        QImage picture(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
        return picture;
    }
    std::optional<QImage> pictureAt(const QString&, int) override { return std::nullopt; }
};

struct Mark {
    Pen pen;
    Brush brush;
};

// The marks drawn in turn on one place, as a test's marks change colour.
void drawMarks(Hdc& dc, const QList<Mark>& marks) {
    for (const Mark& m : marks) {
        dc.selectPen(m.pen);
        dc.selectBrush(m.brush);
        dc.ellipse(5, 4, 21, 20);
        dc.ellipse(24, 4, 40, 20);
    }
}

} // namespace

class TestHdc : public QObject {
    Q_OBJECT
private slots:
    void shapesCoverTheirRectangle_data() {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QRect>("ltrb"); // left, top, right, bottom in x, y, width, height
        QTest::newRow("rectangle") << "rect" << QRect(10, 12, 30, 20);
        QTest::newRow("bar 5 high") << "rect" << QRect(5, 20, 40, 5);
        QTest::newRow("rectangle 1 wide") << "rect" << QRect(7, 7, 1, 9);
        QTest::newRow("circle 16") << "ellipse" << QRect(10, 10, 16, 16);
        QTest::newRow("ellipse 31 x 9") << "ellipse" << QRect(3, 30, 31, 9);
        QTest::newRow("rounded") << "round" << QRect(5, 5, 40, 30);
    }
    void shapesCoverTheirRectangle() {
        QFETCH(QString, shape);
        QFETCH(QRect, ltrb);
        const int l = ltrb.x(), t = ltrb.y(), r = ltrb.x() + ltrb.width(),
                  b = ltrb.y() + ltrb.height();
        const QImage img = draw([&](Hdc& dc) {
            if (shape == QLatin1String("rect")) dc.rectangle(l, t, r, b);
            if (shape == QLatin1String("ellipse")) dc.ellipse(l, t, r, b);
            if (shape == QLatin1String("round")) dc.roundRect(l, t, r, b, 5, 5);
        });
        QCOMPARE(drawnBounds(img), ltrb);
        if (shape == QLatin1String("rect") && ltrb.width() > 2 && ltrb.height() > 2) {
            for (int x = l; x < r; ++x) {
                QCOMPARE(at(img, x, t), kBlack);
                QCOMPARE(at(img, x, b - 1), kBlack);
            }
            for (int y = t; y < b; ++y) {
                QCOMPARE(at(img, l, y), kBlack);
                QCOMPARE(at(img, r - 1, y), kBlack);
            }
            for (int y = t + 1; y < b - 1; ++y)
                for (int x = l + 1; x < r - 1; ++x)
                    QCOMPARE(at(img, x, y), kWhite);
        }
        if (shape == QLatin1String("ellipse")) {
            // The outline is symmetric in its box, and filled inside.
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x)
                    QCOMPARE(at(img, x, y), at(img, l + r - 1 - x, t + b - 1 - y));
            QCOMPARE(at(img, (l + r) / 2, (t + b) / 2), kWhite);
        }
    }

    void emptyRectanglesDrawNothing() {
        const QImage img = draw([](Hdc& dc) {
            dc.rectangle(20, 20, 20, 30);
            dc.rectangle(20, 20, 30, 20);
            dc.rectangle(30, 30, 20, 40);
            dc.ellipse(10, 10, 10, 20);
        });
        QVERIFY(drawnBounds(img).isNull());
    }

    // Brushes fill the inside, the pen draws the edge; without a pen the fill reaches the edge.
    void penAndBrush() {
        const QImage img = draw([](Hdc& dc) {
            dc.selectBrush(Brush{QColor(0, 255, 0)});
            dc.rectangle(2, 2, 12, 12);
            dc.selectPen(Pen{QColor(), 1, true});
            dc.rectangle(20, 2, 30, 12);
            dc.selectPen(Pen{QColor(255, 0, 0)});
            dc.selectBrush(Brush{QColor(), true});
            dc.rectangle(40, 2, 50, 12);
        });
        QCOMPARE(at(img, 2, 2), kBlack);
        QCOMPARE(at(img, 6, 6), 0x00FF00u);
        QCOMPARE(at(img, 20, 2), 0x00FF00u);
        QCOMPARE(at(img, 29, 11), 0x00FF00u);
        QCOMPARE(at(img, 30, 11), kGround);
        QCOMPARE(at(img, 40, 2), 0xFF0000u);
        QCOMPARE(at(img, 49, 11), 0xFF0000u);
        QCOMPARE(at(img, 45, 6), kGround);
    }

    // The pictures made for the device pixels of one scale are kept while it lasts and let go
    // when another scale's are made (a face at a 4K screen's scale is 14 MiB); at scale 1 none
    // are made: the pictures are drawn as they are.
    void devicePicturesOfThePresentScaleAlone_data() {
        QTest::addColumn<std::vector<double>>("scales"); // in the order used, the last current
        QTest::addColumn<int>("side");                   // of the picture, in layout pixels
        QTest::newRow("scale 1 keeps none") << std::vector<double>{1.0} << 350;
        QTest::newRow("small scales") << std::vector<double>{1.5, 2.0, 2.5} << 200;
        QTest::newRow("five in turn") << std::vector<double>{1.5, 1.6, 1.7, 1.8, 1.9} << 100;
        QTest::newRow("4K, then smaller") << std::vector<double>{5.44, 5.27} << 350;
    }
    void devicePicturesOfThePresentScaleAlone() {
        QFETCH(std::vector<double>, scales);
        QFETCH(int, side);
        MadePictures loader;
        loader.side = side;
        PictureSet pictures(loader);
        QImage shown;
        for (double s : scales) {
            shown = pattern(QSize(400, 400), s, 1.0);
            QPainter painter(&shown);
            Hdc dc(painter, s);
            // Drawn twice: the second comes from what the first made.
            QVERIFY(pictures.draw(dc, QStringLiteral("BAN"), 10, 10));
            QVERIFY(pictures.draw(dc, QStringLiteral("BAN"), 10, 10));
        }
        const double k = scales.back();
        const QRect d = deviceRect(QRect(10, 10, side, side), k);
        const qsizetype one = QImage(d.size(), QImage::Format_RGB32).sizeInBytes();
        QCOMPARE(pictures.deviceBytes(), k == 1.0 ? qsizetype(0) : one);
        // What is drawn is the picture made for the device pixels of its place.
        const QImage device = k == 1.0 ? *loader.picture(QStringLiteral("BAN"))
                                       : pictureForDevice(*loader.picture(QStringLiteral("BAN")), 1,
                                                          QRect(10, 10, side, side), k);
        QCOMPARE(shown.copy(d).convertToFormat(QImage::Format_RGB32),
                 device.convertToFormat(QImage::Format_RGB32));
    }

    // A selection returns what it replaced, so callers can put it back.
    void selectionsReturnThePrevious() {
        QImage img(4, 4, QImage::Format_RGB32);
        QPainter painter(&img);
        Hdc dc(painter);
        QCOMPARE(dc.pen(), Pen{});
        QCOMPARE(dc.brush(), Brush{});
        QCOMPARE(dc.textColor(), QColor(0, 0, 0));
        QCOMPARE(dc.bkColor(), QColor(255, 255, 255));
        const Brush red{QColor(255, 0, 0)};
        QCOMPARE(dc.selectBrush(red), Brush{});
        QCOMPARE(dc.selectBrush(Brush{}), red);
        QCOMPARE(dc.setTextColor(QColor(0, 0, 255)), QColor(0, 0, 0));
    }
    // A test's marks change colour by being drawn again over themselves: at any scale the
    // last drawing leaves exactly the pixels it leaves drawn alone, whatever was under it, and
    // no trace of the colours before.
    void ellipsesDrawnAgainLeaveNoTrace_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("filled");
        QTest::newRow("1") << 1.0 << 1.0 << 1 << true;
        QTest::newRow("2") << 2.0 << 1.0 << 1 << true;
        QTest::newRow("3") << 3.0 << 1.0 << 1 << true;
        QTest::newRow("5.5") << 5.5 << 1.0 << 1 << true;
        QTest::newRow("5.31, pen 3") << 5.31 << 1.0 << 3 << true;
        QTest::newRow("0.8, no fill") << 0.8 << 1.0 << 1 << false;
        QTest::newRow("1.6 at ratio 1.25") << 1.6 << 1.25 << 1 << true;
        QTest::newRow("1 at ratio 2") << 1.0 << 2.0 << 1 << true;
    }
    void ellipsesDrawnAgainLeaveNoTrace() {
        QFETCH(double, scale);
        QFETCH(double, dpr);
        QFETCH(int, penWidth);
        QFETCH(bool, filled);
        const Pen black{QColor(0, 0, 0), penWidth};
        const auto fill = [filled](QColor c) { return filled ? Brush{c} : Brush{c, true}; };
        const QList<Mark> marks{{black, fill(Qt::white)},
                                {black, fill(QColor(0, 0, 0))},
                                {black, fill(QColor(255, 255, 0))},
                                {black, fill(QColor(0, 255, 255))},
                                {black, fill(QColor(255, 0, 0))}};
        auto drawn = [&](const QList<Mark>& in) {
            QImage img = pattern(QSize(45, 25), scale, dpr);
            QPainter painter(&img);
            Hdc dc(painter, scale, dpr);
            drawMarks(dc, in);
            drawMarks(dc, in);
            painter.end();
            return img;
        };
        QCOMPARE(drawn(marks), drawn({marks.back()}));
    }
};

QTEST_MAIN(TestHdc)
#include "test_hdc.moc"
