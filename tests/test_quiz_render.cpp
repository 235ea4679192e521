// Pictures of a test for looking at: a question waiting, a judged one, and the end dialog.
#include "dialogs/EndDLG.h"
#include "tests/quizworld.h"

#include <QFileInfo>
#include <QTest>

class TestQuizRender : public QObject {
    Q_OBJECT
private slots:
    void renders() {
        QuizWorld w({2}, 2);
        w.show();
        KurunWindow& k = *w.win;
        QImage endDialog;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            endDialog = d.grab().toImage();
            d.press(IDCANCEL);
        });
        w.pressTest();
        w.tick();
        w.tick();
        w.tick(); // a little time used, the mark in its yellow phase
        const QImage waiting = w.win->grab().toImage();
        QVERIFY(QFileInfo::exists(saveRender(waiting, QStringLiteral("quiz-question-waiting"))));

        w.setAnswer(false);
        k.followState(); // the answer set shows on screen as the child's own moves would show it
        w.pressTest();
        const QImage judged = w.win->grab().toImage();
        QVERIFY(QFileInfo::exists(saveRender(judged, QStringLiteral("quiz-question-judged"))));

        for (int i = 1; i < 10; ++i) {
            w.pressTest();
            w.answerWith(true);
        }
        QCOMPARE(k.state().quiz.test, 0);
        QVERIFY(!endDialog.isNull());
        QVERIFY(QFileInfo::exists(saveRender(endDialog, QStringLiteral("quiz-end-dialog"))));
    }
};

QTEST_MAIN(TestQuizRender)
#include "test_quiz_render.moc"
