// The keyboard focus on every button and check box is the window's orange frame, at scale 1 (with
// the application's style as the program installs it) and off it; a click leaves no frame.
#include "widgets/FocusStop.h"
#include "widgets/Scale.h"
#include "tests/support/World.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace {
int orangePixels(QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (focusMarkColour().rgb() & 0xFFFFFF) ? 1 : 0;
    return n;
}
} // namespace

class TestFocusFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFocusFrameStyle(); }

    void everyButtonShowsIt_data() {
        QTest::addColumn<double>("s");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2.7") << 2.7;
    }
    void everyButtonShowsIt() {
        QFETCH(double, s);
        World w(10, 8, 0, [s](World& w) { w.scale = s; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        QSet<QAbstractButton*> seen;
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.win.get(),
                            Qt::Key_Tab);
            auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (!b || seen.contains(b)) continue;
            seen.insert(b);
            QVERIFY2(orangePixels(b) >= 2 * b->height(), qPrintable(b->text()));
        }
        QVERIFY(seen.size() >= 8);
        // A click gives the focus without a frame.
        QAbstractButton* first = *seen.begin();
        w.win->setAttribute(Qt::WA_KeyboardFocusChange, false);
        first->clearFocus();
        first->setFocus(Qt::MouseFocusReason);
        QCOMPARE(orangePixels(first), 0);
    }
};

QTEST_MAIN(TestFocusFrame)
#include "test_focusframe.moc"
