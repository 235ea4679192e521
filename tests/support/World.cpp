/*
 * Runs a real KurunWindow on a scripted clock, boxes, dialogs and picture loader, so that a test
 * decides what the window is told. World sets the clock, lets the caller change the fakes, and
 * only then gathers them into the Services value the window is built with. Boxes and dialogs log
 * what is asked of them and answer from queues, with a default once those are empty. screen()
 * reads back what reached the window's backing store, in a form that differingPixels() can hold
 * against freshPaint().
 */
#include "tests/support/World.h"

#include "views/LayoutView.h"

#include <QApplication>
#include <QPainter>
#include <QBackingStore>
#include <QWindow>
#include <cmath>
#include <QDir>
#include <QTest>

void FakeClock::advance(int seconds) {
    int total = t.hour * 3600 + t.minute * 60 + t.second + seconds;
    total %= 86400;
    // The remainder of a negative total is negative, so going back over midnight needs a day
    // added: 00:00:05 less 10 seconds gives -5, then 86395, which is 23:59:55.
    if (total < 0) total += 86400;
    set(total / 3600, total / 60 % 60, total % 60);
    // Takes the seconds unwrapped, unlike the time of day, which starts again at midnight.
    calendar += seconds;
}

int ScriptedBoxes::show(QWidget*, const QString& text, const QString& caption, unsigned flags) {
    calls.push_back({text, caption, flags});
    // A copy: a box opened while this one is open (a tick behind it) grows `calls`.
    const BoxCall call = calls.back();
    if (onShow) onShow(call);
    // Looked at after onShow, so the callback can still queue the answer to this very box; a box
    // opened inside it takes from the same queue first.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return (flags & MB_BUTTONMASK) == MB_YESNO ? IDYES : IDOK;
}

int ScriptedDialogs::run(TemplateDialog& dialog) {
    opened << dialog.dialogTemplate().name;
    std::function<void(TemplateDialog&)> script;
    if (!scripts.empty()) {
        // Taken off the queue before it runs, so a dialog opened from inside the script gets the
        // next one.
        script = std::move(scripts.front());
        scripts.pop_front();
    } else if (fallback) {
        script = fallback;
    } else {
        return IDCANCEL;
    }
    // -1 marks a dialog the script has not ended: if it is still there afterwards, the run counts
    // as cancelled.
    dialog.setResult(-1);
    script(dialog);
    return dialog.result() == -1 ? IDCANCEL : dialog.endCode();
}

std::optional<QImage> FakePictures::picture(const QString& name) {
    if (missing.contains(name)) return std::nullopt;
    // Logged before the loader is asked, so a name is listed even if loading then yields nothing.
    loaded << name;
    return PictureLoader::picture(name);
}

std::optional<QCursor> FakePictures::cursor(const QString& name) {
    if (missing.contains(name)) return std::nullopt;
    return PictureLoader::cursor(name);
}

World::World(int h, int m, int s, std::function<void(World&)> before) {
    clock->set(h, m, s);
    // Has to come before services() reads the members: a timersAvailable or scale set here reaches
    // the window.
    if (before) before(*this);
    win = std::make_unique<KurunWindow>(QStringLiteral("ポポラン"), services());
}

World::~World() {
    // The window goes while every member of World is still alive, whatever order they are declared
    // in.
    win.reset();
}

Services World::services() {
    Services s;
    s.clock = clock;
    s.random = random;
    s.boxes = boxes;
    s.dialogs = dialogs;
    s.pictures = pictures;
    s.sound = sound;
    s.help = help;
    s.speech = speech;
    s.preferences = preferences;
    s.namePicker = names;
    s.announcer = announcer;
    s.account = QStringLiteral("pupil");
    s.settingsDir = dir.path();
    s.classSettingsDir = classSettingsDir();
    s.timersAvailable = timersAvailable;
    s.fixedScale = scale;
    return s;
}

void World::show() {
    win->resize(700, 480);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win.get()));
}

QImage World::canvas() {
    return win->picture();
}

QImage World::freshPaint() {
    return win->picture();
}

