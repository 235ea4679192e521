// The face and digit pictures on the window, the digital read-out, and pictures that fail.
#include "core/placement.h"
#include "idioms/Hdc.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"
#include "views/FaceView.h"
#include "views/ReadoutView.h"

#include <QTest>

namespace {

// Compared exactly with the message box text, half-width katakana included; the same words in
// full-width letters would fail.
const QString kFailed = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました");
const QString kError = QStringLiteral("エラー");

// Uses a loader of its own, so names listed in w.pictures->missing do not affect the expected
// pictures.
QImage picture(const QString& name) {
    PictureLoader loader;
    const auto pic = loader.picture(name);
    return pic ? *pic : QImage();
}

const QRgb kGroundRgb = qRgb(0, 127, 0);

// The places on the face that the hands and the hands' plate cover at the hands' time.
QRegion handsAndPlate(const KurunWindow& win) {
    const HandsTime& h = win.state().hands;
    return QRegion(handBox(kMinuteHand, minuteAngle(h.fun))) +
           QRegion(handBox(kHourHand, hourAngle(h.ji, h.fun))) + QRegion(10, 10, 64, 40);
}

// Pixels of `r` outside `cover` where `img` and `want` (placed at r's corner) differ, or where
// `img` is not `ground` when `want` is null.
int differingOutside(const QImage& img, const QRect& r, const QRegion& cover, const QImage& want,
                     QRgb ground = kGroundRgb) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (cover.contains(QPoint(x, y))) continue;
            const QRgb c = want.isNull() ? ground : want.pixel(x - r.left(), y - r.top());
            if ((img.pixel(x, y) & 0xFFFFFF) != (c & 0xFFFFFF)) ++n;
        }
    return n;
}

// The read-out's hour (go2 as given) or minute set by hand, followed by the views.
void setReadout(World& w, int hour, int go2) {
    w.win->stateForTests().readout.now.hour = static_cast<uint8_t>(hour);
    w.win->stateForTests().readout.go2 = static_cast<Plate>(go2);
    w.win->followState();
}
void setMinute(World& w, int minute) {
    w.win->stateForTests().readout.now.minute = static_cast<uint8_t>(minute);
    w.win->followState();
}

// A read-out box as it must look: black outline, white inside, and the digits of `num`
// (none when `num` is negative) centred on (cx, cy), except those named in `missing`.
QImage expectedBox(QRect box, int num, QPoint centre, const QStringList& missing = {}) {
    // Pixel (0, 0) here is box.topLeft() on the window. RGB32 matters because QImage's == also
    // compares formats.
    QImage img(box.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 0; x < img.width(); ++x) {
        img.setPixel(x, 0, qRgb(0, 0, 0));
        img.setPixel(x, img.height() - 1, qRgb(0, 0, 0));
    }
    for (int y = 0; y < img.height(); ++y) {
        img.setPixel(0, y, qRgb(0, 0, 0));
        img.setPixel(img.width() - 1, y, qRgb(0, 0, 0));
    }
    std::vector<std::pair<int, QPoint>> parts;
    if (num >= 10)
        parts = {{num / 10, centre - QPoint(8, 0)}, {num % 10, centre + QPoint(8, 0)}};
    else if (num >= 0)
        parts = {{num, centre}};
    // A missing digit leaves plain white, and the other digit keeps its place instead of moving to
    // the centre.
    for (const auto& [digit, c] : parts) {
        const QString name = QStringLiteral("NUM_%1").arg(digit);
        if (missing.contains(name)) continue;
        const QImage pic = picture(name);
        // From the digit's centre on the window to its corner within the box: 7 in the minute box
        // has centre (575, 40), so its corner is (568, 28) on the window and (13, 8) in the image.
        const QPoint at = c - QPoint(7, 12) - box.topLeft();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                img.setPixel(at.x() + x, at.y() + y, pic.pixel(x, y));
    }
    return img;
}

