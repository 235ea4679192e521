// The layout shown at other scales than 1: the views' picture, the pointer, the controls, the
// pictures and renders of the window on screens of several sizes.
#include "dialogs/AboutDLG.h"
#include "app/startup.h"
#include "core/placement.h"
#include "widgets/HelpViewer.h"
#include "idioms/Message.h"
#include "render/PictureScaling.h"
#include "render/facedrawing.h"
#include "widgets/Scale.h"
#include "dialogs/SetDLG.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"
#include "views/FaceView.h"
#include "views/LayoutView.h"

#include <QBackingStore>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <vector>

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A window whose layout follows it, shown at `size` (the whole window, menu included).
std::unique_ptr<World> fittedWorld(QSize size, int h = 10, int m = 8) {
    auto w = std::make_unique<World>(h, m, 0, [](World& w) { w.scale.reset(); });
    w->win->resize(size);
    w->win->show();
    if (!QTest::qWaitForWindowExposed(w->win.get())) return nullptr;
    settle();
    return w;
}

std::unique_ptr<World> scaledWorld(double s, int h = 10, int m = 8) {
    auto w = std::make_unique<World>(h, m, 0, [s](World& w) { w.scale = s; });
    w->show();
    settle();
    return w;
}

// Pixels the screen shows otherwise than a whole repaint draws.
int seams(World& w) {
    return differingPixels(w.screen(), w.freshPaint());
}

// The face view at its layout rectangle times the scale, on the area's origin.
bool faceViewPlaced(KurunWindow& win) {
    ClientArea* client = win.client();
    const QRect r = win.faceView()->layoutRect();
    const QRect g = win.faceView()->geometry();
    const double s = client->scale();
    const QPointF o = client->origin();
    return std::abs(g.x() - (o.x() + r.x() * s)) <= 2 &&
           std::abs(g.y() - (o.y() + r.y() * s)) <= 2 && std::abs(g.width() - r.width() * s) <= 3 &&
           std::abs(g.height() - r.height() * s) <= 3;
}

} // namespace

class TestScale : public QObject {
    Q_OBJECT
private slots:
    void scales_data() {
        QTest::addColumn<double>("s");
        QTest::newRow("0.8") << 0.8;
        QTest::newRow("1.37") << 1.37;
        QTest::newRow("1.6") << 1.6;
        QTest::newRow("2") << 2.0;
        QTest::newRow("2.75") << 2.75;
    }

    // The views' picture holds the layout at the scale, in device pixels, and the screen
    // shows it.
    void pictureIsTheLayoutAtTheScale_data() { scales_data(); }
    void pictureIsTheLayoutAtTheScale() {
        QFETCH(double, s);
        auto w = scaledWorld(s);
        QCOMPARE(ClientArea::kLayout, QSize(645, 390));
        const double k = s * w->win->devicePixelRatioF();
        QCOMPARE(w->canvas().size(), QSize(qRound(645 * k), qRound(390 * k)));
        QCOMPARE(w->win->client()->deviceSize(), w->canvas().size());
        QVERIFY(faceViewPlaced(*w->win));
        QCOMPARE(seams(*w), 0);
    }

    // The live clock's second hand, inverted over the face, goes round without a trace at any
    // scale: the screen shows it where a whole repaint draws it, and nowhere else.
    void secondHandLeavesNoTrace_data() { scales_data(); }
    void secondHandLeavesNoTrace() {
        QFETCH(double, s);
        auto w = scaledWorld(s);
        const QImage before = w->freshPaint();
        w->win->cmove->click();
        QVERIFY(w->win->state().modes.move);
        QCOMPARE(seams(*w), 0);
        for (int second = 0; second < 60; second += 7) {
            w->clock->advance(7);
            w->tick();
            QVERIFY(differingPixels(w->freshPaint(), before) > 0);
            const int d = seams(*w);
            if (d != 0)
                QFAIL(qPrintable(QStringLiteral("%1 pixels differ at second %2")
                                     .arg(d)
                                     .arg(w->win->state().tnow.second)));
        }
        w->win->cmove->click();
        QVERIFY(!w->win->state().modes.move);
        QCOMPARE(seams(*w), 0);
    }

