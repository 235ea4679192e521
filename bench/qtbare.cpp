// The plainest Qt Widgets window with content, to compare the program's start, memory and
// idle cost with: it fills itself and writes one word in the program's font. With --tick it
// also turns a hand once a second, repainting only the hand's box: the least any Qt Widgets
// window pays for a clock's tick. With --drag N (offscreen) it prints what a step of dragging
// the edge of a window of about 3840 x 2160 costs it, as kurun_bench measures the program's.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>

namespace {
class Bare : public QWidget {
public:
    void tick() {
        update(handBox());
        ++second_;
        update(handBox());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 127, 0));
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(48);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("とけい"));
        if (second_ >= 0) {
            p.setPen(QPen(Qt::black, 3));
            p.drawLine(centre(), tip());
        }
    }

private:
    QPoint centre() const { return rect().center(); }
    QPoint tip() const {
        const double a = second_ * M_PI / 30;
        return centre() +
               QPoint(int(std::lround(150 * std::sin(a))), int(std::lround(-150 * std::cos(a))));
    }
    QRect handBox() const { return QRect(centre(), tip()).normalized().adjusted(-3, -3, 3, 3); }
    int second_ = -1;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qtbare"));
    Bare w;
    const qsizetype drag = app.arguments().indexOf(QStringLiteral("--drag"));
    if (drag > 0) {
        const int steps = std::max(1, app.arguments().value(drag + 1).toInt());
        w.resize(3840, 2160);
        w.show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= steps; ++i) {
            w.resize(3840 - 24 * i, 2160 - 24 * i);
            QApplication::processEvents();
        }
        std::printf("a step of dragging the edge near 3840x2160: %.1f ms\n",
                    clock.nsecsElapsed() / 1e6 / steps);
        return 0;
    }
    w.resize(645, 390);
    w.showMaximized();
    QTimer timer;
    if (app.arguments().contains(QStringLiteral("--tick"))) {
        QObject::connect(&timer, &QTimer::timeout, &w, &Bare::tick);
        timer.start(1000);
    }
    return QApplication::exec();
}
