// Costs of the program's drawing paths, its start and its memory, measured in one run.
#include "platform/Lines.h"
#include "platform/PictureScaling.h"
#include "platform/RunPicture.h"
#include "tests/support/World.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <utility>
#include <valgrind/callgrind.h>
#include <vector>

namespace {

// Median time of one call in microseconds, over `rounds` rounds of `reps` calls.
double measure(const std::function<void()>& f, int reps, int rounds = 15) {
    for (int i = 0; i < reps; ++i)
        f(); // warm the caches
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < reps; ++i)
            f();
        t.push_back(clock.nsecsElapsed() / 1000.0 / reps);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Voluntary context switches of the calling thread: in a drawing path it waits only when
// Qt's raster engine hands a fill to its thread pool.
long waitsOfThisThread() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Watches the paint events of the window's client area and of its controls.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(KurunWindow& w) : win_(w) {
        for (QWidget* c : targets())
            c->installEventFilter(this);
    }
    ~PaintSpy() override {
        for (QWidget* c : targets())
            c->removeEventFilter(this);
    }
    long largestClientArea = 0; // pixels of the largest repaint of the client area
    int controlRepaints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        if (o != win_.client()) {
            ++controlRepaints;
            return false;
        }
        long area = 0;
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
            area += long(r.width()) * r.height();
        largestClientArea = std::max(largestClientArea, area);
        return false;
    }

private:
    QList<QWidget*> targets() const {
        QList<QWidget*> all = win_.client()->findChildren<QWidget*>();
        all << win_.client();
        return all;
    }
    KurunWindow& win_;
};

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

// The drawing loop of the profile mode.
// The next second within the same minute (from :59 back to :00), so that a tick only moves
// the second hand; the minute's tick is measured on its own.
void nextSecond(FakeClock& clock) {
    clock.advance(1);
    if (clock.t.second == 0) clock.advance(-60);
}

enum class Step { Paint, Tick, MinuteTick };

[[gnu::noinline]] void profiledLoop(World& w, Step step, int n) {
    for (int i = 0; i < n; ++i) {
        if (step == Step::Tick) {
            nextSecond(*w.clock);
            w.tick();
        } else if (step == Step::MinuteTick) {
            w.clock->advance(60);
            w.tick();
        } else {
            w.win->repaintAll();
        }
        QApplication::processEvents();
    }
}

// Profile mode (under callgrind): `n` live ticks, minute-change ticks or whole Paints, each
// with its repaint; with a window size (`3840x2160`) the layout follows a window of that size.
// `--first-ticks` counts the clock's first `n` seconds from its start in a fresh process
// (the box ticked included), as a child who ticks じどう sees them; the others come after
// every second's hand has been seen once.
int profile(const QByteArray& what, int n, const QByteArray& size) {
    const QList<QByteArray> wh = size.split('x');
    const bool sized = wh.size() == 2;
    World w(10, 8, 30, [sized](World& x) {
        if (sized) x.scale = std::nullopt;
    });
    w.show();
    if (sized) w.win->resize(wh[0].toInt(), wh[1].toInt());
    QApplication::processEvents();
    const Step step = what == "--paints"         ? Step::Paint
                      : what == "--minute-ticks" ? Step::MinuteTick
                                                 : Step::Tick;
    if (what == "--first-ticks") {
        CALLGRIND_TOGGLE_COLLECT;
        w.win->cmove->click();
        QApplication::processEvents();
        profiledLoop(w, step, n);
        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }
    if (step != Step::Paint) w.win->cmove->click();
    QApplication::processEvents();
    profiledLoop(w, step, 120); // warm: every second's hand seen once
    CALLGRIND_TOGGLE_COLLECT;
    profiledLoop(w, step, n);
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}

