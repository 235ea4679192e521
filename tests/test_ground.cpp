// The window's ground round the layout, as it reaches the screen: uniformly the window's green
// after show, maximize, restore and resizes, at every pixel ratio (CTest runs this at 1, 1.25,
// 1.5 and 2). A device pixel that no paint covers keeps whatever the screen held before.
#include "tests/support/World.h"

#include <QBackingStore>
#include <QTest>
#include <QWindow>
#include <cmath>

namespace {
constexpr QRgb kGround = 0xFF007F00;

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What the window's backing store holds (what goes to the screen), in device pixels.
QImage onScreen(QWidget& w) {
    auto* store = dynamic_cast<QImage*>(w.backingStore()->paintDevice());
    return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Device pixels of the client area outside the layout that are not the ground, and pixels of
// the layout's outermost rows and columns (which no control covers) that differ from what the
// views show; the first offender in `where`.
int stray(KurunWindow& win, QPoint& where) {
    ClientArea* client = win.client();
    const QImage screen = onScreen(win);
    const double dpr = win.devicePixelRatioF();
    const QImage layout = win.picture();
    const QPoint clientAt = client->mapTo(&win, QPoint(0, 0));
    const QRect area(QPoint(static_cast<int>(std::ceil(clientAt.x() * dpr)),
                            static_cast<int>(std::ceil(clientAt.y() * dpr))),
                     QSize(static_cast<int>(std::floor(client->width() * dpr)),
                           static_cast<int>(std::floor(client->height() * dpr))));
    const QPointF origin = (QPointF(clientAt) + client->origin()) * dpr;
    const QRect shown(QPoint(qRound(origin.x()), qRound(origin.y())), layout.size());
    int n = 0;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = screen.pixel(x, y);
            const bool edge =
                x == shown.left() || x == shown.right() || y == shown.top() || y == shown.bottom();
            if (shown.contains(x, y) && !edge) continue;
            const bool ok = shown.contains(x, y) ? c == layout.pixel(x - shown.x(), y - shown.y())
                                                 : c == kGround;
            if (!ok && n++ == 0) where = QPoint(x, y);
        }
    return n;
}
} // namespace

class TestGround : public QObject {
    Q_OBJECT
private slots:
    void groundIsUniform_data() {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("grow") << QList<QSize>{{700, 480}, {1300, 800}, {1777, 1101}};
        QTest::newRow("odd sizes")
            << QList<QSize>{{2011, 1234}, {1301, 799}, {977, 613}, {1333, 867}};
        QTest::newRow("shrink") << QList<QSize>{{2600, 1577}, {1300, 800}, {801, 523}};
    }
    void groundIsUniform() {
        QFETCH(QList<QSize>, sizes);
        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        KurunWindow& win = *w.win;
        win.resize(sizes.front());
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        auto check = [&](const char* step) {
            settle();
            QPoint where;
            const int n = stray(win, where);
            QVERIFY2(n == 0,
                     qPrintable(QStringLiteral("%1 at %2x%3: %4 stray pixels, first at %5,%6")
                                    .arg(QLatin1String(step))
                                    .arg(win.width())
                                    .arg(win.height())
                                    .arg(n)
                                    .arg(where.x())
                                    .arg(where.y())));
        };
        check("shown");
        win.showMaximized();
        check("maximized");
        win.showNormal();
        check("restored");
        for (const QSize& s : sizes) {
            win.resize(s);
            check("resized");
            if (QTest::currentTestFailed()) return;
        }
        win.client()->update();
        check("repainted");
    }
};

QTEST_MAIN(TestGround)
#include "test_ground.moc"
