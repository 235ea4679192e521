// The face and digit pictures on the window, the digital read-out, and pictures that fail.
#include "tests/support/World.h"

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

// One step away from the 0x008000 of BAN's corners and the plates' strips, so ground showing
// through there cannot pass for a drawn picture.
const QRgb kGround = qRgb(0, 127, 0);

// Replaces whatever the window has already painted, so that any pixel of another colour afterwards
// comes from the call under test.
void fillGround(World& w) {
    w.win->canvas().image().fill(kGround);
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

// Each test builds its own World, sets the read-out state or the missing pictures, draws through
// an Hdc on the window's canvas, and then compares the canvas pixel by pixel and looks at the
// recorded message boxes.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void showBANPlacesThePictures() {
        World w(10, 8);
        fillGround(w);
        bool ok = false;
        {
            // The inner braces end the Hdc before the canvas is read, here and in the tests below.
            Hdc dc(w.win->canvas());
            ok = w.win->showBAN(dc);
        }
        QVERIFY(ok);
        const QImage img = w.canvas();
        QCOMPARE(img.copy(10, 10, 361, 361), picture("BAN"));
        QCOMPARE(img.copy(400, 105, 60, 60), picture("MINI"));
        QCOMPARE(img.copy(570, 105, 60, 60), picture("MOJI"));
        // Only those three places were drawn on.
        QImage rest = img;
        for (const QRect& r :
             {QRect(10, 10, 361, 361), QRect(400, 105, 60, 60), QRect(570, 105, 60, 60)})
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    rest.setPixel(x, y, kGround);
        // With the three places painted back to ground, the count equals the whole area only if no
        // pixel elsewhere was changed.
        QCOMPARE(countColour(rest, rest.rect(), kGround), rest.width() * rest.height());
        QVERIFY(w.boxes->calls.empty());
    }

    // go2 is the plate before the call and go2After the one showJI must leave behind. With plate 0
    // the hour is shown as it is; with the others it is shown on a twelve-hour scale.
    void showJI_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("go2");
        QTest::addColumn<int>("go2After");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("shown");
        QTest::newRow("midnight, morning") << 0 << 1 << 1 << "GO1" << 0;
        // Noon reads 0 in the afternoon, not 12, just as midnight reads 0 in the morning.
        QTest::newRow("noon, afternoon") << 12 << 2 << 2 << "GO2" << 0;
        QTest::newRow("23 in 24-hour form") << 23 << 0 << 0 << "GO0" << 23;
        // The hour outranks a stale plate: 15 with the morning plate switches to afternoon and
        // shows 15 - 12 = 3.
        QTest::newRow("15 corrects morning to afternoon") << 15 << 1 << 2 << "GO2" << 3;
        QTest::newRow("9 corrects afternoon to morning") << 9 << 2 << 1 << "GO1" << 9;
        QTest::newRow("11 in the morning") << 11 << 1 << 1 << "GO1" << 11;
        QTest::newRow("10 in 24-hour form") << 10 << 0 << 0 << "GO0" << 10;
    }
    void showJI() {
        QFETCH(int, hour);
        QFETCH(int, go2);
        QFETCH(int, go2After);
        QFETCH(QString, plate);
        QFETCH(int, shown);
        World w(10, 8);
        fillGround(w);
        // A two-digit hour first, so that a shorter one must blank it.
        w.win->stateForTests().readout.now.hour = 22;
        // In 24-hour form 22 is drawn with both digits, over columns 475 to 488 and 491 to 504. A
        // single digit covers only 483 to 496, so anything left unblanked would show on both sides
        // of it.
        w.win->stateForTests().readout.go2 = Plate24;
        {
            Hdc dc(w.win->canvas());
            w.win->showJI(dc);
        }
        w.win->stateForTests().readout.now.hour = static_cast<uint8_t>(hour);
        w.win->stateForTests().readout.go2 = static_cast<Plate>(go2);
        {
            Hdc dc(w.win->canvas());
            w.win->showJI(dc);
        }
        // showJI does more than paint: it writes the corrected plate back into the state, where
        // later drawing will find it.
        QCOMPARE(w.win->state().readout.go2, go2After);
        const QImage img = w.canvas();
        QCOMPARE(img.copy(400, 25, 54, 38), picture(plate));
        QCOMPARE(img.copy(kHourBox), expectedBox(kHourBox, shown, QPoint(490, 40)));
        QVERIFY(w.boxes->calls.empty());
    }

    void showFUN_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("minute");
        QTest::newRow("7") << 0 << 7;
        QTest::newRow("42") << 0 << 42;
        // Zero is still drawn as one digit; the box is not left empty.
        QTest::newRow("0") << 59 << 0;
        QTest::newRow("10 to 9 leaves no trace") << 10 << 9;
        QTest::newRow("59") << 8 << 59;
    }
    void showFUN() {
        QFETCH(int, before);
        QFETCH(int, minute);
        World w(10, 8);
        fillGround(w);
        // Both minutes are drawn on the same canvas with no refill between, so the second call
        // itself has to wipe out the digits of the first.
        for (int m : {before, minute}) {
            w.win->stateForTests().readout.now.minute = static_cast<uint8_t>(m);
            Hdc dc(w.win->canvas());
            w.win->showFUN(dc);
        }
        QCOMPARE(w.canvas().copy(kMinuteBox), expectedBox(kMinuteBox, minute, QPoint(575, 40)));
    }

    // The places of the digits, as stated: 7 at (568, 28); 42 as 4 at (560, 28), 2 at (576, 28).
    void showFUNDigitPlaces() {
        World w(10, 8);
        w.win->stateForTests().readout.now.minute = 42;
        {
            Hdc dc(w.win->canvas());
            w.win->showFUN(dc);
        }
        // Fixed numbers, worked out apart from expectedBox: the 4 starts at 575 - 8 - 7 = 560, the
        // 2 at 575 + 8 - 7 = 576, and both at row 40 - 12 = 28.
        QCOMPARE(w.canvas().copy(560, 28, 14, 22), picture("NUM_4"));
        QCOMPARE(w.canvas().copy(576, 28, 14, 22), picture("NUM_2"));
        w.win->stateForTests().readout.now.minute = 7;
        {
            Hdc dc(w.win->canvas());
            w.win->showFUN(dc);
        }
        QCOMPARE(w.canvas().copy(568, 28, 14, 22), picture("NUM_7"));
    }

    // The box is blanked with the default pen and brush even when the surface has others.
    void readOutBoxIgnoresTheSurfacesPenAndBrush() {
        World w(10, 8);
        w.win->stateForTests().readout.now.minute = 5;
        {
            Hdc dc(w.win->canvas());
            // A wide yellow pen and a green brush would show at once in the outline or the filling
            // if showFUN drew with them.
            dc.selectPen(Pen{QColor(255, 255, 0), 3});
            dc.selectBrush(Brush{QColor(0, 127, 0)});
            w.win->showFUN(dc);
            // The caller's pen and brush must be selected again when showFUN returns. This is
            // checked while dc still exists.
            QCOMPARE(dc.pen(), (Pen{QColor(255, 255, 0), 3}));
            QCOMPARE(dc.brush(), Brush{QColor(0, 127, 0)});
        }
        QCOMPARE(w.canvas().copy(kMinuteBox), expectedBox(kMinuteBox, 5, QPoint(575, 40)));
    }

    void missingPictures_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<int>("boxes");
        QTest::newRow("units digit of 42") << "minute 42" << QStringList{"NUM_2"} << 1;
        // One missing picture, but 11 needs it twice, and each failed attempt brings its own box.
        QTest::newRow("both digits of 11") << "minute 11" << QStringList{"NUM_1"} << 2;
        QTest::newRow("the afternoon plate") << "hour 15" << QStringList{"GO2"} << 1;
    }
    // One message box for every picture that fails; the rest is drawn as usual.
    void missingPictures() {
        QFETCH(QString, what);
        QFETCH(QStringList, missing);
        QFETCH(int, boxes);
        World w(10, 8);
        fillGround(w);
        w.pictures->missing = missing;
        const QImage before = w.canvas();
        // The row's text selects the call and carries its number: mid(7) skips "minute " and
        // leaves 42, mid(5) skips "hour " and leaves 15.
        if (what.startsWith("minute")) {
            w.win->stateForTests().readout.now.minute = static_cast<uint8_t>(what.mid(7).toInt());
            Hdc dc(w.win->canvas());
            w.win->showFUN(dc);
        } else {
            w.win->stateForTests().readout.now.hour = static_cast<uint8_t>(what.mid(5).toInt());
            // Hour 15 already agrees with the afternoon plate, so no correction takes place and
            // GO2 is the picture that fails.
            w.win->stateForTests().readout.go2 = Afternoon;
            Hdc dc(w.win->canvas());
            w.win->showJI(dc);
        }
        QCOMPARE(int(w.boxes->calls.size()), boxes);
        for (const BoxCall& c : w.boxes->calls) {
            QCOMPARE(c.text, kFailed);
            QCOMPARE(c.caption, kError);
            QCOMPARE(c.flags, unsigned(MB_OK));
        }
        const QImage img = w.canvas();
        if (what.startsWith("minute")) {
            // Passing the same missing list leaves out just those digits, so blanking, outline and
            // any remaining digit are still checked.
            QCOMPARE(img.copy(kMinuteBox),
                     expectedBox(kMinuteBox, what.mid(7).toInt(), QPoint(575, 40), missing));
        } else {
            // The plate's place is left as it was; the hour is drawn.
            QCOMPARE(img.copy(400, 25, 54, 38), before.copy(400, 25, 54, 38));
            // The hour is 15 - 12 = 3; a failed plate must not stop it from being drawn.
            QCOMPARE(img.copy(kHourBox), expectedBox(kHourBox, 3, QPoint(490, 40)));
        }
    }

    // A failure in showBAN ends it: the later pictures are not drawn.
    void showBANStopsAtTheFirstFailure_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("ban");
        QTest::addColumn<bool>("mini");
        QTest::addColumn<bool>("moji");
        // The rows follow the drawing order BAN, MINI, MOJI, so a picture is expected only if it
        // comes before the missing one.
        QTest::newRow("BAN missing") << "BAN" << false << false << false;
        QTest::newRow("MINI missing") << "MINI" << true << false << false;
        QTest::newRow("MOJI missing") << "MOJI" << true << true << false;
    }
    void showBANStopsAtTheFirstFailure() {
        QFETCH(QString, missing);
        QFETCH(bool, ban);
        QFETCH(bool, mini);
        QFETCH(bool, moji);
        World w(10, 8);
        fillGround(w);
        w.pictures->missing = QStringList{missing};
        // Forgets the names recorded so far, so the last check sees only what showBAN asks for.
        w.pictures->loaded.clear();
        // Starts as the opposite of the expected result, so only the return value of showBAN can
        // make the check pass.
        bool ok = true;
        {
            Hdc dc(w.win->canvas());
            ok = w.win->showBAN(dc);
        }
        QVERIFY(!ok);
        QCOMPARE(w.boxes->calls.size(), size_t(1));
        QCOMPARE(w.boxes->calls[0].text, kFailed);
        QCOMPARE(w.boxes->calls[0].caption, kError);
        const QImage img = w.canvas();
        const auto drawn = [&](const char* name, QRect r) {
            return img.copy(r) == picture(QString::fromLatin1(name));
        };
        // Stricter than not being drawn: a half-painted picture would fail drawn and this check
        // alike.
        const auto untouched = [&](QRect r) {
            return countColour(img, r, kGround) == r.width() * r.height();
        };
        QCOMPARE(drawn("BAN", QRect(10, 10, 361, 361)), ban);
        QCOMPARE(drawn("MINI", QRect(400, 105, 60, 60)), mini);
        QCOMPARE(drawn("MOJI", QRect(570, 105, 60, 60)), moji);
        if (!ban) QVERIFY(untouched(QRect(10, 10, 361, 361)));
        if (!mini) QVERIFY(untouched(QRect(400, 105, 60, 60)));
        if (!moji) QVERIFY(untouched(QRect(570, 105, 60, 60)));
        // After a failure at BAN or MINI, MOJI must not even be requested from the loader.
        if (!mini) QVERIFY(!w.pictures->loaded.contains("MOJI"));
    }

    // Numbers that have no digit picture are refused like a missing picture, drawing nothing.
    void showNUMRefusesWhatIsNotADigit_data() {
        QTest::addColumn<int>("num");
        // The two values lie directly outside the digits 0 to 9, one at each end.
        QTest::newRow("10") << 10;
        QTest::newRow("-1") << -1;
    }
    void showNUMRefusesWhatIsNotADigit() {
        QFETCH(int, num);
        World w(10, 8);
        fillGround(w);
        bool ok = true;
        {
            Hdc dc(w.win->canvas());
            ok = w.win->showNUM(dc, static_cast<int16_t>(num), 100, 100);
        }
        QVERIFY(!ok);
        QCOMPARE(w.boxes->calls.size(), size_t(1));
        // The whole canvas must still be ground, wherever a wrong digit might have landed.
        QCOMPARE(countColour(w.canvas(), QRect(QPoint(0, 0), w.canvas().size()), kGround),
                 w.canvas().width() * w.canvas().height());
    }

    void showGODrawsThePlateAtItsCorner_data() {
        QTest::addColumn<int>("go");
        for (int g = 0; g <= 2; ++g)
            QTest::newRow(qPrintable(QStringLiteral("GO%1").arg(g))) << g;
    }
    void showGODrawsThePlateAtItsCorner() {
        QFETCH(int, go);
        World w(10, 8);
        fillGround(w);
        bool ok = false;
        {
            Hdc dc(w.win->canvas());
            ok = w.win->showGO(dc, static_cast<int16_t>(go), 10, 10);
        }
        QVERIFY(ok);
        // The position given to showGO is the plate's top left corner, so the 54 x 38 picture is
        // expected from (10, 10) onwards.
        QCOMPARE(w.canvas().copy(10, 10, 54, 38), picture(QStringLiteral("GO%1").arg(go)));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
