// The drawing surface's rectangles and ellipses cover the pixels the program's coordinates
// mean: left and top included, right and bottom excluded.
#include "platform/Hdc.h"

#include <QGuiApplication>
#include <QTest>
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
    Canvas canvas(QSize(60, 60));
    canvas.image().fill(kGround);
    {
        Hdc dc(canvas);
        f(dc);
    }
    return canvas.image().copy();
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

    // A selection returns what it replaced, so callers can put it back.
    // Once a size has rested, the pictures of the scales before it are kept while they are
    // small, so that going back draws from memory, and let go when large (a face at a 4K
    // screen's scale is 14 MiB); the current scale's always stay.
    void olderScalesPicturesWithinABudget_data() {
        QTest::addColumn<std::vector<double>>("scales"); // in the order used, the last current
        QTest::addColumn<int>("side");                   // of the picture, in layout pixels
        QTest::addColumn<int>("kept");                   // scales with pictures afterwards
        QTest::newRow("scale 1 keeps none") << std::vector<double>{1.0} << 350 << 0;
        QTest::newRow("small scales all kept") << std::vector<double>{1.5, 2.0, 2.5} << 200 << 3;
        QTest::newRow("at most four") << std::vector<double>{1.5, 1.6, 1.7, 1.8, 1.9} << 100 << 4;
        QTest::newRow("4K: the current alone") << std::vector<double>{5.44, 5.27} << 350 << 1;
        QTest::newRow("the newest within the budget")
            << std::vector<double>{5.44, 2.0, 2.5} << 350 << 2;
    }
    void olderScalesPicturesWithinABudget() {
        QFETCH(std::vector<double>, scales);
        QFETCH(int, side);
        QFETCH(int, kept);
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(kWhite);
        Canvas canvas(QSize(400, 400));
        for (double s : scales) {
            QVERIFY(canvas.reset(QSize(400, 400), s));
            Hdc dc(canvas);
            dc.bitBlt(10, 10, picture, QStringLiteral("BAN"));
        }
        canvas.forgetOlderPictures();
        QCOMPARE(canvas.keptScales(), static_cast<std::size_t>(kept));
    }

    void selectionsReturnThePrevious() {
        Canvas canvas(QSize(4, 4));
        Hdc dc(canvas);
        QCOMPARE(dc.pen(), Pen{});
        QCOMPARE(dc.brush(), Brush{});
        QCOMPARE(dc.textColor(), QColor(0, 0, 0));
        QCOMPARE(dc.bkColor(), QColor(255, 255, 255));
        const Brush red{QColor(255, 0, 0)};
        QCOMPARE(dc.selectBrush(red), Brush{});
        QCOMPARE(dc.selectBrush(Brush{}), red);
        QCOMPARE(dc.setTextColor(QColor(0, 0, 255)), QColor(0, 0, 0));
    }
};

QTEST_MAIN(TestHdc)
#include "test_hdc.moc"
