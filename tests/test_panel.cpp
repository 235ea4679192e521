// The question panel: marks, time bar, question text and result line.
#include "core/geometry.h"
#include "core/linebreak.h"
#include "core/wording.h"
#include "idioms/Hdc.h"
#include "tests/support/World.h"

#include <QFontMetrics>
#include <QTest>

namespace {

constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kCyan = 0x00FFFF,
               kGreen = 0x00FF00;

QRgb at(const QImage& img, int x, int y) {
    // QImage::pixel gives the alpha in the top byte; the mask drops it so that the result compares
    // equal to the constants above.
    return img.pixel(x, y) & 0xFFFFFF;
}

// Bounding box of progress mark i, exclusive of its right and bottom edges.
QRect markBox(int i) {
    const Rect16 r = layout::markRect(i);
    // The two-point constructor of QRect includes both points, hence the 1 taken off right and
    // bottom. The box comes out 16 by 16 pixels.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Puts a running test into the window by hand, as the test flow would leave it.
void runningTest(KurunWindow& win, std::array<int8_t, 10> marks, int qno) {
    // This sets state and draws nothing. It leaves the question unjudged and without a time limit,
    // so a test that wants a limit or a result must set it after this call.
    win.stateForTests().quiz.test = 1;
    win.stateForTests().quiz.answer = 0;
    win.stateForTests().quiz.ques = marks;
    win.stateForTests().quiz.qno = static_cast<int16_t>(qno);
    win.stateForTests().quiz.qmax = 0;
    win.stateForTests().quiz.qtime = 0;
    win.stateForTests().quiz.qtxt = QStringLiteral("はりを　３時に　合わせなさい。");
}

// The views follow the state set by hand; what they show.
QImage drawPanel(World& w) {
    w.win->followState();
    return w.canvas();
}

enum class Tint { Other, White, Dark, Blue, Red };
// Text is drawn smoothed, so its colour is judged by the dominant channel, not exactly.
Tint tint(QRgb c) {
    // The four classes exclude one another, so the order of the tests is free. Half-smoothed edge
    // pixels, such as a mid grey, fall into Other; counts of ink are therefore lower than the area
    // the letters cover.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (r > 240 && g > 240 && b > 240) return Tint::White;
    if (r < 110 && g < 110 && b < 110) return Tint::Dark;
    if (b > 150 && r < 110 && g < 110) return Tint::Blue;
    if (r > 150 && g < 110 && b < 110) return Tint::Red;
    return Tint::Other;
}

int countTint(const QImage& img, const QRect& r, Tint t) {
    int n = 0;
    // QRect's bottom() and right() are the last pixels inside, so both loops run up to and
    // including them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += tint(img.pixel(x, y)) == t ? 1 : 0;
    return n;
}

} // namespace

class TestPanel : public QObject {
    Q_OBJECT
private slots:
    // Every question breaks into its header and at most two lines at the panel's width, so
    // that the right time after a mistake keeps the line under them.
    void everyQuestionLeavesTheAnswerLine() {
        // The measure holds only if this is the font and width the panel itself draws with.
        const QFontMetricsF fm(defaultFont());
        const double width = layout::kQuestionText.width();
        int most = 0;
        QString longest;
        for (int type = 0; type <= 5; ++type)
            for (int dh = -3; dh <= 3; ++dh)
                for (int dm = 0; dm < 60; dm += 5)
                    for (int qh : {0, 11, 12, 23})
                        for (int qm : {0, 5, 35, 55}) {
                            // The loops give 6 x 7 x 12 x 4 x 4 = 8064 questions. The hours stand
                            // at both ends of each half of the day, and the minutes mix one and
                            // two digits with the full hour.
                            Mondai q{int16_t(type), int16_t(qh), int16_t(qm), int16_t(dh),
                                     int16_t(dm)};
                            const QString text = questionText(9, q);
                            const QStringList lines = breakLines(
                                text, width,
                                [&fm](QStringView t) { return fm.horizontalAdvance(t.toString()); });
                            // The strict comparison keeps the first of the longest questions,
                            // which is printed with its breaks shown as bars if the check fails.
                            if (lines.size() > most) {
                                most = int(lines.size());
                                longest = lines.join(QLatin1Char('|'));
                            }
                        }
        // Three is the header and two lines of text.
        QVERIFY2(most <= 3, qPrintable(longest));
    }