// QRect built from two points includes both, so each box is 40 x 40 pixels, for example columns
// 470 to 509.
const QRect kHourBox(QPoint(470, 20), QPoint(509, 59));
const QRect kMinuteBox(QPoint(555, 20), QPoint(594, 59));

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // The face and the captions at their places: the face wherever no hand and no plate lies
    // over it.
    void facePicturesArePlaced() {
        World w(10, 8);
        const QImage img = w.canvas();
        QCOMPARE(differingOutside(img, QRect(10, 10, 361, 361), handsAndPlate(*w.win),
                                  picture("BAN")),
                 0);
        QCOMPARE(img.copy(400, 105, 60, 60), picture("MINI"));
        QCOMPARE(img.copy(570, 105, 60, 60), picture("MOJI"));
        QVERIFY(w.boxes->calls.empty());
    }

    void hourShown_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("go2");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("shown");
        QTest::newRow("midnight, morning") << 0 << 1 << "GO1" << 0;
        QTest::newRow("noon, afternoon") << 12 << 2 << "GO2" << 0;
        QTest::newRow("23 in 24-hour form") << 23 << 0 << "GO0" << 23;
        QTest::newRow("15 under morning shows afternoon") << 15 << 1 << "GO2" << 3;
        QTest::newRow("9 under afternoon shows morning") << 9 << 2 << "GO1" << 9;
        QTest::newRow("11 in the morning") << 11 << 1 << "GO1" << 11;
        QTest::newRow("10 in 24-hour form") << 10 << 0 << "GO0" << 10;
    }
    // The hour's box and its plate; on the screen a shorter hour leaves nothing of a longer one.
    void hourShown() {
        QFETCH(int, hour);
        QFETCH(int, go2);
        QFETCH(QString, plate);
        QFETCH(int, shown);
        World w(10, 8);
        w.show();
        setReadout(w, 22, Plate24); // a two-digit hour first, so that a shorter one must blank it
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        setReadout(w, hour, go2);
        for (const QImage& img : {w.canvas(), w.screen()}) {
            QCOMPARE(img.copy(400, 25, 54, 38), picture(plate));
            QCOMPARE(img.copy(kHourBox), expectedBox(kHourBox, shown, QPoint(490, 40)));
        }
        QVERIFY(w.boxes->calls.empty());
    }

    void minuteShown_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("minute");
        QTest::newRow("7") << 0 << 7;
        QTest::newRow("42") << 0 << 42;
        QTest::newRow("0") << 59 << 0;
        QTest::newRow("10 to 9 leaves no trace") << 10 << 9;
        QTest::newRow("59") << 8 << 59;
    }
    void minuteShown() {
        QFETCH(int, before);
        QFETCH(int, minute);
        World w(10, 8);
        w.show();
        setMinute(w, before);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        setMinute(w, minute);
        const QImage want = expectedBox(kMinuteBox, minute, QPoint(575, 40));
        QCOMPARE(w.canvas().copy(kMinuteBox), want);
        QCOMPARE(w.screen().copy(kMinuteBox), want);
    }

    // The places of the digits, as stated: 7 at (568, 28); 42 as 4 at (560, 28), 2 at (576, 28).
    void minuteDigitPlaces() {
        World w(10, 8);
        setMinute(w, 42);
        QCOMPARE(w.canvas().copy(560, 28, 14, 22), picture("NUM_4"));
        QCOMPARE(w.canvas().copy(576, 28, 14, 22), picture("NUM_2"));
        setMinute(w, 7);
        QCOMPARE(w.canvas().copy(568, 28, 14, 22), picture("NUM_7"));
    }

    // The box is blanked with the default pen and brush even when the surface has others, and
    // the surface keeps its own.
    void readOutBoxIgnoresTheSurfacesPenAndBrush() {
        World w(10, 8);
        setMinute(w, 5);
        QImage img(ClientArea::kLayout, QImage::Format_RGB32);
        img.fill(kGroundRgb);
        {
            QPainter p(&img);
            Hdc dc(p);
            dc.selectPen(Pen{QColor(255, 255, 0), 3});
            dc.selectBrush(Brush{QColor(0, 127, 0)});
            ReadoutView* v = w.win->readoutView();
            v->paintLayout(dc, v->layoutRect());
            QCOMPARE(dc.pen(), (Pen{QColor(255, 255, 0), 3}));
            QCOMPARE(dc.brush(), Brush{QColor(0, 127, 0)});
        }
        QCOMPARE(img.copy(kMinuteBox), expectedBox(kMinuteBox, 5, QPoint(575, 40)));
    }

    void missingPictures_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<int>("boxes");
        QTest::newRow("units digit of 42") << "minute 42" << QStringList{"NUM_2"} << 1;
        QTest::newRow("both digits of 11") << "minute 11" << QStringList{"NUM_1"} << 2;
        QTest::newRow("the afternoon plate") << "hour 15" << QStringList{"GO2"} << 1;
    }
    // One message box for every picture that fails; the rest is drawn as usual.
    void missingPictures() {
        QFETCH(QString, what);
        QFETCH(QStringList, missing);
        QFETCH(int, boxes);
        // 9:08 shows none of the missing pictures.
        World w(9, 8, 0, [missing](World& x) { x.pictures->missing = missing; });
        QVERIFY(w.boxes->calls.empty());
        const int value = what.section(QLatin1Char(' '), 1).toInt();
        if (what.startsWith("minute")) {
            w.win->sfun->setPosition(60 - value);
            w.win->handleSfun();
            QCOMPARE(int(w.win->state().readout.now.minute), value);
        } else {
            w.win->sji->setPosition(24 - value);
            w.win->handleSji();
            QCOMPARE(int(w.win->state().readout.now.hour), value);
        }
        QCOMPARE(int(w.boxes->calls.size()), boxes);
        for (const BoxCall& c : w.boxes->calls) {
            QCOMPARE(c.text, kFailed);
            QCOMPARE(c.caption, kError);
            QCOMPARE(c.flags, unsigned(MB_OK));
        }
        const QImage img = w.canvas();
        if (what.startsWith("minute")) {
            QCOMPARE(img.copy(kMinuteBox),
                     expectedBox(kMinuteBox, value, QPoint(575, 40), missing));
        } else {
            // The plate's place shows the read-out's ground; the hour is drawn.
            QCOMPARE(countColour(img, QRect(400, 25, 54, 38), kGroundRgb), 54 * 38);
            QCOMPARE(img.copy(kHourBox), expectedBox(kHourBox, 3, QPoint(490, 40)));
        }
    }

    // A failing face or caption is told once, for the first that fails; each picture that loads
    // is drawn, the missing one's place left to the ground.
    void aMissingFacePictureIsToldOnce_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("BAN missing") << "BAN";
        QTest::newRow("MINI missing") << "MINI";
        QTest::newRow("MOJI missing") << "MOJI";
    }
    void aMissingFacePictureIsToldOnce() {
        QFETCH(QString, missing);
        World w(10, 8, 0, [missing](World& x) { x.pictures->missing = QStringList{missing}; });
        QCOMPARE(w.boxes->calls.size(), size_t(1));
        QCOMPARE(w.boxes->calls[0].text, kFailed);
        QCOMPARE(w.boxes->calls[0].caption, kError);
        const QImage img = w.canvas();
        QCOMPARE(differingOutside(img, QRect(10, 10, 361, 361), handsAndPlate(*w.win),
                                  missing == "BAN" ? QImage() : picture("BAN")),
                 0);
        const auto caption = [&](const char* name, QRect r) {
            if (missing == QLatin1String(name))
                return countColour(img, r, qRgb(255, 255, 255)) == r.width() * r.height();
            return img.copy(r) == picture(QString::fromLatin1(name));
        };
        // The captions lie on the white panel.
        QVERIFY(caption("MINI", QRect(400, 105, 60, 60)));
        QVERIFY(caption("MOJI", QRect(570, 105, 60, 60)));
    }

    // Each plate at its corner: the read-out's three, the hands' two.
    void platesAtTheirCorners_data() {
        QTest::addColumn<int>("go");
        for (int g = 0; g <= 2; ++g)
            QTest::newRow(qPrintable(QStringLiteral("GO%1").arg(g))) << g;
    }
    void platesAtTheirCorners() {
        QFETCH(int, go);
        World w(10, 8);
        setReadout(w, go == 2 ? 14 : 10, go);
        if (go != 0) setHands(*w.win, go == 2 ? 14 : 10, 8);
        const QImage pic = picture(QStringLiteral("GO%1").arg(go));
        QCOMPARE(w.canvas().copy(QRect(QPoint(400, 25), pic.size())), pic);
        if (go != 0) QCOMPARE(w.canvas().copy(QRect(QPoint(10, 10), pic.size())), pic);
    }

    // With the hint of the minute numerals the face is its picture with them; without that
    // picture, the face without them.
    void theMinuteNumeralsFace_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("BANFUN") << false;
        QTest::newRow("BANFUN missing") << true;
    }
    void theMinuteNumeralsFace() {
        QFETCH(bool, missing);
        World w(10, 8, 0, [missing](World& x) {
            if (missing) x.pictures->missing = QStringList{QStringLiteral("BANFUN")};
        });
        w.show();
        w.win->stateForTests().course.minuteNumerals = true;
        w.win->followState();
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        QCOMPARE(differingOutside(w.canvas(), QRect(10, 10, 361, 361), handsAndPlate(*w.win),
                                  picture(missing ? "BAN" : "BANFUN")),
                 0);
        QVERIFY(w.boxes->calls.empty());
    }

    // Hidden plates leave the face's own green corner, framed or not, on either half of the
    // day; the plate at the read-out stays.
    void hiddenPlatesLeaveTheFacesCorner_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("faintHour"); // the right answer's hour shown faint, or -1
        QTest::newRow("morning") << 10 << -1;
        QTest::newRow("afternoon") << 14 << -1;
        QTest::newRow("morning, the answer in the afternoon") << 10 << 22;
        QTest::newRow("afternoon, the answer in the morning") << 14 << 2;
    }
    void hiddenPlatesLeaveTheFacesCorner() {
        QFETCH(int, hour);
        QFETCH(int, faintHour);
        World w(10, 8);
        w.show();
        setHands(*w.win, hour, 8);
        State& s = w.win->stateForTests();
    // The idle panel reads the time without the half of the day when it is not asked: the
    // readings are off so that only the face is compared.
        s.modes.yomi = false;
        s.quiz.kji = static_cast<int16_t>(faintHour);
        s.quiz.kfun = 30;
        w.win->followState();
        const QImage shown = w.freshPaint();
        s.course.anyHalfOfDay = s.course.platesHidden = true;
        w.win->followState();
        const QImage corner = picture("BAN").copy(0, 0, 64, 40);
        for (const QImage& img : {w.canvas(), w.screen()}) {
            QCOMPARE(img.copy(10, 10, 64, 40), corner);
            QCOMPARE(img.copy(400, 25, 54, 38), shown.copy(400, 25, 54, 38));
        }
        s.course.platesHidden = false;
        w.win->followState();
        QCOMPARE(differingPixels(w.screen(), shown), 0);
        QCOMPARE(differingPixels(w.freshPaint(), shown), 0);
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
