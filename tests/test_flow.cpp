// A whole test driven through the window's buttons, ticks, message boxes and end dialog.
#include "core/geometry.h"
#include "core/problems.h"
#include "core/rules.h"
#include "tests/quizworld.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// The set as it stands once every question has been put (backward offsets signed).
std::array<Mondai, 10> asPut(std::array<Mondai, 10> set) {
    // The set comes in by value, so signing the copy leaves the window's own questions as they
    // are. Tests take this copy right after the first press, when the later questions have not
    // been put, and compare it with the window's set after a whole round.
    for (Mondai& q : set)
        applyOffsetSign(q);
    return set;
}

// The questions once a round has put them all at time of day `t`: a question counted from now
// counts from the time it was put.
std::array<Mondai, 10> putAt(std::array<Mondai, 10> set, const dostime_t& t) {
    set = asPut(set);
    for (Mondai& q : set)
        if (kindOf(q) == QuestionKind::OffsetFromNow) {
            q.qh = t.hour;
            q.qm = t.minute;
        }
    return set;
}

QRgb markCentre(World& w, int i) {
    // The centre is found with integer halves, and the mask drops the alpha byte so that the
    // result compares with plain 0xRRGGBB values such as 0xFFFF00.
    const Rect16 r = layout::markRect(i);
    return w.canvas().pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2) & 0xFFFFFF;
}

// Answers the questions still open in turn; the indices in `wrong` are answered wrongly. The
// last answer ends the test.
void answerAll(QuizWorld& w, std::initializer_list<int> wrong = {}) {
    for (;;) {
        // The number has to be read before answering: the tenth judgement runs the score box and
        // the end dialog inside answerWith, and a new round started there has already moved qno
        // back.
        const int i = w.win->state().quiz.qno;
        w.answerWith(std::find(wrong.begin(), wrong.end(), i) == wrong.end());
        // After an ordinary judgement test is 1 and answer is 1. Test 0 means the end dialog
        // stopped the test; answer 0 means it started another round, whose first question is now
        // open and must not be answered here.
        if (w.win->state().quiz.test == 0 || w.win->state().quiz.answer == 0)
            return;    // the end dialog has run
        w.pressTest(); // "つぎ"
        // In a retry round the last open question may come before the tenth, and then the end is
        // only found by this press. An open question has answer 0, so a 1 here means that no
        // further question was put.
        if (w.win->state().quiz.answer == 1 || w.win->state().quiz.test == 0)
            return; // no question was left
    }
}

// The state a stop question answered No must leave alone.
struct Snapshot {
    int16_t test, answer, qno, qon, qtime, qmax, tid, tfix, mfix, bfix;
    std::array<int8_t, 10> ques;
    std::array<Mondai, 10> toi;
    QString qtxt, caption;
    bool timerRunning;
    // The defaulted comparison covers every member, so a field added to the struct is compared
    // without further work, provided snapshot() fills it too.
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(KurunWindow& k) {
    // The values are matched to the fields by position alone. The leading ten share one type, so
    // two of them swapped would still compile and would only mislabel the state; keep this list in
    // the order of the declaration.
    return {k.state().quiz.test,
            k.state().quiz.answer,
            k.state().quiz.qno,
            k.state().quiz.qon,
            k.state().quiz.qtime,
            k.state().quiz.qmax,
            k.tid(),
            k.state().modes.tfix,
            k.state().modes.mfix,
            k.state().modes.bfix,
            k.state().quiz.ques,
            k.state().quiz.toi,
            k.state().quiz.qtxt,
            k.bques->text(),
            k.timers().isRunning(2)};
}

// Puts the live clock on as its own handler leaves it, with the second hand on screen.
void startLiveClock(QuizWorld& w) {
    KurunWindow& k = *w.win;
    k.stateForTests().modes.move = 1;
    k.startLiveTimer();
    k.stateForTests().modes.tfix = 1;
    k.cmove->setChecked(true);
    k.followState();
}

} // namespace