    // Outside a test: a white panel, ten white rings and an empty bar, whatever the test fields
    // still hold from an earlier test.
    // With the time in words switched on, the hands' and the digits' readings are the only ink
    // inside the panel, in black, each in its own block.
    void idleArea_data() {
        // The two columns are independent, so the four rows cover each combination of stale fields
        // and readings.
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("reading");
        QTest::newRow("fresh start") << false << false;
        QTest::newRow("after a test") << true << false;
        QTest::newRow("fresh start, time in words") << false << true;
        QTest::newRow("after a test, time in words") << true << true;
    }
    void idleArea() {
        QFETCH(bool, stale);
        QFETCH(bool, reading);
        World w(10, 8);
        w.win->stateForTests().modes.yomi = reading ? 1 : 0;
        if (stale) {
            runningTest(*w.win, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1}, 9);
            w.win->stateForTests().quiz.answer = 1;
            w.win->stateForTests().quiz.atxt = QStringLiteral("正かい，よくできました。");
            w.win->stateForTests().quiz.qmax = 40;
            w.win->stateForTests().quiz.qtime = 17;
            // This has to come after runningTest(), which switches the test on. The fields above
            // would otherwise show: 17 of 40 ticks alone would fill 80 pixels of the bar.
            w.win->stateForTests().quiz.test = 0;
        }
        const QImage img = drawPanel(w);

        // Panel (395, 230, 635, 340): black outline on its edge pixels, white inside.
        const QRect panel(QPoint(395, 230), QPoint(634, 339));
        // One pixel less on each side leaves out the outline: 396 to 633 across and 231 to 338
        // down.
        const QRect inside = panel.adjusted(1, 1, -1, -1);
        if (reading) {
            // The two blocks are equally high, 46 rows each, with 6 blank rows between them.
            const QRect hands(QPoint(400, 238), QPoint(629, 283));
            const QRect digits(QPoint(400, 290), QPoint(629, 335));
            QVERIFY(countTint(img, hands, Tint::Dark) > 20);
            QVERIFY(countTint(img, digits, Tint::Dark) > 20);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    const Tint t = tint(img.pixel(x, y));
                    // Within the blocks grey smoothing pixels are expected, so just blue and red
                    // are refused. Outside them anything but white is a failure.
                    if (hands.contains(x, y) || digits.contains(x, y)) {
                        if (t == Tint::Blue || t == Tint::Red)
                            QFAIL(qPrintable(QStringLiteral("colour at (%1, %2)").arg(x).arg(y)));
                    } else if (t != Tint::White) {
                        QFAIL(qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
                    }
                }
        } else {
            QCOMPARE(countColour(img, inside, kWhite), inside.width() * inside.height());
        }
        for (QPoint p : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight(),
                         QPoint(500, 230), QPoint(395, 300)})
            QCOMPARE(at(img, p.x(), p.y()), kBlack);
        // The panel's right edge, 635, is exclusive: the outline is at 634 and the pixel beside it
        // is already white. The same holds on the left at 394.
        QCOMPARE(at(img, 394, 300), kWhite);
        QCOMPARE(at(img, 635, 300), kWhite);

        for (int i = 0; i < 10; ++i) {
            const QRect box = markBox(i);
            QCOMPARE(at(img, box.center().x(), box.center().y()), kWhite);
            // Row 207 is where a ring reaches its box's left and right edges; the corners of the
            // box lie outside the circle.
            QCOMPARE(at(img, box.left(), 207), kBlack);
            QCOMPARE(at(img, box.right(), 207), kBlack);
            QCOMPARE(at(img, box.center().x(), box.top()), kBlack);
            QCOMPARE(at(img, box.center().x(), box.bottom()), kBlack);
            QCOMPARE(at(img, box.left(), box.top()), kWhite); // outside the ring
            QCOMPARE(at(img, box.right() + 1, 207), kWhite);
            // 256 is the whole 16 by 16 box, so the ring is pure black and white, without smoothed
            // pixels.
            QCOMPARE(countColour(img, box, kWhite) + countColour(img, box, kBlack), 256);
        }