    // Moving the hands round the dial leaves the numerals whole: the screen shows what a whole
    // repaint draws.
    void handsLeaveTheFaceWhole_data() { scales_data(); }
    void handsLeaveTheFaceWhole() {
        QFETCH(double, s);
        auto w = scaledWorld(s, 0, 0);
        for (int minute = 0; minute < 12 * 60; minute += 23) {
            setHands(*w->win, minute / 60, minute % 60);
            const int d = seams(*w);
            if (d != 0)
                QFAIL(qPrintable(QStringLiteral("%1 pixels differ at %2:%3")
                                     .arg(d)
                                     .arg(minute / 60)
                                     .arg(minute % 60)));
        }
    }

    // A test's marks and time bar, drawn over the idle panel, are what a whole repaint draws.
    void testPanelIsWhole_data() { scales_data(); }
    void testPanelIsWhole() {
        QFETCH(double, s);
        auto w = scaledWorld(s);
        w->win->stateForTests().tb.qtype[4] = 1;
        w->win->stateForTests().tb.sec[4] = 1;
        w->win->bques->click();
        QCOMPARE(int(w->win->state().quiz.test), 1);
        QCOMPARE(seams(*w), 0);
        for (int i = 0; i < 5; ++i) {
            w->clock->advance(1);
            w->tick();
            QCOMPARE(seams(*w), 0);
        }
    }