class TestFlow : public QObject {
    Q_OBJECT
private slots:
    // Enter answers wherever the focus is while a test runs, then goes on; with no test it
    // does nothing.
    void enterAnswersFromAnywhere() {
        QuizWorld w({0});
        w.show();
        KurunWindow& k = *w.win;
        QApplication::setActiveWindow(&k);
        QVERIFY(QTest::qWaitForWindowActive(&k));
        k.sfun->setFocus();
        QTest::keyClick(k.sfun, Qt::Key_Return);
        QCOMPARE(k.state().quiz.test, 0);
        w.pressTest();
        for (QWidget* at : {static_cast<QWidget*>(k.sfun), static_cast<QWidget*>(k.faceStop())}) {
            at->setFocus();
            w.setAnswer(true);
            const int qno = k.state().quiz.qno;
            QTest::keyClick(at, Qt::Key_Return);
            QVERIFY(k.state().quiz.answer);
            QCOMPARE(k.state().quiz.ques[qno], 2);
            QTest::keyClick(at, Qt::Key_Enter);
            QVERIFY(!k.state().quiz.answer);
            QCOMPARE(k.state().quiz.qno, qno + 1);
        }
    }

    // Start, judge, next: captions, beeps, timer and result line.
    void threePressesFromIdle() {
        QuizWorld w({0});
        w.show();
        KurunWindow& k = *w.win;
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        w.pressTest();
        // Each press of the test button beeps once, whether it starts, judges or goes on;
        // answerWith presses it too, hence 2 after the answer and 3 after the next press.
        QCOMPARE(w.sound->beeps, 1);
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(k.state().quiz.qno, 0);
        QCOMPARE(k.bques->text(), QStringLiteral("答え"));
        // An entry of ques is 0 while the question is open, 1 once it was answered wrongly or
        // timed out, and 2 once it was answered rightly.
        QCOMPARE(k.state().quiz.ques, (std::array<int8_t, 10>{}));
        QCOMPARE(k.state().quiz.qtxt,
                 QStringLiteral("だい 1 もん\nはりの時こくに，すうじを合わせなさい。"));
        QCOMPARE(k.tid(), 2);
        QVERIFY(k.timers().isRunning(2));
        QCOMPARE(k.timers().interval(2), 250);
        // A qmax of 0 means no time limit, yet timer 2 still runs at 250 ms.
        QCOMPARE(k.state().quiz.qmax, 0);
        QCOMPARE(k.state().modes.tfix, 1);
        QCOMPARE(k.state().modes.bfix, 1);

        w.answerWith(true);
        QCOMPARE(w.sound->beeps, 2);
        QCOMPARE(k.state().quiz.answer, 1);
        QCOMPARE(k.bques->text(), QStringLiteral("つぎ"));
        QCOMPARE(k.state().quiz.ques[0], 2);
        QCOMPARE(k.state().quiz.atxt, QStringLiteral("正かい，よくできました。"));
        // Judging stops the timer and clears tid, so the time spent looking at the answer does not
        // count; the next question starts it again.
        QCOMPARE(k.tid(), 0);
        QVERIFY(!k.timers().isRunning(2));
        QCOMPARE(k.state().modes.tfix, 1); // the given side stays locked while the answer shows

        w.pressTest();
        QCOMPARE(w.sound->beeps, 3);
        QCOMPARE(k.state().quiz.qno, 1);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(k.bques->text(), QStringLiteral("答え"));
        QVERIFY(k.state().quiz.qtxt.startsWith(QStringLiteral("だい 2 もん\n")));
        QCOMPARE(k.tid(), 2);
        QVERIFY(w.boxes->calls.empty());
        QVERIFY(w.dialogs->opened.isEmpty());
    }

