// Costs of the program's drawing paths, its start and its memory, measured in one run.
#include "idioms/Hdc.h"
#include "render/PictureScaling.h"
#include "tests/support/World.h"
#include "views/FaceView.h"
#include "views/LayoutView.h"
#include "views/PanelView.h"
#include "views/PictureSet.h"
#include "views/ReadoutView.h"

#include <QApplication>
#include <QBackingStore>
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

// The same for `timed` alone, with `before` and `after` run untimed around each call: a tick
// without the paint it asks for, or that paint without the tick.
double measureAlone(const std::function<void()>& before, const std::function<void()>& timed,
                    const std::function<void()>& after, int reps, int rounds = 15) {
    const auto once = [&] {
        before();
        QElapsedTimer clock;
        clock.start();
        timed();
        const qint64 ns = clock.nsecsElapsed();
        after();
        return ns;
    };
    for (int i = 0; i < reps; ++i)
        (void)once();
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        qint64 ns = 0;
        for (int i = 0; i < reps; ++i)
            ns += once();
        t.push_back(ns / 1000.0 / reps);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void nothing() {}

// Only the paints the views asked for, not the other events a move posts.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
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

// Watches the paint events of the client area, of its views and of its controls. The views'
// regions are gathered in the client area's coordinates until taken.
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
    int controlRepaints = 0;
    // Pixels of the layout painted since the last call (the region's rectangles do not overlap).
    long takeArea() {
        long area = 0;
        for (const QRect& r : painted_)
            area += long(r.width()) * r.height();
        painted_ = {};
        return area;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != win_.client() && !qobject_cast<LayoutView*>(w)) {
            ++controlRepaints;
            return false;
        }
        const QRegion r = static_cast<QPaintEvent*>(e)->region();
        painted_ += w == win_.client() ? r : r.translated(w->pos());
        return false;
    }

private:
    QList<QWidget*> targets() const {
        QList<QWidget*> all = win_.client()->findChildren<QWidget*>();
        all << win_.client();
        return all;
    }
    KurunWindow& win_;
    QRegion painted_;
};

// The window's backing store in bytes, where it is an image (the raster platforms'), else 0.
qsizetype backingStoreBytes(QWidget& w) {
    QBackingStore* store = w.backingStore();
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image)
        return 0;
    return static_cast<QImage*>(store->paintDevice())->sizeInBytes();
}

