// Writes pictures of the window into build/renders/ for people to look at. Each slot is one
// render; add new ones as further slots.
#include "tests/support/World.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {

// The whole window as the user sees it: canvas, controls and menu.
QImage windowImage(World& w) {
    return w.win->grab().toImage();
}

void saveWindow(World& w, const QString& name) {
    w.show();
    const QImage img = windowImage(w);
    QVERIFY(!img.isNull());
    QVERIFY(QFileInfo::exists(saveRender(img, name)));
}

} // namespace

class TestRender : public QObject {
    Q_OBJECT
private slots:
    void idleAt0300() {
        World w(3, 0);
        saveWindow(w, QStringLiteral("idle-0300"));
    }

    void idleAt1008() {
        World w(10, 8);
        saveWindow(w, QStringLiteral("idle-1008"));
    }

    void idleAt1545() {
        World w(15, 45);
        saveWindow(w, QStringLiteral("idle-1545"));
    }

    // Every picture enlarged 8 times, on a grey sheet, for checking them pixel by pixel.
    void pictures8x() {
        QStringList names = {"BAN", "MINI", "MOJI", "GO0", "GO1", "GO2"};
        for (int d = 0; d < 10; ++d)
            names << QStringLiteral("NUM_%1").arg(d);
        PictureLoader loader;
        const int k = 8, gap = 16;
        std::vector<QImage> big;
        int width = gap, height = 0;
        for (const QString& n : names) {
            const auto pic = loader.picture(n);
            QVERIFY2(pic.has_value(), qPrintable(n));
            big.push_back(pic->scaled(pic->size() * k));
        }
        // BAN on its own row, the rest in rows below it.
        const int rowWidth = big[0].width() + 2 * gap;
        int x = gap, y = gap + big[0].height() + gap, rowHeight = 0;
        std::vector<QPoint> at{QPoint(gap, gap)};
        for (size_t i = 1; i < big.size(); ++i) {
            if (x + big[i].width() + gap > rowWidth) {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            at.emplace_back(x, y);
            x += big[i].width() + gap;
            rowHeight = std::max(rowHeight, big[i].height());
        }
        width = rowWidth;
        height = y + rowHeight + gap;
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(QColor(160, 160, 170));
        {
            QPainter p(&sheet);
            for (size_t i = 0; i < big.size(); ++i)
                p.drawImage(at[i], big[i]);
        }
        QVERIFY(QFileInfo::exists(saveRender(sheet, QStringLiteral("pictures-8x"))));
    }
};

QTEST_MAIN(TestRender)
#include "test_render.moc"
