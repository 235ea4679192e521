// The plainest Qt Widgets window with content, to compare the program's start, memory and
// idle cost with: it fills itself and writes one word in the program's font. With --tick it
// also turns a hand once a second, repainting only the hand's box: the least any Qt Widgets
// window pays for a clock's tick.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cmath>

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
    w.resize(645, 390);
    w.showMaximized();
    QTimer timer;
    if (app.arguments().contains(QStringLiteral("--tick"))) {
        QObject::connect(&timer, &QTimer::timeout, &w, &Bare::tick);
        timer.start(1000);
    }
    return QApplication::exec();
}
