/*
 * Runs a real main window on test services. The window and the test hold the same service objects,
 * so a test steers the time, the answers and the pictures through World's members while the window
 * runs. Boxes and dialogs return from queues instead of waiting for a user, and a timer message is
 * a direct call. The image helpers then compare what the handlers left on the canvas with a whole
 * repaint.
 */
#include "tests/support/World.h"

#include <QApplication>
#include <QDir>
#include <QTest>

void FakeClock::advance(int seconds) {
    int total = t.hour * 3600 + t.minute * 60 + t.second + seconds;
    total %= 86400;
    // % keeps the sign in C++, so going back past midnight needs a day added: 00:00:10 less 30
    // seconds gives -20, then 86380, which is 23:59:40.
    if (total < 0) total += 86400;
    set(total / 3600, total / 60 % 60, total % 60);
    // The calendar does not wrap, so it still moves forward when the time of day passes midnight.
    calendar += seconds;
}

int ScriptedBoxes::show(QWidget*, const QString& text, const QString& caption, unsigned flags) {
    calls.push_back({text, caption, flags});
    // A copy: a box opened while this one is open (a tick behind it) grows `calls`.
    const BoxCall call = calls.back();
    if (onShow) onShow(call);
    // Read only after onShow, so the callback can queue the answer to its own box; a box opened
    // inside it takes from the queue first.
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
        // Taken off the queue before it runs, so a dialog opened by the script gets the next one.
        script = std::move(scripts.front());
        scripts.pop_front();
    } else if (fallback) {
        script = fallback;
    } else {
        return IDCANCEL;
    }
    // -1 marks a dialog that has not been ended; if it is still there after the script, the dialog
    // counts as cancelled.
    dialog.setResult(-1);
    script(dialog);
    return dialog.result() == -1 ? IDCANCEL : dialog.endCode();
}

std::optional<QImage> FakePictures::picture(const QString& name) {
    if (missing.contains(name)) return std::nullopt;
    loaded << name;
    return PictureLoader::picture(name);
}

std::optional<QCursor> FakePictures::cursor(const QString& name) {
    if (missing.contains(name)) return std::nullopt;
    return PictureLoader::cursor(name);
}

World::World(int h, int m, int s, std::function<void(World&)> before) {
    // The clock and `before` must come ahead of the window: services() copies plain values such as
    // `scale` and `timersAvailable`, so a later change to them does not reach the services already
    // handed over. `win` is still null inside `before`.
    clock->set(h, m, s);
    if (before) before(*this);
    win = std::make_unique<KurunWindow>(QStringLiteral("ポポラン"), services());
}

World::~World() {
    // The window goes while the services and the settings folder still exist.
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
    // On a timeout QVERIFY returns from this method only, so the calling test runs on with the
    // failure recorded.
    QVERIFY(QTest::qWaitForWindowExposed(win.get()));
}

QImage World::canvas() {
    return win->canvas().image().copy();
}

QImage World::freshPaint() {
    const Canvas& c = win->canvas();
    Canvas scratch(c.size(), c.scale(), c.dpr());
    freshPaintInto(scratch);
    return scratch.image().copy();
}

void World::freshPaintInto(Canvas& scratch) {
    // A draft's pictures come from those of the scales before it; an exact canvas's are
    // reduced anew here, which also checks the ones it keeps.
    if (win->canvas().draft() || scratch.draft()) scratch.sharePicturesOf(win->canvas());
    {
        Hdc dc(scratch);
        const Pen oldPen = dc.selectPen(Pen{QColor(), 1, true});
        const Brush oldBrush = dc.selectBrush(Brush{win->hbackbr});
        // Covers what an earlier repaint left in a reused scratch before Paint draws on it.
        dc.rectangle(0, 0, scratch.size().width(), scratch.size().height());
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
        win->Paint(dc);
    }
}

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
                // Differences at (2,3) and (5,4) give 2, with bounds 4 wide and 2 high; the top
                // byte of a pixel is ignored.
                ++n;
                box |= QRect(i, j, 1, 1);
            }
    }
    if (bounds) *bounds = box;
    return n;
}

int countColour(const QImage& img, const QRect& r, QRgb c) {
    int n = 0;
    // QRect's right() and bottom() lie inside the rectangle, hence <=; `r` must stay within the
    // image.
    for (int j = r.top(); j <= r.bottom(); ++j)
        for (int i = r.left(); i <= r.right(); ++i)
            if ((img.pixel(i, j) & 0xFFFFFF) == (c & 0xFFFFFF)) ++n;
    return n;
}

QString saveRender(const QImage& img, const QString& name) {
    QDir d(QStringLiteral(KURUN_BINARY_DIR));
    d.mkpath(QStringLiteral("renders"));
    const QString path = d.filePath(QStringLiteral("renders/%1.png").arg(name));
    img.save(path);
    return path;
}