// Live clock: one tick within a minute, and one that turns the minute.
std::pair<double, double> liveTicks(World& w, int reps) {
    w.win->cmove->click();
    const double tick = measure(
        [&] {
            nextSecond(*w.clock);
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

// The window's canvas after three whole Paints, with no test and during a test with marks of
// every kind, at layout scales 1, 2, 3 and 5.5 and filling 3840 x 2160, written into `dir`
// (window-<scale>-<state>.png) to compare the pictures of two builds.
void panelRenders(const QString& dir) {
    struct Case {
        const char* name;
        std::optional<double> scale;
        QSize window;
    };
    for (const Case& c :
         {Case{"1", 1.0, {700, 480}}, Case{"2", 2.0, {1400, 900}}, Case{"3", 3.0, {2000, 1300}},
          Case{"5.5", 5.5, {3600, 2200}}, Case{"3840x2160", {}, {3840, 2160}}}) {
        for (bool testing : {false, true}) {
            World w(10, 8, 30, [&c](World& x) { x.scale = c.scale; });
            w.win->resize(c.window);
            w.win->show();
            (void)QTest::qWaitForWindowExposed(w.win.get());
            QApplication::processEvents();
            // The exact picture, not a draft of a size passed on the way.
            for (int i = 0; i < 100 && w.win->canvas().draft(); ++i)
                QTest::qWait(20);
            if (testing) {
                TestRun& q = w.win->stateForTests().quiz;
                q.test = 1;
                q.qno = 4;
                q.qon = 1;
                q.ques = {2, 1, 2, 1, 0, 0, 0, 0, 0, 0};
                q.qmax = 40;
                q.qtime = 13;
            }
            for (int i = 0; i < 3; ++i)
                w.win->repaintAll();
            w.win->canvas().image().save(
                QStringLiteral("%1/window-%2-%3.png")
                    .arg(dir, QLatin1String(c.name),
                         testing ? QLatin1String("test") : QLatin1String("free")));
        }
    }
}

void row(const char* what, double us, double paint) {
    std::printf("%-46s %10.1f us %9.4f\n", what, us, us / paint);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--first-frame") return firstFrame();
    if (argc > 2 && QByteArray(argv[1]) == "--reduce") {
        // The face's finest set reduced to a 3840 x 2160 window's scale, for callgrind.
        const std::optional<QImage> finest = PictureLoader().pictureAt(QStringLiteral("BAN"), 6);
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < QByteArray(argv[2]).toInt(); ++i)
            (void)pictureForDevice(*finest, 6, QRect(20, 20, 361, 361), 3840.0 / 700);
        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--renders") {
        // The face at scales 2, 3, 5.5 and a 3840 x 2160 window's as drawn now and as reduced
        // from the finest set, whole and a corner enlarged 4 times, into the folder given.
        PictureLoader loader;
        const QImage atOne = *loader.picture(QStringLiteral("BAN"));
        const QRect r(10, 10, 361, 361);
        for (double k : {2.0, 3.0, 5.5, 3840.0 / 700}) {
            const int res = pictureResolution(k);
            const QImage reduced =
                pictureForDevice(*loader.pictureAt(QStringLiteral("BAN"), res), res, r, k);
            const QImage drawn = loader.devicePicture(QStringLiteral("BAN"), atOne, r, k);
            int differ = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    differ += drawn.pixel(x, y) != reduced.pixel(x, y);
            std::printf("scale %.2f: %d of %lld pixels differ; kept as runs %zu KiB (RGB32 %lld)\n",
                        k, differ, static_cast<long long>(drawn.width()) * drawn.height(),
                        RunPicture(drawn).bytes() / 1024,
                        static_cast<long long>(drawn.sizeInBytes()) / 1024);
            const QRect corner(int(150 * k), 0, int(80 * k), int(50 * k));
            for (const auto& [name, img] :
                 {std::pair{"drawn", drawn}, std::pair{"reduced", reduced}}) {
                const QString base = QStringLiteral("%1/face-%2-%3").arg(argv[2], name).arg(k);
                img.save(base + QStringLiteral(".png"));
                img.copy(corner)
                    .scaled(corner.size() * 4)
                    .save(base + QStringLiteral("-12-x4.png"));
            }
        }
        return 0;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--face") {
        // The face drawn at a 3840 x 2160 window's scale and kept as the window keeps it (as
        // runs), for callgrind.
        PictureLoader loader;
        const QImage atOne = *loader.picture(QStringLiteral("BAN"));
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < QByteArray(argv[2]).toInt(); ++i)
            (void)RunPicture(loader.devicePicture(QStringLiteral("BAN"), atOne,
                                                  QRect(20, 20, 361, 361), 3840.0 / 700));
        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--drag") {
        // Steps of dragging the window's edge near 3840 x 2160, for callgrind.
        World big(10, 8, 30, [](World& x) { x.scale = std::nullopt; });
        big.show();
        big.win->resize(3840, 2160);
        QApplication::processEvents();
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 1; i <= QByteArray(argv[2]).toInt(); ++i) {
            big.win->resize(3840 - 24 * i, 2160 - 24 * i);
            QApplication::processEvents();
        }
        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }
    if (argc > 3 && QByteArray(argv[1]) == "--compare") {
        // How many pixels of two pictures differ, and where.
        const QImage a = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(argv[3]).convertToFormat(QImage::Format_RGB32);
        if (a.size() != b.size()) {
            std::printf("sizes differ\n");
            return 1;
        }
        long differ = 0;
        QRect where;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
        std::printf("%ld pixels differ, within %d,%d %dx%d\n", differ, where.x(), where.y(),
                    where.width(), where.height());
        return differ == 0 ? 0 : 1;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--panel-renders") {
        panelRenders(argv[2]);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "--scales") {
        scaleTable();
        return 0;
    }
    if (argc > 2) return profile(argv[1], QByteArray(argv[2]).toInt(), argc > 3 ? argv[3] : "");

    World w(10, 8, 30);
    w.show();
    KurunWindow& win = *w.win;
    QApplication::processEvents();

    // A whole Paint into the canvas, and the same with the repaint of the window it triggers.
    const double paint = measure([&] { win.repaintAll(); }, 50);
    const double paintShown = measure(
        [&] {
            win.repaintAll();
            QApplication::processEvents();
        },
        50);

    // setHARI with the hands moving one minute each call.
    const double sethari = measure(
        [&] {
            Hdc dc(win.canvas());
            win.stateForTests().hands.fun = static_cast<int16_t>((win.state().hands.fun + 1) % 60);
            win.setHARI(dc);
        },
        200);

    // Live clock: a tick within a minute, alone and with the repaint it triggers, and one
    // that turns the minute.
    win.cmove->click();
    QApplication::processEvents();
    const auto secondTick = [&] {
        nextSecond(*w.clock);
        w.tick();
    };
    const long waitsBefore = waitsOfThisThread();
    const double tick = measure(secondTick, 200);
    const long tickWaits = waitsOfThisThread() - waitsBefore;
    const double tickShown = measure(
        [&] {
            secondTick();
            QApplication::processEvents();
        },
        200);
    long largestTickArea = 0;
    int controlRepaints = 0;
    {
        PaintSpy spy(win);
        for (int i = 0; i < 120; ++i) {
            secondTick();
            QApplication::processEvents();
        }
        largestTickArea = spy.largestClientArea;
        controlRepaints = spy.controlRepaints;
    }
    const double minuteTick = measure(
        [&] {
            w.clock->advance(60);
            w.tick();
        },
        200);
    win.cmove->click();
    const QSize client = win.client()->size();

    // A window of 3840 x 2160 whose layout follows it, as the program's does: the canvas's
    // memory, a resize to it, and a live tick there.
    World big(10, 8, 30, [](World& x) { x.scale = std::nullopt; });
    big.show();
    const auto resizeTo = [&](QSize s) {
        big.win->resize(s);
        QApplication::processEvents();
    };
    const double resizeBig = measure(
        [&] {
            resizeTo(QSize(1024, 768));
            resizeTo(QSize(3840, 2160));
        },
        3, 7);
    // Dragging the window's edge near 4K: each step a scale not seen before, drawn as a draft
    // from the pictures of the scale before; once the size rests, the exact picture.
    QElapsedTimer dragClock;
    dragClock.start();
    constexpr int kDragSteps = 8;
    for (int i = 1; i <= kDragSteps; ++i)
        resizeTo(QSize(3840 - 24 * i, 2160 - 24 * i));
    const double dragStep = dragClock.nsecsElapsed() / 1e6 / kDragSteps;
    const bool draftWhileDragged = big.win->canvas().draft();
    QTest::qWait(2 * ClientArea::kSettleMs);
    const bool exactOnceSettled = !big.win->canvas().draft();
    const int settledDiffers = differingPixels(big.canvas(), big.freshPaint());
    // What settling costs: the exact canvas at a scale not seen before.
    for (int i = kDragSteps + 1; i <= kDragSteps + 2; ++i)
        resizeTo(QSize(3840 - 24 * i, 2160 - 24 * i));
    const bool draftBeforeSettling = big.win->canvas().draft();
    QElapsedTimer settleClock;
    settleClock.start();
    big.win->client()->renewCanvas();
    QApplication::processEvents();
    const double settleMs = settleClock.nsecsElapsed() / 1e6;
    resizeTo(QSize(3840, 2160));
    const QSize bigClient = big.win->client()->size();
    const qsizetype bigCanvas = big.win->canvas().image().sizeInBytes();
    big.win->cmove->click();
    QApplication::processEvents();
    const double bigTick = measure(
        [&] {
            nextSecond(*big.clock);
            big.tick();
            QApplication::processEvents();
        },
        100);
    big.win->cmove->click();
    // Back to 4K after resting at 1920 x 1080: once a size has rested, the face of 4K's scale
    // (14 MiB) is no longer kept, and going back draws it anew.
    resizeTo(QSize(1920, 1080));
    QTest::qWait(1000 + 2 * ClientArea::kSettleMs);
    const std::size_t keptAtRest = big.win->canvas().keptScales();
    QElapsedTimer backClock;
    backClock.start();
    resizeTo(QSize(3840, 2160));
    const double backToBig = backClock.nsecsElapsed() / 1e6;

    // One inverted 170-pixel line as the hands are drawn, and drawn plainly by Qt.
    double bandedLine = 0, plainLine = 0;
    long plainWaits = 0;
    {
        QImage img(645, 390, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPoint tip(190 + int(170 * std::sin(0.3)), 190 - int(170 * std::cos(0.3)));
        bandedLine = measure([&] { drawLineInBands(p, QPoint(190, 190), tip); }, 200);
        const long before = waitsOfThisThread();
        plainLine = measure([&] { p.drawLine(QPoint(190, 190), tip); }, 200);
        plainWaits = waitsOfThisThread() - before;
    }

    // A picture decoded, and fetched again from memory.
    double decode = 0, fetch = 0;
    {
        QImage decoded;
        decode = measure(
            [&] {
                decoded = QImage(QStringLiteral(":/res/pictures/BAN.png"))
                              .convertToFormat(QImage::Format_RGB32);
            },
            10, 5);
        PictureLoader loader;
        fetch = measure([&] { (void)loader.picture(QStringLiteral("BAN")); }, 1000);
    }
    // The face for a window of 3840 x 2160: its finest set decoded, and reduced to the screen.
    double decodeFinest = 0, reduceFinest = 0, drawnFace = 0;
    std::size_t keptFace = 0, plainFace = 0;
    {
        PictureLoader loader;
        std::optional<QImage> finest;
        decodeFinest = measure([&] { finest = loader.pictureAt(QStringLiteral("BAN"), 6); }, 2, 5);
        const QRect r(QPoint(20, 20), QSize(361, 361));
        const double k = big.win->canvas().deviceScale();
        reduceFinest = measure([&] { (void)pictureForDevice(*finest, 6, r, k); }, 2, 5);
        const QImage atOne = *loader.picture(QStringLiteral("BAN"));
        drawnFace =
            measure([&] { (void)loader.devicePicture(QStringLiteral("BAN"), atOne, r, k); }, 2, 5);
        const QImage face = loader.devicePicture(QStringLiteral("BAN"), atOne, r, k);
        keptFace = RunPicture(face).bytes();
        plainFace = std::size_t(face.sizeInBytes());
    }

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
            if (out.startsWith("frame "))
                childPeak = std::max(childPeak, out.mid(6).trimmed().toLong());
        }
        std::sort(runs.begin(), runs.end());
        startMs = runs[runs.size() / 2];
    }

    std::printf("%-46s %13s %9s\n", "what", "cost", "÷ Paint");
    row("whole Paint", paint, paint);
    row("whole Paint with the repaint it triggers", paintShown, paint);
    row("live-clock tick (second hand)", tick, paint);
    row("live-clock tick with the repaint it triggers", tickShown, paint);
    row("minute-change tick", minuteTick, paint);
    row("setHARI", sethari, paint);
    std::printf("%-46s %9.4f\n", "tick with repaint ÷ Paint with repaint", tickShown / paintShown);
    std::printf("%-46s %6ld px of %d (%.4f)\n", "largest area a tick sends to the screen",
                largestTickArea, client.width() * client.height(),
                double(largestTickArea) / (client.width() * client.height()));
    std::printf("%-46s %10d\n", "controls repainted in 120 ticks", controlRepaints);
    std::printf("%-46s %10ld\n", "waits for the thread pool in 3000 ticks", tickWaits);
    std::printf("%-46s %10.1f MiB for a %dx%d client area (%.3f of its size)\n",
                "canvas at 3840x2160", bigCanvas / 1048576.0, bigClient.width(), bigClient.height(),
                double(bigCanvas) / (4.0 * bigClient.width() * bigClient.height()));
    std::printf("%-46s %10.1f ms\n", "resize 1024x768 -> 3840x2160, each way", resizeBig / 2000);
    std::printf("%-46s %10.1f ms (%s)\n", "a step of dragging the edge near 3840x2160", dragStep,
                draftWhileDragged ? "a draft" : "exact");
    std::printf("%-46s %10.1f ms (%s; %d pixels differ from a whole repaint)\n",
                "  the exact picture once the drag rests", settleMs,
                exactOnceSettled && draftBeforeSettling ? "made" : "not made", settledDiffers);
    std::printf("%-46s %10.1f us\n", "tick with its repaint at 3840x2160", bigTick);
    std::printf("%-46s %10.1f ms (scales with pictures kept at rest: %zu)\n",
                "back to 3840x2160 after a rest at 1920x1080", backToBig, keptAtRest);
    std::printf("%-46s %10.2f us\n", "inverted 170-px line, banded", bandedLine);
    std::printf("%-46s %10.2f us (%ld waits)\n", "inverted 170-px line, plain Qt", plainLine,
                plainWaits);
    std::printf("%-46s %10.1f us\n", "the face picture decoded", decode);
    std::printf("%-46s %10.2f us (%.5f)\n", "the face picture from memory", fetch, fetch / decode);
    std::printf("%-46s %10.1f ms\n", "the face drawn at 3840x2160's scale", drawnFace / 1000);
    std::printf("%-46s %10zu KiB (RGB32: %zu KiB)\n", "  kept as runs", keptFace / 1024,
                plainFace / 1024);
    std::printf("%-46s %10.1f ms\n", "  instead: its finest set decoded (@6x)",
                decodeFinest / 1000);
    std::printf("%-46s %10.1f ms\n", "  and reduced to that scale", reduceFinest / 1000);
    std::printf("%-46s %10.1f ms\n", "launch to first frame", startMs);
    std::printf("%-46s %10ld KiB\n", "peak memory, program at first frame", childPeak);
    std::printf("%-46s %10ld KiB\n", "peak memory, this benchmark", peakKiB());
    scaleTable();
    return 0;
}