QImage World::screen() {
    if (!win->isVisible() || !win->windowHandle() || !win->windowHandle()->isExposed())
        return {};
    // Only what the views asked to repaint is painted: a missed update shows here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    ClientArea* c = win->client();
    const double dpr = c->devicePixelRatioF();
    // The window's backing store, in device pixels: what goes to the screen.
    auto* store = dynamic_cast<QImage*>(win->backingStore()->paintDevice());
    // Only a store painted through a QImage can be read back; any other gives an empty image.
    if (!store) return {};
    const QImage whole = store->copy();
    // The layout's picture starts at its origin in the client area (off it at a fitted scale).
    const QPoint origin((c->origin() * dpr).toPoint());
    const QPointF inWindow = QPointF(c->mapTo(win.get(), QPoint(0, 0))) * dpr;
    // At a ratio of 1.25, a client area 21 points down starts at 26.25 device pixels, so the copy
    // starts at row 26, which it shares with what lies above.
    const QPoint at = QPoint(int(std::floor(inWindow.x())), int(std::floor(inWindow.y()))) + origin;
    QImage fresh = freshPaint();
    const double freshDpr = fresh.devicePixelRatio();
    // With a ratio of 1, the painter below counts in device pixels; the real ratio is put back at
    // the end.
    fresh.setDevicePixelRatio(1);
    QImage shown = whole.copy(QRect(at, fresh.size())).convertToFormat(fresh.format());
    shown.setDevicePixelRatio(1);
    QPainter p(&shown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Controls lie over the layout's picture, so their areas are filled from the fresh paint and
    // cannot count as differences. Layout views are left as the screen has them, since they are
    // what is compared.
    for (QWidget* w : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || qobject_cast<LayoutView*>(w)) continue;
        // A control covers its mask where it has one (the focus stop's ring, the accessible
        // areas' single pixel), with a device pixel more on each side for its edges.
        const QRegion covered = (w->mask().isEmpty() ? QRegion(w->rect()) : w->mask())
                                    .translated(w->pos());
        for (const QRect& r : covered) {
            // At a ratio of 1.25 and origin 0, a 20 by 20 control at (10, 10) becomes 25 by 25 at
            // (13, 13), then 29 by 29 at (11, 11).
            const QRect d = QRect(r.topLeft() * dpr - origin, r.size() * dpr).adjusted(-2, -2, 2, 2);
            p.drawImage(d.topLeft(), fresh, d);
        }
    }
    // A client area that starts inside a device pixel shares that pixel's row or column with
    // what lies above or beside it (the menu bar).
    if (inWindow.y() != std::floor(inWindow.y()) && origin.y() == 0)
        p.drawImage(QPoint(0, 0), fresh, QRect(0, 0, fresh.width(), 1));
    // With an origin further in, the shared column lies outside the copied picture and needs no
    // filling.
    if (inWindow.x() != std::floor(inWindow.x()) && origin.x() == 0)
        p.drawImage(QPoint(0, 0), fresh, QRect(0, 0, 1, fresh.height()));
    p.end();
    shown.setDevicePixelRatio(freshDpr);
    return shown;
}

// Calls the timer handler directly, without waiting; the clock is not moved here.
void World::tick() {
    TMessage msg;
    win->WMTimer(msg);
}

QString World::classSettingsDir() const {
    return QDir(dir.path()).filePath(QStringLiteral("class"));
}

QString World::settingsPath() const {
    return QDir(dir.path()).filePath("NOBARIK.SET");
}

int differingPixels(const QImage& a, const QImage& b, QRect* bounds) {
    // Sizes that differ give -1 and leave `bounds` untouched; equal images give 0 and a null
    // rectangle.
    if (a.size() != b.size()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    QRect box;
    for (int j = 0; j < x.height(); ++j) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(j));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(j));
        for (int i = 0; i < x.width(); ++i)
            if ((p[i] & 0xFFFFFF) != (q[i] & 0xFFFFFF)) {
                ++n;
                box |= QRect(i, j, 1, 1);
            }
    }
    if (bounds) *bounds = box;
    return n;
}

int countColour(const QImage& img, const QRect& r, QRgb c) {
    int n = 0;
    // QRect's right and bottom are the last pixels inside, hence <=: QRect(2, 3, 4, 5) covers
    // columns 2 to 5 and rows 3 to 7. The rectangle must lie within the image.
    for (int j = r.top(); j <= r.bottom(); ++j)
        for (int i = r.left(); i <= r.right(); ++i)
            if ((img.pixel(i, j) & 0xFFFFFF) == (c & 0xFFFFFF)) ++n;
    return n;
}

QString saveRender(const QImage& img, const QString& name) {
    QDir d(QStringLiteral(KURUN_BINARY_DIR));
    d.mkpath(QStringLiteral("renders"));
    const QString path = d.filePath(QStringLiteral("renders/%1.png").arg(name));
    // A later render of the same name replaces this one.
    img.save(path);
    return path;
}
