// Putting a question on the clock, worded from the window's own phrase fields.
#include "core/moves.h"
#include "core/wording.h"
#include "tests/quizworld.h"

#include <QTest>

namespace {
// Puts the present question with the session's own phrases, as a test step does, and has the
// views and the bars follow.
void putPresent(KurunWindow& k) {
    k.followState(putQuestion(k.stateForTests(), k.session().phrases()));
}
} // namespace

class TestPutting : public QObject {
    Q_OBJECT
private slots:
    // The session words its questions from its own phrase fields, which are the program's texts.
    void windowPhrasesAreTheProgramsTexts() {
        World w;
        const Phrases a = w.win->session().phrases(), b;
        const QString got[] = {a.gozen, a.gogo, a.mae,  a.noti, a.ji,    a.fun,  a.ni,  a.to,  a.no,
                               a.wo,    a.kara, a.koku, a.kan,  a.kurun, a.moji, a.ima, a.sugi};
        const QString want[] = {b.gozen, b.gogo,  b.mae,  b.noti, b.ji,   b.fun,
                                b.ni,    b.to,    b.no,   b.wo,   b.kara, b.koku,
                                b.kan,   b.kurun, b.moji, b.ima,  b.sugi};
        for (size_t i = 0; i < std::size(got); ++i)
            QCOMPARE(got[i], want[i]);
    }

    void putting_data() {
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<bool>("onHands");
        QTest::addColumn<bool>("onDigits");
        QTest::newRow("type 0, p.m.") << m(0, 15, 40) << true << false;
        QTest::newRow("type 0, a.m.") << m(0, 3, 0) << true << false;
        QTest::newRow("type 1") << m(1, 23, 0) << false << true;
        QTest::newRow("type 2") << m(2, 9, 30) << false << false;
        QTest::newRow("type 3") << m(3, 0, 10, -2, 15) << true << false;
        QTest::newRow("type 4") << m(4, 0, 0, 3, 0) << false << true;
        QTest::newRow("type 5") << m(5, 0, 0, 0, 45) << false << false;
    }
    // The given time goes onto one side, which is locked with copying; types 2 and 5 leave
    // both sides as they were and unlock everything.
    void putting() {
        QFETCH(Mondai, q);
        QFETCH(bool, onHands);
        QFETCH(bool, onDigits);
        QuizWorld w;
        KurunWindow& k = *w.win;
        w.setHands(6, 7);
        w.setDigits(20, 21);
        k.followState(HandsMoved | kDigitsShown | kThumbs); // as the moves that set them would
        k.stateForTests().modes.tfix = k.stateForTests().modes.mfix = k.stateForTests().modes.bfix =
            1;
        k.stateForTests().quiz.test = 1;
        k.stateForTests().quiz.qno = 3;
        k.stateForTests().quiz.toi[3] = q;
        putPresent(k);
        QCOMPARE(k.state().quiz.qtxt, questionText(3, k.state().quiz.toi[3]));
        QVERIFY(k.state().quiz.qtxt.startsWith(QStringLiteral("だい 4 もん\n")));
        QCOMPARE(k.state().modes.tfix, onHands ? 1 : 0);
        QCOMPARE(k.state().modes.mfix, onDigits ? 1 : 0);
        QCOMPARE(k.state().modes.bfix, onHands || onDigits ? 1 : 0);
        QCOMPARE(k.state().hands.ji, onHands ? q.qh : 6);
        QCOMPARE(k.state().hands.fun, onHands ? q.qm : 7);
        QCOMPARE(k.state().hands.go, k.state().hands.ji < 12 ? 1 : 2);
        QCOMPARE(int(k.state().readout.now.hour), onDigits ? q.qh : 20);
        QCOMPARE(int(k.state().readout.now.minute), onDigits ? q.qm : 21);
        QCOMPARE(k.sji->position(), 24 - k.state().readout.now.hour);
        QCOMPARE(k.sfun->position(), 60 - k.state().readout.now.minute);
        QVERIFY(w.boxes->calls.empty());
    }

    // Putting a question with a backward offset twice (a retry) keeps its text and target.
    void puttingTwiceKeepsTextAndTarget() {
        QuizWorld w;
        KurunWindow& k = *w.win;
        k.stateForTests().quiz.test = 1;
        k.stateForTests().quiz.qno = 5;
        k.stateForTests().quiz.toi[5] = m(3, 0, 10, -2, 15);
        putPresent(k);
        const QString first = k.state().quiz.qtxt;
        QCOMPARE(k.state().quiz.toi[5].dm, -15);
        QCOMPARE(targetTime(k.state().quiz.toi[5]), (ClockTime{21, 55}));
        putPresent(k);
        QCOMPARE(k.state().quiz.qtxt, first);
        QCOMPARE(
            k.state().quiz.qtxt,
            QStringLiteral("だい 6 もん\nはりから2時間15分まえの時こくに，すうじを合わせなさい。"));
        QCOMPARE(k.state().quiz.toi[5].dm, -15);
        QCOMPARE(targetTime(k.state().quiz.toi[5]), (ClockTime{21, 55}));
    }

    // Putting a question moves the hands on screen.
    void puttingRedrawsTheHands() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        k.stateForTests().quiz.test = 1;
        k.stateForTests().quiz.qno = 0;
        k.stateForTests().quiz.toi[0] = m(0, 3, 0);
        putPresent(k);
        const QImage img = w.screen();
        // Minute hand straight up in blue, hour hand towards 3 o'clock in red.
        QCOMPARE(img.pixel(190, 100) & 0xFFFFFF, 0x0000FFu);
        QCOMPARE(img.pixel(260, 190) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(differingPixels(img, w.freshPaint()), 0);
    }
};

QTEST_MAIN(TestPutting)
#include "test_putting.moc"
