// What the window tells the page around it (the browser's live region): the question, the
// verdict, the boxes' messages, and whether a test runs.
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
        QCOMPARE(w.announcer->said.last(), k.state().quiz.qtxt);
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
