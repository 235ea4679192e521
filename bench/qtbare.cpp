// The plainest Qt Widgets window with content, to compare the program's start, memory and
// idle cost with: it fills itself and writes one word in the program's font.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class Bare : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 127, 0));
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(48);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("とけい"));
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qtbare"));
    Bare w;
    w.resize(645, 390);
    w.showMaximized();
    return QApplication::exec();
}
