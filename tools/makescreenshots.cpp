// Writes the software centre's screenshots (see the metainfo) from the program's own window:
// `makescreenshots FOLDER` makes FOLDER/clock.png and FOLDER/test.png.
#include "tests/quizworld.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <cstdio>

namespace {
// The window fitted to the layout (645 × 390 below the menu), as a maximized window on a small
// classroom screen shows it, without the margin of the tests' fixed window size.
bool save(KurunWindow& w, const QString& path) {
    w.resize(645, 390 + w.menuBar()->height());
    QCoreApplication::processEvents();
    const bool ok = w.grab().toImage().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write",
                 qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makescreenshots FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;
    bool ok = true;
    {
        World w(10, 8);
        w.show();
        ok &= save(*w.win, out.filePath(QStringLiteral("clock.png")));
    }
    {
        QuizWorld w({2}, 2);
        w.show();
        w.pressTest();
        w.tick();
        ok &= save(*w.win, out.filePath(QStringLiteral("test.png")));
    }
    return ok ? 0 : 1;
}
