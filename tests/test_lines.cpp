// Lines drawn through bands, and lines drawn from their kept pixels (inverted or in a colour),
// have the pixels of the plain drawing at every scale, and never make the drawing thread wait
// for Qt's thread pool.
#include "platform/Lines.h"

#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <QTest>
#include <QThreadPool>
#include <cmath>

namespace {

struct Case {
    qreal scale;
    qreal ratio; // device pixels per logical pixel of the image
    int width;
    bool invert;
    bool centred = false; // ends at the centres of layout pixels, as off scale 1
};

QImage ground(qreal scale, qreal ratio) {
    const int side = static_cast<int>(std::ceil(390 * scale * ratio));
    QImage img(side, side, QImage::Format_RGB32);
    // A pattern, so that an inversion done twice or missed shows in any pixel.
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256);
    }
    img.setDevicePixelRatio(ratio);
    return img;
}

// Every hand length at every sixth of a degree would take long; these tips cover all
// octants, the axes, and lengths from short to past the whole face.
QList<QPoint> tips() {
    QList<QPoint> t;
    for (int len : {3, 40, 160, 185})
        for (int deg = 0; deg < 360; deg += 13)
            t << QPoint(190 + static_cast<int>(len * std::sin(deg * M_PI / 180)),
                        190 - static_cast<int>(len * std::cos(deg * M_PI / 180)));
    t << QPoint(190, 5) << QPoint(375, 190) << QPoint(190, 375) << QPoint(5, 190);
    // Past the image's edges.
    t << QPoint(190, -30) << QPoint(500, 420) << QPoint(-40, 200);
    return t;
}

enum class Way { Plain, Banded, Kept };

// The second hand's sixty places, as the live clock turns it.
QList<QPoint> secondHandTips() {
    QList<QPoint> t;
    for (int s = 0; s < 60; ++s)
        t << QPoint(190 + static_cast<int>(std::lround(160 * std::sin(s * M_PI / 30))),
                    190 - static_cast<int>(std::lround(160 * std::cos(s * M_PI / 30))));
    return t;
}

void drawAll(QImage& img, const Case& c, Way way, const QList<QPoint>& ends = tips()) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(c.scale, c.scale);
    p.setPen(
        QPen(Qt::blue, c.width <= 1 ? 0 : c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (c.invert) p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QPoint& tip : ends) {
        if (c.centred) {
            const QPointF a = QPointF(190.5, 190.5), b = QPointF(tip) + QPointF(0.5, 0.5);
            if (way == Way::Banded) drawLineInBands(p, a, b);
            if (way == Way::Kept) drawLineKept(p, a, b);
            if (way == Way::Plain) p.drawLine(a, b);
            continue;
        }
        if (way == Way::Banded) drawLineInBands(p, QPoint(190, 190), tip);
        if (way == Way::Kept) drawLineKept(p, QPoint(190, 190), tip);
        if (way == Way::Plain) p.drawLine(QPoint(190, 190), tip);
    }
}

// The ids of the process's threads.
QSet<QString> threadsOfProcess() {
    const QStringList ids =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

// Whether drawing with `way` hands work to Qt's thread pool. The pool is emptied first and its
// threads kept once started, so any task it is given leaves a new thread behind: no count of
// the scheduler's events, which a loaded machine or an allocator can change, is involved.
bool drawingUsesThePool(const Case& c, Way way) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone(); // Qt 6: waits for the tasks and removes every thread
    const int expiry = pool->expiryTimeout();
    pool->setExpiryTimeout(-1);
    const QSet<QString> before = threadsOfProcess();
    QImage img = ground(c.scale, c.ratio);
    drawAll(img, c, way);
    const bool started = !(threadsOfProcess() - before).isEmpty();
    pool->setExpiryTimeout(expiry);
    pool->waitForDone();
    return started;
}

} // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Way)