        // Bar (445, 220, 635, 225): outline, white inside, nothing green or black within.
        QCOMPARE(countColour(img, QRect(QPoint(446, 221), QPoint(633, 223)), kWhite), 188 * 3);
        // Columns 445 to 634 are 190 pixels, the full length that the time bar below is measured
        // in.
        QCOMPARE(countColour(img, QRect(QPoint(445, 220), QPoint(634, 220)), kBlack), 190);
        QCOMPARE(countColour(img, QRect(QPoint(445, 224), QPoint(634, 224)), kBlack), 190);
        QCOMPARE(at(img, 445, 222), kBlack);
        QCOMPARE(at(img, 634, 222), kBlack);
        QCOMPARE(at(img, 444, 222), kWhite);
        QCOMPARE(at(img, 635, 222), kWhite);
    }

    void marksShowEachResult() {
        World w(10, 8);
        // 0 is not answered yet, 1 wrong and 2 right. The row mixes them so that a mark drawn in
        // its neighbour's place would show.
        const std::array<int8_t, 10> marks{0, 1, 2, 2, 0, 1, 0, 0, 2, 1};
        runningTest(*w.win, marks, 4);
        const QImage img = drawPanel(w);
        for (int i = 0; i < 10; ++i) {
            const QRect box = markBox(i);
            // An unanswered mark is black inside while a test runs, unlike the white rings outside
            // a test.
            const QRgb fill = marks[i] == 1 ? kRed : marks[i] == 2 ? kCyan : kBlack;
            QCOMPARE(at(img, box.center().x(), box.center().y()), fill);
            QCOMPARE(at(img, box.left(), 207), kBlack);
            QCOMPARE(at(img, box.left(), box.top()), kWhite);
            // A black fill is already part of the black count below and would be added twice.
            const int others = fill == kBlack ? 0 : countColour(img, box, fill);
            QCOMPARE(others + countColour(img, box, kBlack) + countColour(img, box, kWhite), 256);
        }
    }

    // The teacher's choice puts a ring on a right mark and a cross on a wrong one, only there,
    // at any scale; off, the marks are what they were, and a change is repainted at once.
    void marksShowShapesWhenChosen_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("3") << 3.0;
    }
    void marksShowShapesWhenChosen() {
        QFETCH(double, scale);
        World w(10, 8, 0, [scale](World& x) { x.scale = scale; });
        w.show();
        const std::array<int8_t, 10> marks{2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        runningTest(*w.win, marks, 2);
        const QImage off = drawPanel(w);
        w.win->performCommand(1021);
        QVERIFY(w.preferences->shapes);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        const QImage on = w.canvas();
        saveRender(on, QStringLiteral("marks_shaped_x%1").arg(scale));
        QRect changed;
        QVERIFY(differingPixels(off, on, &changed) > 0);
        const auto device = [scale](const QRect& r) {
            return QRect(
                QPoint(int(r.left() * scale), int(r.top() * scale)),
                QPoint(int((r.right() + 1) * scale) - 1, int((r.bottom() + 1) * scale) - 1));
        };
        QVERIFY(device(markBox(0).united(markBox(1))).contains(changed));
        // The device pixel at layout point (x, y), its centre the mark's own.
        const auto pixel = [&](double x, double y) {
            return at(on, int(x * scale), int(y * scale));
        };
        const QPointF c = QRectF(markBox(0)).center(); // the ring's
        QCOMPARE(pixel(c.x(), c.y()), kCyan);
        for (double d : {-3.5, 3.5}) {
            QCOMPARE(pixel(c.x() + d, c.y()), kBlack);
            QCOMPARE(pixel(c.x(), c.y() + d), kBlack);
        }
        const QPointF x = QRectF(markBox(1)).center(); // the cross's
        QCOMPARE(pixel(x.x(), x.y()), kBlack);
        for (double d : {-2.5, 2.5}) {
            QCOMPARE(pixel(x.x() + d, x.y() + d), kBlack);
            QCOMPARE(pixel(x.x() + d, x.y() - d), kBlack);
        }
        QCOMPARE(pixel(x.x(), x.y() - 3.5), kRed);
        // Off again: the picture of before.
        w.win->performCommand(1021);
        QVERIFY(!w.preferences->shapes);
        QCOMPARE(differingPixels(w.screen(), off), 0);
        // Kept for the next start.
        World again(10, 8, 0, [scale](World& x) {
            x.scale = scale;
            x.preferences->shapes = true;
        });
        runningTest(*again.win, marks, 2);
        QCOMPARE(differingPixels(drawPanel(again), on), 0);
    }

    // The used time grows from the right end in whole pixels: 635 - qtime * 190 / qmax.
    void timeBar_data() {
        QTest::addColumn<int>("qmax");
        QTest::addColumn<int>("qtime");
        QTest::addColumn<int>("used"); // -1: an empty white bar
        QTest::newRow("no limit") << 0 << 3 << -1;
        QTest::newRow("timed, not started") << 40 << 0 << 0;
        // 190 / 40 is 4.75, cut to 4 pixels.
        QTest::newRow("10 s, first tick") << 40 << 1 << 4;
        QTest::newRow("10 s, half") << 40 << 20 << 95;
        QTest::newRow("5 s, third tick") << 20 << 3 << 28;
        // 190 / 240 is less than one pixel, so the first tick does not show yet.
        QTest::newRow("60 s, first tick") << 240 << 1 << 0;
        QTest::newRow("60 s, last tick but one") << 240 << 239 << 189;
        QTest::newRow("time up") << 40 << 40 << 190;
        // 45 ticks of 40 would give 213 pixels; the bar has to stop at its full 190.
        QTest::newRow("past the limit") << 40 << 45 << 190;
    }
    void timeBar() {
        QFETCH(int, qmax);
        QFETCH(int, qtime);
        QFETCH(int, used);
        World w(10, 8);
        runningTest(*w.win, {}, 0);
        w.win->stateForTests().quiz.qmax = static_cast<int16_t>(qmax);
        w.win->stateForTests().quiz.qtime = static_cast<int16_t>(qtime);
        const QImage img = drawPanel(w);

        QCOMPARE(countColour(img, QRect(QPoint(445, 220), QPoint(634, 220)), kBlack), 190);
        QCOMPARE(countColour(img, QRect(QPoint(445, 224), QPoint(634, 224)), kBlack), 190);
        QCOMPARE(at(img, 444, 222), kWhite);
        QCOMPARE(at(img, 635, 222), kWhite);
        QCOMPARE(at(img, 445, 222), kBlack);
        for (int y = 221; y <= 223; ++y)
            for (int x = 446; x <= 634; ++x) {
                // With 4 pixels used, 635 - 4 = 631 and columns 631 to 634 are black. With 0 used
                // no column here reaches 635 and all stay green.
                QRgb want = used < 0 ? kWhite : x >= 635 - used ? kBlack : kGreen;
                // The last column is the outline, black even when the bar is empty or nothing is
                // used.
                if (x == 634) want = kBlack;
                if (at(img, x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("bar pixel (%1, %2) is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(at(img, x, y), 6, 16, QLatin1Char('0'))));
            }
    }

    // The bar follows each tick's time; what the screen shows is what a whole repaint draws.
    void ticksLeaveWhatPaintDraws() {
        World w(10, 8);
        w.show();
        runningTest(*w.win, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 2);
        w.win->stateForTests().quiz.qmax = 40;
        drawPanel(w);
        for (int t = 1; t <= 7; ++t) {
            w.win->stateForTests().quiz.qtime = static_cast<int16_t>(t);
            w.win->followState();
            QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        }
        QCOMPARE(countColour(w.screen(), QRect(QPoint(602, 222), QPoint(634, 222)), kBlack), 33);
        QCOMPARE(countColour(w.canvas(), QRect(QPoint(602, 222), QPoint(634, 222)), kBlack), 33);
    }

    // A repaint between two ticks of a waiting question shows the mark in the phase the last
    // tick drew (yellow after the first), and the blink goes on from there.
    void repaintKeepsTheBlinkPhase() {
        World w(10, 8);
        w.show();
        QTest::mouseClick(w.win->bques, Qt::LeftButton); // the first question waits
        const QPoint mark = markBox(0).center();
        for (QRgb phase : {0xFFFF00u, kBlack, 0xFFFF00u}) {
            w.tick();
            QCOMPARE(at(w.canvas(), mark.x(), mark.y()), phase);
            QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
            w.win->repaintAll();
            QCOMPARE(at(w.screen(), mark.x(), mark.y()), phase);
        }
        QTest::mouseClick(w.win->bques, Qt::LeftButton); // judged: the mark shows the result
        QCOMPARE(at(w.canvas(), mark.x(), mark.y()),
                 w.win->state().quiz.ques[0] == 2 ? kCyan : kRed);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    void resultLine_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QString>("atxt");
        QTest::addColumn<int>("colour"); // 0 none, 1 blue, 2 red
        QTest::newRow("waiting") << 0 << 0 << QStringLiteral("正かい，よくできました。") << 0;
        QTest::newRow("correct") << 1 << 2 << QStringLiteral("正かい，よくできました。") << 1;
        QTest::newRow("wrong") << 1 << 1 << QStringLiteral("ざんねん，まちがいをたしかめよう。")
                               << 2;
        QTest::newRow("timed out") << 1 << 1 << QStringLiteral("時間切れ，ざんねんでした。") << 2;
    }
    void resultLine() {
        QFETCH(int, answer);
        QFETCH(int, mark);
        QFETCH(QString, atxt);
        QFETCH(int, colour);
        World w(10, 8);
        std::array<int8_t, 10> marks{};
        marks[5] = static_cast<int8_t>(mark);
        runningTest(*w.win, marks, 5);
        w.win->stateForTests().quiz.answer = static_cast<int16_t>(answer);
        w.win->stateForTests().quiz.atxt = atxt;
        const QImage img = drawPanel(w);

        const QRect q(QPoint(400, 235), QPoint(629, 299));
        const QRect a(QPoint(400, 300), QPoint(629, 334));
        QVERIFY(countTint(img, q, Tint::Dark) > 20); // the question, in black
        QCOMPARE(countTint(img, q, Tint::Blue) + countTint(img, q, Tint::Red), 0);
        const int blue = countTint(img, a, Tint::Blue), red = countTint(img, a, Tint::Red);
        QCOMPARE(countTint(img, a, Tint::Dark), 0);
        switch (colour) {
        case 0:
            QCOMPARE(countColour(img, a, kWhite), a.width() * a.height());
            break;
        case 1:
            QVERIFY(blue > 20);
            QCOMPARE(red, 0);
            break;
        default:
            QVERIFY(red > 20);
            QCOMPARE(blue, 0);
            break;
        }
    }

    // Text wraps in the question rectangle and nothing of it falls outside.
    void questionTextWrapsAndIsClipped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines"); // lines that must show ink, at least
        QTest::newRow("longest question")
            << QStringLiteral(
                   "ごご１１時５９分から１１時間５９分まえのじこくに，すうじを合わせなさい。")
            << 3;
        QTest::newRow("far too long")
            << QStringLiteral(
                   "ごご１１時５９分から１１時間５９分まえのじこくに，すうじを合わせなさい。"
                   "ごご１１時５９分から１１時間５９分まえのじこくに，すうじを合わせなさい。"
                   "ごご１１時５９分から１１時間５９分まえのじこくに，すうじを合わせなさい。")
            << 4;
        QTest::newRow("line break") << QStringLiteral("あ\nい") << 2;
        // A word with no place to break must still give ink, and the check below makes sure that
        // it does not run out of the rectangle.
        QTest::newRow("one unbroken word") << QString(80, QLatin1Char('W')) << 1;
    }
    void questionTextWrapsAndIsClipped() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        World w(10, 8);
        runningTest(*w.win, {}, 0);
        w.win->stateForTests().quiz.qtxt = text;
        w.win->stateForTests().quiz.answer = 1;
        w.win->stateForTests().quiz.atxt = QString();
        const QImage img = drawPanel(w);

        // Everything of the panel's inside that is not the text rectangle stays white.
        const QRect inside(QPoint(396, 231), QPoint(633, 338));
        // Four pixels at the sides and above, and the rows from 300 down, remain as a margin in
        // which any ink is a failure.
        const QRect q(QPoint(400, 235), QPoint(629, 299));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (!q.contains(x, y) && at(img, x, y) != kWhite)
                    QFAIL(qPrintable(
                        QStringLiteral("ink outside the text at (%1, %2)").arg(x).arg(y)));

        const int lineHeight = QFontMetrics(defaultFont()).lineSpacing();
        int inked = 0;
        // One band per text line, from the top of the rectangle for as long as a band starts
        // inside it.
        for (int band = 0; 235 + band * lineHeight < 300; ++band) {
            const QRect r(400, 235 + band * lineHeight, 230, lineHeight);
            // The last band may reach below the rectangle; it is cut there, so a partly visible
            // line still counts if it shows ink.
            if (countTint(img, r.intersected(q), Tint::Dark) > 0) ++inked;
        }
        QVERIFY2(inked >= lines, qPrintable(QStringLiteral("%1 lines").arg(inked)));
    }
};

// Unlike the tests of the moves, these need a full application object, for the window and for the
// fonts.
QTEST_MAIN(TestPanel)
#include "test_panel.moc"
