// The program as it starts, with the live clock switched on once its window is shown, for
// measuring the live clock's cost from outside.
#include "app/Kurun.h"
#include "app/KurunWindow.h"
#include "idioms/Hdc.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurun"));
    QApplication::setFont(defaultFont());
    QTimer::singleShot(500, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<KurunWindow*>(w)) k->cmove->click();
    });
    return WinMain();
}