    void judging_data() {
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<int>("handsH");
        QTest::addColumn<int>("handsM");
        QTest::addColumn<int>("digitsH");
        QTest::addColumn<int>("digitsM");
        QTest::addColumn<bool>("right");
        QTest::newRow("type 0, digits right") << m(0, 15, 20) << 1 << 2 << 15 << 20 << true;
        QTest::newRow("type 0, digits 12 h off") << m(0, 15, 20) << 15 << 20 << 3 << 20 << false;
        QTest::newRow("type 1, hands right") << m(1, 15, 20) << 15 << 20 << 1 << 2 << true;
        QTest::newRow("type 1, hands at 3:20 a.m.") << m(1, 15, 20) << 3 << 20 << 15 << 20 << false;
        QTest::newRow("type 2, both right") << m(2, 11, 45) << 11 << 45 << 11 << 45 << true;
        QTest::newRow("type 2, hands wrong") << m(2, 11, 45) << 11 << 46 << 11 << 45 << false;
        QTest::newRow("type 2, digits wrong") << m(2, 11, 45) << 11 << 45 << 23 << 45 << false;
        QTest::newRow("type 3, 0:10 - 2 h 15")
            << m(3, 0, 10, -2, 15) << 0 << 10 << 21 << 55 << true;
        QTest::newRow("type 3, 0:10 + 2 h 15")
            << m(3, 0, 10, -2, 15) << 0 << 10 << 2 << 25 << false;
        QTest::newRow("type 3, 23:50 + 1 h 15")
            << m(3, 23, 50, 1, 15) << 23 << 50 << 1 << 5 << true;
        QTest::newRow("type 4, 23:50 + 1 h 15")
            << m(4, 23, 50, 1, 15) << 1 << 5 << 23 << 50 << true;
        QTest::newRow("type 4, 13:05 for 1:05")
            << m(4, 23, 50, 1, 15) << 13 << 5 << 1 << 5 << false;
        QTest::newRow("type 5, from 0:00") << m(5, 0, 0, -1, 30) << 22 << 30 << 22 << 30 << true;
        QTest::newRow("type 5, digits wrong")
            << m(5, 0, 0, -1, 30) << 22 << 30 << 23 << 30 << false;
    }
    // Only the side the child sets is judged, as a 24-hour time against the target.
    void judging() {
        QFETCH(Mondai, q);
        QFETCH(int, handsH);
        QFETCH(int, handsM);
        QFETCH(int, digitsH);
        QFETCH(int, digitsM);
        QFETCH(bool, right);
        QuizWorld w({0});
        w.show();
        w.pressTest();
        KurunWindow& k = *w.win;
        k.stateForTests().quiz.toi[0] = q;
        k.followState(putQuestion(k.stateForTests(), k.session().phrases()));
        w.setHands(handsH, handsM);
        w.setDigits(digitsH, digitsM);
        w.pressTest();
        QCOMPARE(k.state().quiz.answer, 1);
        QCOMPARE(k.state().quiz.ques[0], right ? 2 : 1);
        QCOMPARE(k.state().quiz.atxt, right ? QStringLiteral("正かい，よくできました。")
                                            : QStringLiteral("ざんねん，まちがいをたしかめよう。"));
        QCOMPARE(k.state().quiz.qon, 1);
    }