class TestLines : public QObject {
    Q_OBJECT
private slots:
    // Drawn in bands, or inverted from the kept pixels (first when they are found, then from
    // the store), a line has the plain drawing's pixels; inverted twice it restores the ground.
    void sameAsPlain_data() {
        QTest::addColumn<Case>("c");
        QTest::addColumn<Way>("way");
        QList<std::pair<QByteArray, Case>> cases;
        for (qreal scale : {1.0, 1.5, 2.0, 2.75, 5.5})
            for (int width : {1, 2, 4, 8})
                for (bool invert : {false, true})
                    cases.append(
                        {QStringLiteral("scale %1, width %2").arg(scale).arg(width).toUtf8(),
                         Case{scale, 1, width, invert}});
        for (qreal ratio : {1.25, 2.0})
            for (bool invert : {false, true})
                cases.append({QStringLiteral("scale 2, pixel ratio %1").arg(ratio).toUtf8(),
                              Case{2, ratio, 2, invert}});
        for (qreal scale : {1.5, 2.75, 5.5})
            for (int width : {1, 2, 8})
                for (bool invert : {false, true})
                    cases.append({QStringLiteral("scale %1, width %2, centred")
                                      .arg(scale)
                                      .arg(width)
                                      .toUtf8(),
                                  Case{scale, 1, width, invert, true}});
        for (const auto& [name, c] : cases) {
            QTest::addRow("%s%s, banded", name.constData(), c.invert ? ", inverted" : "")
                << c << Way::Banded;
            // Kept pixels serve wide pens only.
            if (c.width > 1)
                QTest::addRow("%s%s, kept", name.constData(), c.invert ? ", inverted" : "")
                    << c << Way::Kept;
        }
    }
    void sameAsPlain() {
        QFETCH(Case, c);
        QFETCH(Way, way);
        QImage plain = ground(c.scale, c.ratio);
        QImage drawn = plain.copy();
        drawAll(plain, c, Way::Plain);
        drawAll(drawn, c, way);
        QVERIFY(plain == drawn);
        if (c.invert) {
            drawAll(drawn, c, way);
            QVERIFY(drawn == ground(c.scale, c.ratio));
        }
    }

    // The second hand at each of its sixty places, at the scales of large screens too (3840 x
    // 2160 filled: 5.31 under a menu bar, 5.49 without), inverted from its kept pixels, has the
    // plain drawing's pixels, and a second inversion restores the ground.
    void secondHandSameAsPlain_data() {
        QTest::addColumn<qreal>("scale");
        for (qreal scale : {1.0, 2.0, 3.0, 4.25, 5.3125, 3840.0 / 700, 7.5})
            QTest::addRow("scale %.4f", scale) << scale;
    }
    void secondHandSameAsPlain() {
        QFETCH(qreal, scale);
        const Case c{scale, 1, 2, true, scale != 1};
        QImage plain = ground(c.scale, c.ratio);
        QImage kept = plain.copy();
        drawAll(plain, c, Way::Plain, secondHandTips());
        drawAll(kept, c, Way::Kept, secondHandTips());
        QVERIFY(plain == kept);
        drawAll(kept, c, Way::Kept, secondHandTips());
        QVERIFY(kept == ground(c.scale, c.ratio));
    }

    // The bounds hold every pixel the line drew.
    void boundsHoldTheLine_data() { sameAsPlain_data(); }
    void boundsHoldTheLine() {
        QFETCH(Case, c);
        const QImage before = ground(c.scale, c.ratio);
        for (const QPoint& tip : {QPoint(350, 20), QPoint(190, 5), QPoint(20, 300)}) {
            QImage img = before.copy();
            QRect bounds;
            QRegion region;
            {
                QPainter p(&img);
                p.scale(c.scale, c.scale);
                p.setPen(QPen(Qt::blue, c.width <= 1 ? 0 : c.width, Qt::SolidLine, Qt::RoundCap,
                              Qt::RoundJoin));
                if (c.invert) p.setCompositionMode(QPainter::RasterOp_NotDestination);
                bounds = lineDeviceBounds(p, QPoint(190, 190), tip);
                const QRegion kept =
                    c.width > 1 ? drawLineKept(p, QPoint(190, 190), tip)
                                : (drawLineInBands(p, QPoint(190, 190), tip), QRegion(bounds));
                QVERIFY((kept - bounds).isEmpty());
                region = kept;
            }
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != before.pixel(x, y))
                        QVERIFY2(region.contains(QPoint(x, y)),
                                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    // Handing a fill to the thread pool makes the drawing thread wait for it; banded lines
    // and kept lines are filled here, however long or wide the line. The plain drawing of the
    // same lines does use the pool, which shows that the check sees it.
    void bandedLinesStayOnThisThread() {
        QVERIFY(drawingUsesThePool(Case{1, 1, 2, true}, Way::Plain));
        for (qreal scale : {1.0, 3.0, 5.5})
            for (int width : {1, 2, 8})
                for (bool invert : {false, true}) {
                    const Case c{scale, 1, width, invert};
                    QVERIFY2(!drawingUsesThePool(c, width > 1 ? Way::Kept : Way::Banded),
                             qPrintable(QStringLiteral("scale %1, width %2%3")
                                            .arg(scale)
                                            .arg(width)
                                            .arg(invert ? ", inverted" : "")));
                }
    }
};

QTEST_MAIN(TestLines)
#include "test_lines.moc"