    // The window shows the layout at the largest scale that fits, in the middle.
    void layoutFitsTheClientArea_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("tall") << QSize(700, 900);
    }
    void layoutFitsTheClientArea() {
        QFETCH(QSize, window);
        auto w = fittedWorld(window);
        QVERIFY(w);
        ClientArea* client = w->win->client();
        const double s = client->scale();
        QCOMPARE(s, fittingScale(QSizeF(client->size())));
        const QSizeF shown = QSizeF(645, 390) * s;
        QVERIFY(shown.width() <= client->width() + 0.5 && shown.height() <= client->height() + 0.5);
        QVERIFY(std::abs(shown.width() - client->width()) < 1 ||
                std::abs(shown.height() - client->height()) < 1);
        const QPointF o = client->origin();
        QVERIFY(std::abs(o.x() * 2 + shown.width() - client->width()) <= 1.5);
        QVERIFY(std::abs(o.y() * 2 + shown.height() - client->height()) <= 1.5);
        // Every control at its layout rectangle times the scale.
        const QRect c24 = w->win->c24->geometry();
        QVERIFY(std::abs(c24.x() - (o.x() + 400 * s)) <= 1);
        QVERIFY(std::abs(c24.y() - (o.y() + 80 * s)) <= 1);
        QVERIFY(std::abs(c24.height() - 25 * s) <= 1);
        const QRect bend = w->win->bend->geometry();
        QVERIFY(std::abs(bend.right() + 1 - (o.x() + 630 * s)) <= 1);
        QVERIFY(std::abs(bend.bottom() + 1 - (o.y() + 370 * s)) <= 1);
        QCOMPARE(w->win->client()->font().pixelSize(), qRound(14 * s));
        QCOMPARE(windowScale(w->win.get()), s);
    }

    // Text stays drawn however large the screen: the labels of a check box and a button, and
    // the views' own text, have ink (Qt's glyph cache, told to keep glyphs beyond 64 device
    // pixels, once drew none of them at a 4K screen's scale).
    void textIsDrawnAtEverySize_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }
    void textIsDrawnAtEverySize() {
        QFETCH(QSize, window);
        auto w = fittedWorld(window);
        QVERIFY(w);
        // The share of dark pixels in a part of a picture.
        auto ink = [](const QImage& img, const QRect& part) {
            int dark = 0;
            const QRect r = part & img.rect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 96) ++dark;
            return r.isEmpty() ? 0.0 : double(dark) / (r.width() * r.height());
        };
        // A check box's label lies right of its box, a button's in its middle.
        const QImage box = w->win->c24->grab().toImage();
        const QImage button = w->win->bend->grab().toImage();
        const QRect label(box.width() / 3, 0, box.width() * 2 / 3, box.height());
        const QRect caption(button.width() / 4, button.height() / 4, button.width() / 2,
                            button.height() / 2);
        QVERIFY2(ink(box, label) > 0.01, "the check box's label");
        QVERIFY2(ink(button, caption) > 0.01, "the button's caption");
        // The time in words, inside the question area's frame.
        const QImage canvas = w->canvas();
        const double k = double(canvas.width()) / 645;
        const QRect words(QPointF(400 * k, 235 * k).toPoint(), QSizeF(230 * k, 100 * k).toSize());
        QVERIFY2(ink(canvas, words) > 0.005, "the time in words");
    }

    // A window resized before it is first shown shows the layout at the size it is shown at,
    // and follows a new size at once.
    void firstShownAtTheFinalSize() {
        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        ClientArea* client = w.win->client();
        for (QSize size : {QSize(500, 400), QSize(900, 600), QSize(1100, 700)})
            w.win->resize(size);
        w.win->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.win.get()));
        settle();
        QCOMPARE(client->scale(), fittingScale(QSizeF(client->size())));
        QVERIFY(faceViewPlaced(*w.win));
        QCOMPARE(seams(w), 0);
        w.win->resize(800, 500);
        QCOMPARE(client->scale(), fittingScale(QSizeF(client->size())));
        QVERIFY(faceViewPlaced(*w.win));
        settle();
        QCOMPARE(seams(w), 0);
    }

    // The window fits a 1024 x 600 screen, and a normal window opens at the layout's size.
    void smallestAndNormalSize() {
        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        QVERIFY(w.win->client()->minimumSize().width() <= 645 / 2 + 1);
        QVERIFY(w.win->minimumSizeHint().width() <= 1024);
        QVERIFY(w.win->minimumSizeHint().height() <= 600 - 60);
        QCOMPARE(w.win->client()->sizeHint(), QSize(645, 390));
    }

    // --original-size keeps the layout at scale 1 in the top-left corner of any window.
    void originalSizeOption() {
        QVERIFY(!parseCommandLine({}).originalSize);
        QVERIFY(parseCommandLine({QStringLiteral("--original-size")}).originalSize);
        QVERIFY(helpText().contains(QLatin1String("--original-size")));
        {
            World w(10, 8, 0, [&](World& w) { w.scale = 1.0; });
            w.win->resize(1500, 1000);
            w.win->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.win.get()));
            settle();
            QCOMPARE(w.win->client()->scale(), 1.0);
            QCOMPARE(w.win->client()->origin(), QPointF(0, 0));
            QCOMPARE(w.win->c24->geometry().topLeft(), QPoint(400, 80));
            QCOMPARE(w.win->client()->minimumSize(), QSize(645, 390));
        }
    }

    // Handlers see the pointer in layout coordinates, at any scale and place.
    void pointerIsMappedIntoTheLayout() {
        auto w = fittedWorld(QSize(1300, 700));
        QVERIFY(w);
        ClientArea* client = w->win->client();
        QVERIFY(client->scale() > 1.5);
        const double r = 110;
        auto atMinute = [&](int m) {
            const double a = m * 0.10471975512;
            return client->toWidget(
                QPoint(qRound(190 + r * std::sin(a)), qRound(190 - r * std::cos(a))));
        };
        const QPoint tip = hariTip(160, minuteAngle(w->win->state().hands.fun));
        QTest::mousePress(client, Qt::LeftButton, {}, client->toWidget(tip));
        QTest::mouseMove(client, atMinute(20));
        QTest::mouseMove(client, atMinute(35));
        QTest::mouseRelease(client, Qt::LeftButton, {}, atMinute(35));
        QCOMPARE(int(w->win->state().hands.fun), 35);
        QCOMPARE(seams(*w), 0);
        for (QPoint p : {QPoint(0, 0), QPoint(190, 190), QPoint(644, 389), QPoint(401, 37)})
            QCOMPARE(client->layoutPixel(client->toWidget(p)), p);
    }

    // A resize lays the window out anew: at the new scale, one second hand, the drag going on.
    void resizeKeepsTheLiveClockAndTheDrag() {
        auto w = fittedWorld(QSize(800, 500));
        QVERIFY(w);
        w->win->cmove->click();
        QCOMPARE(int(w->win->state().modes.move), 1);
        ClientArea* client = w->win->client();
        const QPoint tip = hariTip(160, minuteAngle(w->win->state().hands.fun));
        QTest::mousePress(client, Qt::LeftButton, {}, client->toWidget(tip));
        const double before = client->scale();
        w->win->resize(1500, 900);
        settle();
        QVERIFY(client->scale() > before);
        QVERIFY(faceViewPlaced(*w->win));
        QCOMPARE(seams(*w), 0);
        w->clock->advance(1);
        w->tick();
        QCOMPARE(seams(*w), 0);
        QVERIFY(w->win->state().modes.bdown != 0 || w->win->state().modes.move == 1);
        QTest::mouseRelease(client, Qt::LeftButton, {}, client->toWidget(tip));
    }

    // A picture inside another at the same place gives the same device pixels there.
    void picturesInsideThePictureAreSeamless_data() { scales_data(); }
    void picturesInsideThePictureAreSeamless() {
        QFETCH(double, s);
        PictureLoader loader;
        const int k = pictureResolution(s);
        const QImage ban = *loader.pictureAt(QStringLiteral("BAN"), k);
        const QImage face = pictureForDevice(ban, k, QRect(10, 10, 361, 361), s);
        const QRect faceOnDevice = deviceRect(QRect(10, 10, 361, 361), s);
        for (int num = 1; num <= 9; ++num) {
            const QPoint c = numeralCentre(num);
            const QRect r(c.x() - 7, c.y() - 12, 14, 22);
            const QImage digit = *loader.pictureAt(QStringLiteral("NUM_%1").arg(num), k);
            const QImage device = pictureForDevice(digit, k, r, s);
            const QRect d = deviceRect(r, s);
            QCOMPARE(device.size(), d.size());
            QCOMPARE(device, face.copy(d.translated(-faceOnDevice.topLeft())));
        }
    }

    // Above scale 1 the face is drawn at the screen's pixels from the vectors of its stored
    // sets: at a whole scale it is that set, pixel for pixel; between them it differs from the
    // finest set's reduction only along the edges (a palette grey where the reduction mixed),
    // and its numerals are their own pictures at that place, so that a repaired one is seamless.
    // So too the face with the minute numerals (BANFUN).
    void theFaceIsDrawnAtTheScale_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("s");
        QTest::addColumn<bool>("whole");
        for (const char* name : {"BAN", "BANFUN"}) {
            const QString n = QString::fromLatin1(name);
            auto row = [&n](const char* scale, double s, bool whole) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n, QLatin1String(scale))))
                    << n << s << whole;
            };
            row("0.8 (the @2x set reduced)", 0.8, true);
            row("1.37", 1.37, false);
            row("2", 2.0, true);
            row("3", 3.0, true);
            row("5.5", 5.5, false);
        }
    }
    void theFaceIsDrawnAtTheScale() {
        QFETCH(QString, name);
        QFETCH(double, s);
        QFETCH(bool, whole);
        PictureLoader loader;
        const QRect at(10, 10, 361, 361);
        const QImage face = loader.devicePicture(name, *loader.picture(name), at, s);
        const int k = pictureResolution(s);
        const QImage reduced = pictureForDevice(*loader.pictureAt(name, k), k, at, s);
        QCOMPARE(face.size(), deviceRect(at, s).size());
        const QPoint origin = deviceRect(at, s).topLeft();
        // Off a whole scale the minute numerals, blue on white, have no greys between: the
        // reduction mixes their edges where the drawing has either colour. There the drawing
        // is blue or white, with as much blue as the reduction within a fifth.
        QRegion minuteNumerals;
        if (name == QLatin1String("BANFUN") && !whole) {
            for (int minute = 5; minute < 60; minute += 5) {
                const QRect d =
                    deviceRect(drawing::minuteNumeralBox(minute).translated(at.topLeft()), s)
                        .translated(-origin);
                minuteNumerals += d;
                int blue = 0;
                double mixed = 0;
                for (int y = d.top(); y <= d.bottom(); ++y)
                    for (int x = d.left(); x <= d.right(); ++x) {
                        const QRgb c = face.pixel(x, y) | 0xFF000000u;
                        QVERIFY(c == drawing::kMinuteNumeralColour || c == qRgb(255, 255, 255));
                        blue += c == drawing::kMinuteNumeralColour;
                        mixed += (255 - qRed(reduced.pixel(x, y))) / 255.0;
                    }
                QVERIFY2(std::abs(blue - mixed) < mixed / 5,
                         qPrintable(QStringLiteral("%1: %2, %3").arg(minute).arg(blue).arg(mixed)));
            }
        }
        int differ = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                differ += face.pixel(x, y) != reduced.pixel(x, y) &&
                          !minuteNumerals.contains(QPoint(x, y));
        if (whole)
            QCOMPARE(differ, 0);
        else
            QVERIFY2(differ * 100 < face.width() * face.height(),
                     qPrintable(QString::number(differ)));
        for (int num = 1; num <= 12; ++num) {
            const QPoint c = numeralCentre(num);
            for (int x :
                 num < 10 ? std::vector<int>{c.x()} : std::vector<int>{c.x() - 8, c.x() + 8}) {
                const int digit = num < 10 ? num : x < c.x() ? num / 10 : num % 10;
                const QString name = QStringLiteral("NUM_%1").arg(digit);
                const QRect r(x - 7, c.y() - 12, 14, 22);
                const QImage device = loader.devicePicture(name, *loader.picture(name), r, s);
                QCOMPARE(device, face.copy(deviceRect(r, s).translated(-origin)));
            }
        }
    }

    // The course's hints on the face, at scales 1, 2, 3 and a 4K window's: the minute numerals
    // put their blue at each of their places and change nothing else; hidden plates leave the
    // face's own green corner; each shows on the screen as soon as the views follow; with
    // neither the picture is what it was, and so with the choices that do not touch the face.
    void faceHints_data() {
        QTest::addColumn<QSize>("window"); // empty: the layout at its own size
        QTest::addColumn<double>("s");
        QTest::newRow("1") << QSize() << 1.0;
        QTest::newRow("2") << QSize() << 2.0;
        QTest::newRow("3") << QSize() << 3.0;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 0.0;
    }
    void faceHints() {
        QFETCH(QSize, window);
        QFETCH(double, s);
        // At 10:08 the minute hand passes between the numerals 5 and 10, far from both.
        auto w = window.isEmpty() ? scaledWorld(s) : fittedWorld(window);
        QVERIFY(w);
    // The idle panel reads the time without the half of the day when it is not asked: the
    // readings are off so that only the face is compared.
        w->win->stateForTests().modes.yomi = false;
        w->win->followState();
        const double k = w->win->client()->scale() * w->win->devicePixelRatioF();
        const QString scale = window.isEmpty() ? QString::number(s) : QStringLiteral("4K");
        auto course = [&w](auto set) {
            CourseSettings& c = w->win->stateForTests().course;
            c = CourseSettings{};
            set(c);
            w->win->followState();
            QCOMPARE(seams(*w), 0);
        };
        const QImage plain = w->freshPaint();
        // The device pixels of a place of the face picture, and one more round them.
        auto onDevice = [k](const QRect& r) {
            return deviceRect(r.translated(10, 10), k).adjusted(-1, -1, 1, 1);
        };
        QRegion numerals;
        for (int minute = 5; minute < 60; minute += 5)
            numerals += onDevice(drawing::minuteNumeralBox(minute));

        course([](CourseSettings& c) { c.minuteNumerals = true; });
        const QImage hinted = w->freshPaint();
        saveRender(hinted, QStringLiteral("face-minute-numerals-%1").arg(scale));
        for (int minute = 5; minute < 60; minute += 5) {
            const QRect d = onDevice(drawing::minuteNumeralBox(minute));
            const int ink = countColour(hinted, d, drawing::kMinuteNumeralColour);
            QVERIFY2(ink * 8 > d.width() * d.height(), qPrintable(QString::number(minute)));
            QCOMPARE(countColour(plain, d, drawing::kMinuteNumeralColour), 0);
        }
        int elsewhere = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (!numerals.contains(QPoint(x, y)))
                    elsewhere += plain.pixel(x, y) != hinted.pixel(x, y);
        QCOMPARE(elsewhere, 0);

        course([](CourseSettings& c) { c.anyHalfOfDay = c.platesHidden = true; });
        const QImage hidden = w->freshPaint();
        saveRender(hidden, QStringLiteral("face-plates-hidden-%1").arg(scale));
        const QRect plate = deviceRect(QRect(10, 10, 54, 38), k);
        QCOMPARE(countColour(hidden, plate, qRgb(0, 128, 0)), plate.width() * plate.height());
        QVERIFY(countColour(plain, plate, qRgb(255, 255, 255)) > 0);
        QVERIFY(differingPixels(hidden.copy(plate), plain.copy(plate)) > 0);
        QCOMPARE(differingPixels(hidden, plain, nullptr) - differingPixels(hidden.copy(plate),
                                                                           plain.copy(plate)),
                 0);

        // The plates hide only when the half of the day is left out; the other choices leave
        // the face alone (the grade-1 words change the read-out's units: the window's own
        // tests look at those).
        for (auto set : std::vector<std::function<void(CourseSettings&)>>{
                 [](CourseSettings&) {},
                 [](CourseSettings& c) { c.platesHidden = true; },
                 [](CourseSettings& c) { c.anyHalfOfDay = true; },
                 [](CourseSettings& c) {
                     c.level = Level::HalfHours;
                     c.hanReading = c.nearestNumeral = c.byEar = true;
                     c.stepUpRun = 3;
                 }}) {
            course(set);
            QCOMPARE(differingPixels(w->freshPaint(), plain), 0);
        }
    }

    // While the window's edge is dragged, each new size shows what a whole repaint draws at it.
    void aDragShowsTheExactPicture() {
        auto w = fittedWorld(QSize(800, 500));
        QVERIFY(w);
        for (int i = 1; i <= 4; ++i) {
            w->win->resize(800 + 37 * i, 500 + 23 * i);
            settle();
            QVERIFY(faceViewPlaced(*w->win));
            QCOMPARE(seams(*w), 0);
        }
    }

    // Dialogs, message boxes and the help open at the window's scale, their texts whole.
    void dialogsFollowTheWindowsScale_data() {
        QTest::addColumn<double>("s");
        QTest::newRow("0.8") << 0.8;
        QTest::newRow("1.6") << 1.6;
        QTest::newRow("2") << 2.0;
    }
    void dialogsFollowTheWindowsScale() {
        QFETCH(double, s);
        World one;
        SetDLG plain(one.win.get(), QStringLiteral("SETDLG"));
        auto w = scaledWorld(s);
        // At the window's scale, or as near as fits the screen.
        auto atTheWindowsScale = [&](QWidget* d) {
            const QSize screen = w->win->screen()->availableGeometry().size();
            const int px = d->font().pixelSize();
            if (s <= 1) {
                QCOMPARE(px, qRound(14 * s));
            } else if (px != qRound(14 * s)) {
                // never below scale 1, however small the screen
                QVERIFY(px >= 14 && px < qRound(14 * s));
                QVERIFY(px == 14 ||
                        (d->width() <= screen.width() && d->height() <= screen.height()));
            }
        };
        for (const char* name : {"SETDLG", "ABOUTDLG"}) {
            std::unique_ptr<TemplateDialog> d;
            if (QByteArray(name) == "SETDLG")
                d = std::make_unique<SetDLG>(w->win.get(), QString::fromLatin1(name));
            else
                d = std::make_unique<AboutDLG>(w->win.get(), QString::fromLatin1(name));
            atTheWindowsScale(d.get());
            for (auto* label : d->findChildren<QLabel*>())
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()) ||
                             label->wordWrap(),
                         qPrintable(label->text()));
            for (auto* b : d->findChildren<QPushButton*>())
                QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()),
                         qPrintable(b->text()));
            const double used = d->font().pixelSize() / 14.0;
            if (QByteArray(name) == "SETDLG")
                QVERIFY(std::abs(d->width() - plain.width() * used) < plain.width() * used * 0.15);
        }
        int boxFont = 0;
        QTimer::singleShot(0, [&boxFont] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxFont = box->font().pixelSize();
                box->buttons().value(0)->click();
            }
        });
        QtMessageBoxes().show(w->win.get(), QStringLiteral("テスト"), QStringLiteral("ポポラン"),
                              MB_OK);
        QCOMPARE(boxFont, qRound(14 * s)); // small enough for any screen
        HelpViewerService help;
        help.help(w->win.get(), QStringLiteral("KURUN.HLP"), HELP_INDEX, 0);
        QVERIFY(help.viewer());
        atTheWindowsScale(help.viewer());
    }

    // Renders of the window on screens of several sizes.
    void renders_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }
    void renders() {
        QFETCH(QSize, window);
        auto w = fittedWorld(window, 10, 8);
        QVERIFY(w);
        const QImage img = w->win->grab().toImage();
        const double dpr = w->win->devicePixelRatioF();
        const QString name = QStringLiteral("window-%1x%2%3")
                                 .arg(window.width())
                                 .arg(window.height())
                                 .arg(dpr == 1 ? QString() : QStringLiteral("@%1x").arg(dpr));
        QVERIFY(QFileInfo::exists(saveRender(img, name)));
        // The read-out and the controls at the screen's own pixels, for looking at closely.
        ClientArea* client = w->win->client();
        const QPoint from = client->mapTo(w->win.get(), client->toWidget(QPoint(390, 0)));
        const QPoint to = client->mapTo(w->win.get(), client->toWidget(QPoint(644, 170)));
        QVERIFY(QFileInfo::exists(
            saveRender(img.copy(QRect(from * dpr, to * dpr)), name + "-readout")));
    }
};

QTEST_MAIN(TestScale)
#include "test_scale.moc"