    // Ten right answers: the score box, "あたらしいもんだい" offered, and "やめる" ends the test.
    void tenRightAnswers() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        bool offered = false;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            // The choice is only noted here and verified at the end, since a failing QVERIFY would
            // return from the lambda and not from the test. Buttons 401, 402 and 403 stand for the
            // wrong questions, the same ones again, and new ones.
            offered = d.button(403)->isChecked() && !d.button(401)->isChecked() &&
                      !d.button(402)->isChecked();
            d.press(IDCANCEL);
        });
        w.pressTest();
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(k.state().quiz.qno, i);
            QVERIFY(k.state().quiz.qtxt.startsWith(QStringLiteral("だい %1 もん\n").arg(i + 1)));
            w.answerWith(true);
            // The tenth answer ends the test inside answerWith. One more press after it would
            // start a new test, and the score box has been shown by then, so these checks stop at
            // the ninth question.
            if (i < 9) {
                QCOMPARE(k.state().quiz.ques[i], 2);
                QVERIFY(w.boxes->calls.empty());
                w.pressTest();
            }
        }
        // One beep for the start, ten for the judgements and nine for going on make 20; the end of
        // the test adds none.
        QCOMPARE(w.sound->beeps, 20);
        QCOMPARE(w.boxes->calls.size(), 1u);
        QCOMPARE(w.boxes->calls[0].text, QStringLiteral("おめでとう，ぜんもんせいかいです。"));
        QCOMPARE(w.boxes->calls[0].caption, QStringLiteral("テスト終り"));
        QCOMPARE(w.boxes->calls[0].flags, unsigned(MB_OK));
        QCOMPARE(w.dialogs->opened, QStringList{"ENDDLG"});
        QVERIFY(offered);
        QCOMPARE(k.state().quiz.test, 0);
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        QCOMPARE(k.state().modes.tfix + k.state().modes.mfix + k.state().modes.bfix, 0);
        QCOMPARE(k.tid(), 0);
        QCOMPARE(k.timers().runningCount(), 0);
    }

    // The last judgement is on screen while the score box and the end dialog are open, though
    // the handler that drew it is still running.
    void lastJudgementShowsBehindTheScoreBox() {
        QuizWorld w({0});
        w.show();
        int differInBox = -1, differInDialog = -1;
        auto shownNow = [&w] {
            QCoreApplication::processEvents();
            return differingPixels(w.screen(), w.freshPaint());
        };
        w.boxes->onShow = [&](const BoxCall&) { differInBox = shownNow(); };
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            differInDialog = shownNow();
            d.press(IDCANCEL);
        });
        w.pressTest();
        answerAll(w);
        QCOMPARE(w.boxes->calls.size(), 1u);
        QCOMPARE(w.win->state().quiz.atxt, QStringLiteral("正かい，よくできました。"));
        QCOMPARE(differInBox, 0);
        QCOMPARE(differInDialog, 0);
    }

    // Wrong answers at 2 and 5: the score, "まちがったもんだい" offered, then only those two
    // are asked, under their own numbers, and the next score counts all ten.
    void retryTheWrongQuestions() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        bool offered = false;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            offered = d.button(401)->isChecked() && !d.button(403)->isChecked();
            d.press(IDOK);
        });
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        const auto set = putAt(k.state().quiz.toi, w.clock->timeOfDay());
        answerAll(w, {2, 5});
        QCOMPARE(w.boxes->calls.size(), 1u);
        QCOMPARE(w.boxes->calls[0].text, QStringLiteral("正かいは，8もんでした。"));
        QVERIFY(offered);
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.qno, 2);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(k.bques->text(), QStringLiteral("答え"));
        QCOMPARE(k.state().quiz.ques, (std::array<int8_t, 10>{2, 2, 0, 2, 2, 0, 2, 2, 2, 2}));
        QCOMPARE(k.tid(), 2);
        QVERIFY(k.state().quiz.toi == set);
        QVERIFY(k.state().quiz.qtxt.startsWith(QStringLiteral("だい 3 もん\n")));

        w.answerWith(true);
        w.pressTest();
        QCOMPARE(k.state().quiz.qno, 5);
        QVERIFY(k.state().quiz.qtxt.startsWith(QStringLiteral("だい 6 もん\n")));
        w.answerWith(true);
        QCOMPARE(w.boxes->calls.size(), 1u);
        w.pressTest(); // nothing left: the end of the test
        QCOMPARE(w.boxes->calls.size(), 2u);
        QCOMPARE(w.boxes->calls[1].text, QStringLiteral("おめでとう，ぜんもんせいかいです。"));
        QCOMPARE(w.dialogs->opened.size(), 2);
        QCOMPARE(k.state().quiz.test, 0);
    }

    void sameQuestionsAgain() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        w.dialogs->scripts.push_back(choose(402));
        w.pressTest();
        const auto set = putAt(k.state().quiz.toi, w.clock->timeOfDay());
        const QString first = k.state().quiz.qtxt;
        answerAll(w, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        QCOMPARE(w.boxes->calls.back().text, QStringLiteral("正かいは，0もんでした。"));
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.qno, 0);
        QCOMPARE(k.state().quiz.ques, (std::array<int8_t, 10>{}));
        QVERIFY(k.state().quiz.toi == set);
        QCOMPARE(k.state().quiz.qtxt, first);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(k.tid(), 2);
    }

    void newQuestions() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        w.dialogs->scripts.push_back(choose(403));
        w.pressTest();
        const auto set = asPut(k.state().quiz.toi);
        // One wrong answer would make the dialog preselect 401, so taking 403 here goes against
        // its proposal.
        answerAll(w, {4});
        QCOMPARE(w.boxes->calls.back().text, QStringLiteral("正かいは，9もんでした。"));
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.qno, 0);
        QCOMPARE(k.state().quiz.ques, (std::array<int8_t, 10>{}));
        QVERIFY(k.state().quiz.toi != set);
        QCOMPARE(k.state().quiz.qtxt, questionText(0, k.state().quiz.toi[0]));
    }

    // "まちがったもんだい" after ten right answers is refused, and the dialog comes back with
    // "あたらしいもんだい".
    void noWrongQuestionsToRetry() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        bool reoffered = false;
        w.dialogs->scripts.push_back(choose(401));
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            reoffered = d.button(403)->isChecked() && !d.button(401)->isChecked();
            d.press(IDOK);
        });
        w.pressTest();
        const auto set = asPut(k.state().quiz.toi);
        answerAll(w);
        // The first box is the score and the second the refusal. The dialog opens twice, and the
        // OK in the second script then starts a test with a new set.
        QCOMPARE(w.boxes->calls.size(), 2u);
        QCOMPARE(w.boxes->calls[1].text, QStringLiteral("まちがったもんだいは，ありません。"));
        QCOMPARE(w.boxes->calls[1].caption, QStringLiteral("かくにん"));
        QCOMPARE(w.boxes->calls[1].flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QCOMPARE(w.dialogs->opened.size(), 2);
        QVERIFY(reoffered);
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.qno, 0);
        QVERIFY(k.state().quiz.toi != set);
    }

    // A 5-second limit: the mark blinks, the bar runs, and the 20th tick judges the question.
    void timeOut() {
        QuizWorld w({1}, 1);
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        // The limit is counted in ticks of 250 ms, so 5 seconds make 20.
        QCOMPARE(k.state().quiz.qmax, 20);
        w.tick();
        QCOMPARE(markCentre(w, 0), 0xFFFF00u); // yellow first
        w.tick();
        QCOMPARE(markCentre(w, 0), 0x000000u);
        // Two ticks have gone by, and this loop adds 17 for a total of 19, one short of the limit.
        // Neither a judgement nor a second beep may have come by then.
        for (int i = 3; i < 20; ++i)
            w.tick();
        QCOMPARE(k.state().quiz.qtime, 19);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(w.sound->beeps, 1);
        w.tick();
        QCOMPARE(k.state().quiz.qtime, 20);
        QCOMPARE(k.state().quiz.answer, 1);
        QCOMPARE(k.state().quiz.ques[0], 1);
        QCOMPARE(k.state().quiz.atxt, QStringLiteral("時間切れ，ざんねんでした。"));
        QCOMPARE(k.bques->text(), QStringLiteral("つぎ"));
        QCOMPARE(w.sound->beeps, 2);
        QCOMPARE(k.tid(), 0);
        QVERIFY(!k.timers().isRunning(2));
        // A judged question neither blinks nor runs out again.
        const QImage judged = w.canvas();
        w.tick();
        QCOMPARE(k.state().quiz.qtime, 20);
        QCOMPARE(differingPixels(judged, w.canvas()), 0);

        // The tenth time-out ends the test.
        for (int i = 1; i < 10; ++i) {
            w.pressTest();
            QCOMPARE(k.state().quiz.qno, i);
            QCOMPARE(k.state().quiz.qtime, 0);
            for (int t = 0; t < 20; ++t)
                w.tick();
        }
        QCOMPARE(w.boxes->calls.size(), 1u);
        QCOMPARE(w.boxes->calls[0].text, QStringLiteral("正かいは，0もんでした。"));
        QCOMPARE(k.state().quiz.test, 0);
    }

    // The limit is read from the settings when each test starts; a retry keeps it.
    void timeLimitPerTest() {
        QuizWorld w({0}, 0);
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        QCOMPARE(k.state().quiz.qmax, 0);
        w.tick();
        QCOMPARE(k.state().quiz.qtime, 0);
        // The running test must be ended first; otherwise the next press would judge the open
        // question and not start a test that reads the new setting.
        w.pressStop();
        // The sec flags act as a group with one set at a time, so the old one is cleared along
        // with setting the new. Index 5 is 60 seconds, which makes 60 * 4 = 240 ticks.
        k.stateForTests().tb.sec[0] = 0;
        k.stateForTests().tb.sec[5] = 1;
        w.pressTest();
        QCOMPARE(k.state().quiz.qmax, 240);
        w.dialogs->scripts.push_back(choose(402));
        answerAll(w);
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.qmax, 240);
    }

    void timeLimitTable_data() {
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("ticks");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("5 s") << 1 << 20;
        QTest::newRow("10 s") << 2 << 40;
        QTest::newRow("20 s") << 3 << 80;
        QTest::newRow("30 s") << 4 << 120;
        QTest::newRow("60 s") << 5 << 240;
    }
    void timeLimitTable() {
        QFETCH(int, sec);
        QFETCH(int, ticks);
        KurunWindow::TrunsferBuffer tb{};
        tb.sec[sec] = 1;
        QCOMPARE(int(timeLimitTicks(tb)), ticks);
    }

    // "やめ" asks; No leaves the test and its timer exactly as they were, Yes ends it.
    void stopAsksFirst() {
        QuizWorld w({3}, 2);
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        // Two ticks make qtime non-zero while staying well below the limit of 40, so a question
        // restarted by the stop box would show up in the snapshot.
        w.tick();
        w.tick();
        const Snapshot before = snapshot(k);
        const int beeps = w.sound->beeps;
        // Only the first box is given No; the second press below finds this list used up and gets
        // Yes.
        w.boxes->answers = {IDNO};
        w.pressStop();
        QCOMPARE(w.boxes->calls.size(), 1u);
        QCOMPARE(w.boxes->calls[0].text, QStringLiteral("テストをやめてもよろしいか。"));
        QCOMPARE(w.boxes->calls[0].caption, QStringLiteral("しつもん"));
        QCOMPARE(w.boxes->calls[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        QVERIFY(snapshot(k) == before);
        QCOMPARE(w.sound->beeps, beeps);

        w.pressStop(); // Yes
        QCOMPARE(w.boxes->calls.size(), 2u);
        QCOMPARE(k.state().quiz.test, 0);
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        QCOMPARE(k.tid(), 0);
        QCOMPARE(k.timers().runningCount(), 0);
        QCOMPARE(k.state().modes.tfix + k.state().modes.mfix + k.state().modes.bfix, 0);
        QVERIFY(w.dialogs->opened.isEmpty());
        const QImage idle = w.canvas();
        w.tick();
        QCOMPARE(differingPixels(idle, w.canvas()), 0);
    }

    // The test keeps ticking behind the stop question: a time-out there is kept on No.
    void timeOutBehindTheStopQuestion() {
        QuizWorld w({0}, 1);
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        w.boxes->answers = {IDNO};
        // The limit of 20 ticks runs out while the box is open, so the question is judged in the
        // middle of the stop handler. Answering No must then keep that judgement and not bring
        // back the state from before the box.
        w.boxes->onShow = [&](const BoxCall&) {
            for (int i = 0; i < 20; ++i)
                w.tick();
        };
        w.pressStop();
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.answer, 1);
        QCOMPARE(k.state().quiz.ques[0], 1);
        QCOMPARE(k.bques->text(), QStringLiteral("つぎ"));
        QCOMPARE(k.tid(), 0);
    }

    // Outside a test "やめ" asks nothing and leaves a running live clock alone.
    void stopWithoutTestLeavesLiveClock() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        startLiveClock(w);
        w.pressStop();
        QVERIFY(w.boxes->calls.empty());
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        QCOMPARE(k.state().modes.move, 1);
        QCOMPARE(k.tid(), 1);
        QVERIFY(k.timers().isRunning(1));
        QVERIFY(k.state().modes.move);
        QCOMPARE(k.state().modes.tfix, 1);
        QVERIFY(k.cmove->isChecked());
    }

    // Starting a test switches the live clock and the linked mode off and erases the second
    // hand.
    void startSwitchesLiveClockOff() {
        QuizWorld w({1}); // the hands are not put, so the face keeps its pixels
        w.show();
        KurunWindow& k = *w.win;
        const QRect face(10, 10, 361, 361);
        const QImage before = w.canvas().copy(face);
        startLiveClock(w);
        QVERIFY(differingPixels(before, w.canvas().copy(face)) > 0);
        k.stateForTests().modes.rendo = 1;
        k.crendo->setChecked(true);
        w.pressTest();
        QCOMPARE(k.state().modes.move, 0);
        QVERIFY(!k.state().modes.move);
        QVERIFY(!k.cmove->isChecked());
        QVERIFY(!k.timers().isRunning(1));
        QCOMPARE(k.tid(), 2);
        QCOMPARE(k.timers().runningCount(), 1);
        QCOMPARE(k.state().modes.rendo, 0);
        QVERIFY(!k.crendo->isChecked());
        QCOMPARE(differingPixels(before, w.canvas().copy(face)), 0);
    }

    // After "やめる" the next press starts a fresh test with new questions.
    void cancelThenFreshTest() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        const auto set = asPut(k.state().quiz.toi);
        answerAll(w, {1});
        QCOMPARE(k.state().quiz.test, 0);
        // Stopping leaves answer at 1, the same value as between two questions. The next press
        // must therefore go by test being 0, or it would look for a next question in the old set.
        QCOMPARE(k.state().quiz.answer, 1);
        w.pressTest();
        QCOMPARE(k.state().quiz.test, 1);
        QCOMPARE(k.state().quiz.answer, 0);
        QCOMPARE(k.state().quiz.qno, 0);
        QCOMPARE(k.state().quiz.ques, (std::array<int8_t, 10>{}));
        QVERIFY(k.state().quiz.toi != set);
        QCOMPARE(k.tid(), 2);
    }

    // Without a timer the questions still work, only without blinking or a limit.
    void noTimerAvailable() {
        QuizWorld w({0}, 1, 2, 5, [](World& x) { x.timersAvailable = false; });
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        // The 5-second setting is on, but tid stays 0 and no tick comes to run it out.
        QCOMPARE(k.tid(), 0);
        w.answerWith(true);
        QCOMPARE(k.state().quiz.ques[0], 2);
        w.pressTest();
        QCOMPARE(k.state().quiz.qno, 1);
    }

    // Closing the end dialog some other way than its buttons counts as "やめる".
    void dialogLeftOpenCountsAsCancel() {
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        // The script changes the choice and returns without pressing OK or Cancel.
        w.dialogs->scripts.push_back([](TemplateDialog& d) { d.button(402)->click(); });
        w.pressTest();
        answerAll(w);
        QCOMPARE(k.state().quiz.test, 0);
        // After ten right answers the third button, 403, is preselected. Had the click on 402 been
        // taken over, rb[1] would be set in place of rb[2].
        QCOMPARE(k.state().quiz.eb.rb[2], 1); // nothing was transferred back
    }

    // A test's questions come from the window's own settings and generator.
    void testDrawsFromItsSettingsAndGenerator() {
        World w;
        w.win->stateForTests().tb = TrunsferBuffer{};
        w.win->stateForTests().tb.qtype[2] = w.win->stateForTests().tb.qtype[4] = 1;
        w.win->stateForTests().tb.sec[0] = 1;
        w.win->stateForTests().tb.unit[3] = 1;
        const TrunsferBuffer tb = w.win->state().tb;
        w.random->randomize(42);
        QTest::mouseClick(w.win->bques, Qt::LeftButton);
        Random rng;
        rng.randomize(42);
        std::array<Mondai, 10> expected = drawProblemSet(tb, rng);
        applyOffsetSign(expected[0]); // the first is put
        QVERIFY(w.win->state().quiz.toi == expected);
        for (const Mondai& q : w.win->state().quiz.toi)
            QVERIFY(q.type == 2 || q.type == 4);
    }
};

// The macro supplies main with the application object that widgets need. The class with Q_OBJECT
// is defined in this source, so its moc output has to be included after it.
QTEST_MAIN(TestFlow)
#include "test_flow.moc"