// The device pictures that the window's PictureSet holds after a whole paint. That set is the
// window's own, so a set of the same loader draws the same picture through views of its own,
// at the same scale; `differ` gets the pixels in which that picture and the window's differ.
qsizetype devicePicturesOf(World& w, int& differ) {
    PictureSet set(*w.pictures);
    ClientArea area;
    area.resize(w.win->client()->size());
    area.setFixedScale(w.win->client()->fixedScale());
    const State& s = w.win->state();
    FaceView face(s, set, &area);
    ReadoutView readout(s, set, &area);
    PanelView panel(s, w.win->session().phrases(), set, &area);
    const double dpr = area.devicePixelRatioF();
    QImage image(area.deviceSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(kGround);
    {
        QPainter p(&image);
        Hdc hdc(p, area.scale(), dpr);
        paintFrames(hdc, set, QRect(QPoint(0, 0), ClientArea::kLayout));
        for (LayoutView* v : {static_cast<LayoutView*>(&face), static_cast<LayoutView*>(&readout),
                              static_cast<LayoutView*>(&panel)}) {
            Hdc own(p, area.scale(), dpr);
            v->paintLayout(own, v->layoutRect());
        }
    }
    differ = differingPixels(image, w.win->picture());
    return set.deviceBytes();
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

// Live clock, each tick with the paint of the region it dirtied: one within a minute, that
// paint alone, and one that turns the minute.
struct LiveTicks {
    double tick, tickPaint, minuteTick;
};
LiveTicks liveTicks(World& w, int reps) {
    w.win->cmove->click();
    QApplication::processEvents();
    const auto secondTick = [&] {
        nextSecond(*w.clock);
        w.tick();
    };
    LiveTicks t{};
    t.tick = measure(
        [&] {
            secondTick();
            QApplication::processEvents();
        },
        reps);
    t.tickPaint = measureAlone(
        secondTick, paintPending, [] { QApplication::processEvents(); }, reps);
    t.minuteTick = measure(
        [&] {
            w.clock->advance(60);
            w.tick();
            QApplication::processEvents();
        },
        reps);
    w.win->cmove->click();
    QApplication::processEvents();
    return t;
}

// The whole paint (picture(), and on the shown window), a live tick and a minute-turn tick with
// the layout at scale 1, 2 and 3, and filling a 3840 x 2160 window; each tick with its repaint,
// also as a share of the whole paint on the window at its scale.
void scaleTable() {
    struct Case {
        const char* name;
        std::optional<double> scale;
        QSize window;
    };
    std::printf("\n%-22s %12s %12s %12s %8s %12s %12s %8s\n", "layout scale", "picture()",
                "whole Paint", "tick", "÷ Paint", "its paint", "minute tick", "÷ Paint");
    for (const Case& c : {Case{"1", 1.0, {700, 480}}, Case{"2", 2.0, {1400, 900}},
                          Case{"3", 3.0, {2000, 1300}}, Case{"3840 x 2160", {}, {3840, 2160}}}) {
        World w(10, 8, 30, [&c](World& x) { x.scale = c.scale; });
        w.win->resize(c.window);
        w.win->show();
        (void)QTest::qWaitForWindowExposed(w.win.get());
        QApplication::processEvents();
        KurunWindow& win = *w.win;
        const double picture = measure([&] { (void)win.picture(); }, 20);
        const double paint = measure(
            [&] {
                win.repaintAll();
                QApplication::processEvents();
            },
            20);
        const LiveTicks t = liveTicks(w, 100);
        char name[64];
        std::snprintf(name, sizeof name, "%s (s = %.2f)", c.name, win.client()->scale());
        std::printf("%-22s %9.1f us %9.1f us %9.1f us %8.3f %9.1f us %9.1f us %8.3f\n", name,
                    picture, paint, t.tick, t.tick / paint, t.tickPaint, t.minuteTick,
                    t.minuteTick / paint);
    }
}

// The window's picture with no test and during a test with marks of every kind, at layout
// scales 1, 2, 3 and 5.5 and filling 3840 x 2160, written into `dir`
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
            if (testing) {
                TestRun& q = w.win->stateForTests().quiz;
                q.test = true;
                q.qno = 4;
                q.qon = true;
                q.ques = {2, 1, 2, 1, 0, 0, 0, 0, 0, 0};
                q.qmax = 40;
                q.qtime = 13;
                w.win->followState();
            }
            w.win->picture().save(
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
            std::printf("scale %.2f: %d of %lld pixels differ; kept %lld KiB\n", k, differ,
                        static_cast<long long>(drawn.width()) * drawn.height(),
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
        // The face drawn at a 3840 x 2160 window's scale, as the PictureSet makes it, for
        // callgrind.
        PictureLoader loader;
        const QImage atOne = *loader.picture(QStringLiteral("BAN"));
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < QByteArray(argv[2]).toInt(); ++i)
            (void)loader.devicePicture(QStringLiteral("BAN"), atOne, QRect(20, 20, 361, 361),
                                       3840.0 / 700);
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

    // A whole paint of the views: into an image (picture()), and on the shown window, where
    // every view is dirtied and Qt's paint events draw them into the backing store.
    const double picture = measure([&] { (void)win.picture(); }, 50);
    const double paint = measure(
        [&] {
            win.repaintAll();
            QApplication::processEvents();
        },
        50);

    // The hands moved one minute each call, followed and painted where they were and are.
    const double handsMoved = measure(
        [&] {
            win.stateForTests().hands.fun = static_cast<int16_t>((win.state().hands.fun + 1) % 60);
            win.followState();
            QApplication::processEvents();
        },
        200);

    // Live clock: a tick within a minute alone (the move and what the views ask to repaint),
    // with its repaint, and the paint of its dirty region alone; and one that turns the minute.
    win.cmove->click();
    QApplication::processEvents();
    const auto secondTick = [&] {
        nextSecond(*w.clock);
        w.tick();
    };
    const auto processAll = [] { QApplication::processEvents(); };
    const double tick = measureAlone(nothing, secondTick, processAll, 200);
    constexpr int kTickReps = 200, kTickRounds = 15;
    const long waitsBefore = waitsOfThisThread();
    const double tickShown = measure(
        [&] {
            secondTick();
            QApplication::processEvents();
        },
        kTickReps, kTickRounds);
    const long tickWaits = waitsOfThisThread() - waitsBefore;
    const double tickPaint = measureAlone(secondTick, paintPending, processAll, 200);
    long largestTickArea = 0;
    int controlRepaints = 0;
    {
        PaintSpy spy(win);
        for (int i = 0; i < 120; ++i) {
            secondTick();
            QApplication::processEvents();
            largestTickArea = std::max(largestTickArea, spy.takeArea());
        }
        controlRepaints = spy.controlRepaints;
    }
    const double minuteTick = measure(
        [&] {
            w.clock->advance(60);
            w.tick();
            QApplication::processEvents();
        },
        200);
    win.cmove->click();
    QApplication::processEvents();
    const QSize client = win.client()->size();

    // A window of 3840 x 2160 whose layout follows it, as the program's does: a resize to it,
    // steps of dragging its edge, its memory, and a live tick there.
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
    // Dragging the window's edge near 4K: each step a scale not seen before, its pictures made
    // anew; then the screen against a whole paint of the same state.
    QElapsedTimer dragClock;
    dragClock.start();
    constexpr int kDragSteps = 8;
    for (int i = 1; i <= kDragSteps; ++i)
        resizeTo(QSize(3840 - 24 * i, 2160 - 24 * i));
    const double dragStep = dragClock.nsecsElapsed() / 1e6 / kDragSteps;
    const int draggedDiffers = differingPixels(big.screen(), big.freshPaint());
    resizeTo(QSize(3840, 2160));
    const QSize bigClient = big.win->client()->size();
    const QSize bigStoreSize = big.win->backingStore() ? big.win->backingStore()->size() : QSize();
    const qsizetype bigStore = backingStoreBytes(*big.win);
    int devicePicturesDiffer = -1;
    const qsizetype bigPictures = devicePicturesOf(big, devicePicturesDiffer);
    big.win->cmove->click();
    QApplication::processEvents();
    const auto bigSecondTick = [&] {
        nextSecond(*big.clock);
        big.tick();
    };
    const double bigTick = measure(
        [&] {
            bigSecondTick();
            QApplication::processEvents();
        },
        100);
    const double bigTickPaint = measureAlone(bigSecondTick, paintPending, processAll, 100);
    big.win->cmove->click();
    QApplication::processEvents();

    // One inverted 170-pixel line as the second hand is drawn (through Hdc), and drawn plainly
    // by Qt; each with the waits of this thread meanwhile.
    double handLine = 0, plainLine = 0;
    long handWaits = 0, plainWaits = 0;
    {
        QImage img(645, 390, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        const QPoint tip(190 + int(170 * std::sin(0.3)), 190 - int(170 * std::cos(0.3)));
        {
            Hdc hdc(p);
            const Selected<Pen> pen(hdc, Pen{QColor(kSecondHand.colour), kSecondHand.width});
            const Selected<Rop2> invert(hdc, Rop2::Not);
            long before = waitsOfThisThread();
            handLine = measure(
                [&] {
                    hdc.moveTo(190, 190);
                    hdc.lineTo(tip.x(), tip.y());
                },
                200);
            handWaits = waitsOfThisThread() - before;
        }
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
    // The face for a window of 3840 x 2160: drawn at its scale, and instead its finest set
    // decoded and reduced to the screen.
    double decodeFinest = 0, reduceFinest = 0, drawnFace = 0;
    std::size_t keptFace = 0;
    {
        PictureLoader loader;
        std::optional<QImage> finest;
        decodeFinest = measure([&] { finest = loader.pictureAt(QStringLiteral("BAN"), 6); }, 2, 5);
        const QRect r(QPoint(20, 20), QSize(361, 361));
        const double k = big.win->client()->scale() * big.win->client()->devicePixelRatioF();
        reduceFinest = measure([&] { (void)pictureForDevice(*finest, 6, r, k); }, 2, 5);
        const QImage atOne = *loader.picture(QStringLiteral("BAN"));
        drawnFace =
            measure([&] { (void)loader.devicePicture(QStringLiteral("BAN"), atOne, r, k); }, 2, 5);
        keptFace =
            std::size_t(loader.devicePicture(QStringLiteral("BAN"), atOne, r, k).sizeInBytes());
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
    row("whole Paint on the window (repaintAll, events)", paint, paint);
    row("whole paint into an image (picture())", picture, paint);
    row("live-clock tick alone (move, follow)", tick, paint);
    row("live-clock tick with the repaint it triggers", tickShown, paint);
    row("  the paint of its dirty region alone", tickPaint, paint);
    row("minute-change tick with its repaint", minuteTick, paint);
    row("hands moved a minute, followed and repainted", handsMoved, paint);
    std::printf("%-46s %6ld px of %d (%.4f)\n", "largest area a tick repaints", largestTickArea,
                client.width() * client.height(),
                double(largestTickArea) / (client.width() * client.height()));
    std::printf("%-46s %10d\n", "controls repainted in 120 ticks", controlRepaints);
    std::printf("%-46s %10ld (in %d ticks with their repaints)\n", "waits for the thread pool",
                tickWaits, kTickReps * (kTickRounds + 1));
    if (bigStore > 0)
        std::printf("%-46s %10.1f MiB (%dx%d) for a %dx%d client area\n",
                    "backing store at 3840x2160", bigStore / 1048576.0, bigStoreSize.width(),
                    bigStoreSize.height(), bigClient.width(), bigClient.height());
    else
        std::printf("%-46s %10s (%dx%d; not an image on this platform, its bytes unknown)\n",
                    "backing store at 3840x2160", "-", bigStoreSize.width(), bigStoreSize.height());
    std::printf("%-46s %10.1f MiB (a set of the window's loader drawing its picture; "
                "%d pixels differ from it)\n",
                "  device pictures at that size", bigPictures / 1048576.0, devicePicturesDiffer);
    std::printf("%-46s %10.1f ms\n", "resize 1024x768 -> 3840x2160, each way", resizeBig / 2000);
    std::printf("%-46s %10.1f ms (%d pixels on screen differ from picture())\n",
                "a step of dragging the edge near 3840x2160", dragStep, draggedDiffers);
    std::printf("%-46s %10.1f us (its paint alone %.1f us)\n", "tick with its repaint at 3840x2160",
                bigTick, bigTickPaint);
    std::printf("%-46s %10.2f us (%ld waits)\n", "inverted 170-px line, as the second hand",
                handLine, handWaits);
    std::printf("%-46s %10.2f us (%ld waits)\n", "inverted 170-px line, plain Qt", plainLine,
                plainWaits);
    std::printf("%-46s %10.1f us\n", "the face picture decoded", decode);
    std::printf("%-46s %10.2f us (%.5f)\n", "the face picture from memory", fetch, fetch / decode);
    std::printf("%-46s %10.1f ms (kept: %zu KiB)\n", "the face drawn at 3840x2160's scale",
                drawnFace / 1000, keptFace / 1024);
    std::printf("%-46s %10.1f ms\n", "  instead: its finest set decoded (@6x)",
                decodeFinest / 1000);
    std::printf("%-46s %10.1f ms\n", "  and reduced to that scale", reduceFinest / 1000);
    std::printf("%-46s %10.1f ms\n", "launch to first frame", startMs);
    std::printf("%-46s %10ld KiB\n", "peak memory, program at first frame", childPeak);
    std::printf("%-46s %10ld KiB\n", "peak memory, this benchmark", peakKiB());
    scaleTable();
    return 0;
}
