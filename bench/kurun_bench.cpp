// Costs of the program's drawing paths, its start and its memory, measured in one run.
#include "tests/support/World.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <sys/resource.h>
#include <vector>

namespace {

// Median time of one call in microseconds, over `rounds` rounds of `reps` calls.
double measure(const std::function<void()>& f, int reps, int rounds = 15) {
    for (int i = 0; i < reps; ++i) f(); // warm the caches
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < reps; ++i) f();
        t.push_back(clock.nsecsElapsed() / 1000.0 / reps);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Child mode: start the window as the program does and report when the first frame is drawn.
int firstFrame() {
    World w(10, 8, 30);
    w.win->showMaximized();
    if (!QTest::qWaitForWindowExposed(w.win.get())) return 1;
    QApplication::processEvents();
    std::printf("frame %ld\n", peakKiB());
    std::fflush(stdout);
    return 0;
}

// Live clock: one tick within a minute, and one that turns the minute.
std::pair<double, double> liveTicks(World& w, int reps) {
    w.win->cmove->click();
    const double tick = measure(
        [&] {
            w.clock->advance(1);
            if (w.clock->t.second == 0) w.clock->advance(1);
            w.tick();
        },
        reps);
    const double minuteTick = measure(
        [&] {
            w.clock->advance(60);
            w.tick();
        },
        reps);
    w.win->cmove->click();
    return {tick, minuteTick};
}

// Full Paint, a live tick and a minute-turn tick with the layout at scale 1, 2 and 3, and
// filling a 3840 x 2160 window; each tick also as a share of the full Paint at its scale.
void scaleTable() {
    struct Case {
        const char* name;
        std::optional<double> scale;
        QSize window;
    };
    std::printf("\n%-22s %12s %12s %8s %12s %8s\n", "layout scale", "full Paint", "tick", "÷ Paint",
                "minute tick", "÷ Paint");
    for (const Case& c : {Case{"1", 1.0, {700, 480}}, Case{"2", 2.0, {1400, 900}},
                          Case{"3", 3.0, {2000, 1300}}, Case{"3840 x 2160", {}, {3840, 2160}}}) {
        World w(10, 8, 30, [&c](World& x) { x.scale = c.scale; });
        w.win->resize(c.window);
        w.win->show();
        (void)QTest::qWaitForWindowExposed(w.win.get());
        QApplication::processEvents();
        KurunWindow& win = *w.win;
        const double paint = measure([&] { win.repaintAll(); }, 20);
        const auto [tick, minuteTick] = liveTicks(w, 100);
        char name[64];
        std::snprintf(name, sizeof name, "%s (s = %.2f)", c.name, win.client()->scale());
        std::printf("%-22s %9.1f us %9.1f us %8.3f %9.1f us %8.3f\n", name, paint, tick,
                    tick / paint, minuteTick, minuteTick / paint);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--first-frame") return firstFrame();

    World w(10, 8, 30);
    w.show();
    KurunWindow& win = *w.win;

    // Full repaint of the canvas.
    const double paint = measure([&] { win.repaintAll(); }, 50);

    // setHARI with the hands moving one minute each call.
    const double sethari = measure(
        [&] {
            Hdc dc(win.canvas());
            win.fun = static_cast<int16_t>((win.fun + 1) % 60);
            win.setHARI(dc);
        },
        200);

    TMessage msg;
    const auto [tick, minuteTick] = liveTicks(w, 200);

    // Start: a separate process from launch to its first complete frame.
    double startMs = 0;
    long childPeak = 0;
    {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            QProcess p;
            QElapsedTimer clock;
            clock.start();
            p.start(QCoreApplication::applicationFilePath(), {"--first-frame"});
            p.waitForFinished(30000);
            runs.push_back(clock.nsecsElapsed() / 1e6);
            const QByteArray out = p.readAllStandardOutput();
            if (out.startsWith("frame ")) childPeak = std::max(childPeak, out.mid(6).trimmed().toLong());
        }
        std::sort(runs.begin(), runs.end());
        startMs = runs[runs.size() / 2];
    }

    std::printf("%-34s %12s %10s\n", "what", "cost", "÷ Paint");
    std::printf("%-34s %10.1f us %10.3f\n", "full Paint", paint, 1.0);
    std::printf("%-34s %10.1f us %10.3f\n", "live-clock tick (second hand)", tick, tick / paint);
    std::printf("%-34s %10.1f us %10.3f\n", "minute-change tick", minuteTick, minuteTick / paint);
    std::printf("%-34s %10.1f us %10.3f\n", "setHARI", sethari, sethari / paint);
    std::printf("%-34s %10.1f ms %10s\n", "launch to first frame", startMs, "-");
    std::printf("%-34s %10ld KiB\n", "peak memory, program at first frame", childPeak);
    std::printf("%-34s %10ld KiB\n", "peak memory, this benchmark", peakKiB());
    scaleTable();
    (void)msg;
    return 0;
}
