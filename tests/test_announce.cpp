// What the window tells the page around it (the browser's live region): the question, the
// verdict, the boxes' messages, and whether a test runs.
#include "core/mistakes.h"
#include "core/phrases.h"
#include "core/reading.h"
#include "core/texts.h"
#include "tests/quizworld.h"

#include <QTest>

class TestAnnounce : public QObject {
    Q_OBJECT
private slots:
    // Each question as it is put, each verdict as it is given, the score's box.
    void aWholeTest() {
        QuizWorld w({0});
        w.show();
        KurunWindow& k = *w.win;
        w.dialogs->scripts.push_back([](TemplateDialog& d) { d.press(IDCANCEL); });
        QVERIFY(w.announcer->running.isEmpty() || !w.announcer->running.last());
        w.pressTest();
        QCOMPARE(w.announcer->running.last(), true);
        // The question, and the time the hands give it (type 0), for a child who cannot see them.
        QCOMPARE(w.announcer->said.last(),
                 k.state().quiz.qtxt + QStringLiteral("\nはりの とけいは ") +
                     timeReading(k.state().hands.ji, k.state().hands.fun));
        QVERIFY(w.announcer->said.last().startsWith(QStringLiteral("だい 1 もん")));
        w.answerWith(false);
        const QString wrong = w.announcer->said.last();
        QVERIFY2(wrong.startsWith(k.state().quiz.atxt), qPrintable(wrong));
        QVERIFY2(wrong.contains(k.state().quiz.ktxt) && !k.state().quiz.ktxt.isEmpty(),
                 qPrintable(wrong));
        w.pressTest();
        QVERIFY(w.announcer->said.last().startsWith(QStringLiteral("だい 2 もん")));
        w.answerWith(true);
        QCOMPARE(w.announcer->said.last(), QStringLiteral("正かい，よくできました。"));
        for (int i = 2; i < 10; ++i) {
            w.pressTest();
            w.answerWith(true);
        }
        QCOMPARE(k.state().quiz.test, 0);
        QVERIFY(w.announcer->said.contains(QStringLiteral("正かいは，9もんでした。")));
        QCOMPARE(w.announcer->running, (QList<bool>{false, true, false}));
    }

    // Stopping a test: the question and the end are both told.
    void stopping() {
        QuizWorld w({3}, 2);
        w.show();
        w.pressTest();
        QCOMPARE(w.announcer->running.last(), true);
        w.boxes->answers.push_back(IDYES);
        w.pressStop();
        QCOMPARE(w.announcer->said.last(), QStringLiteral("テストをやめてもよろしいか。"));
        QCOMPARE(w.announcer->running.last(), false);
    }

    // もんだいを よみあげる: the program's own voice reads each question, its verdict and the
    // score; off (as by default) it says nothing during a test. The choice is kept.
    void questionsReadAloud() {
        for (const bool on : {false, true}) {
            QuizWorld w({0}, 0, 2, 1234, [on](World& v) { v.preferences->readQuestions = on; });
            w.show();
            KurunWindow& k = *w.win;
            w.dialogs->scripts.push_back([](TemplateDialog& d) { d.press(IDCANCEL); });
            w.pressTest();
            w.answerWith(false);
            if (!on) {
                QVERIFY(w.speech->said.isEmpty());
                continue;
            }
            // In kana, which the voice reads whole: the right time 「こたえは ごご 10じ」
            // keeps its じ.
            QCOMPARE(w.speech->said.size(), 2);
            QVERIFY(w.speech->said.first().startsWith(QStringLiteral("だい 1 もん")));
            QVERIFY(w.speech->said.last().contains(
                answerText(k.state().quiz.toi[0], grade1Phrases())));
            for (const QString& said : w.speech->said)
                QVERIFY2(isGrade1Text(said), qPrintable(said));
            for (int i = 1; i < 10; ++i) {
                w.pressTest();
                w.answerWith(true);
            }
            QVERIFY(w.speech->said.contains(scoreText(9, true)));
            k.performCommand(1020);
            QVERIFY(!w.preferences->readQuestions);
        }
    }

    // A window given no announcer tells no one, and works as before.
    void noAnnouncer() {
        Services s;
        s.fillDefaults();
        QVERIFY(s.announcer);
        s.announcer->announce(QStringLiteral("x"));
        s.announcer->setTestRunning(true);
    }
};

QTEST_MAIN(TestAnnounce)
#include "test_announce.moc"
