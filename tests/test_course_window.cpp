// The course's choices in the window: 問題設定's column, NOBARIK2.SET read, handed on and saved,
// the grade-1 words of every text a child meets, the readings' style and by-ear questions.
#include "core/coursefile.h"
#include "dialogs/EndDLG.h"
#include "dialogs/SetDLG.h"
#include "tests/quizworld.h"
#include "views/ReadoutView.h"
#include "core/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

void writeCourse(const QString& dir, const CourseSettings& c) {
    QFile f(courseFilePath(dir));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(encodeCourse(c));
}

std::function<void(World&)> withCourse(CourseSettings c) {
    return [c](World& w) { writeCourse(w.dir.path(), c); };
}

// Every text on the window's controls a child can meet.
QStringList captions(KurunWindow& k) {
    QStringList out;
    const QAbstractButton* buttons[] = {k.bques, k.bans,  k.bend,   k.bhelp,  k.bnow,   k.bmoji,
                                        k.bkurun, k.c24, k.cmove, k.crendo, k.ckurun, k.cmoji};
    for (const QAbstractButton* b : buttons)
        out << b->text();
    return out;
}

// A whole test of ten, one wrong, then the end dialog's やめる; then a second test stopped by
// やめ. Returns every text the child met, with the panel's where `panelTexts` (the core's own
// tests hold those to today's words).
QStringList wholeTest(QuizWorld& w, bool panelTexts) {
    QStringList met;
    w.boxes->onShow = [&](const BoxCall& c) { met << c.text << c.caption; };
    auto panel = [&] {
        const TestRun& q = w.win->state().quiz;
        met << captions(*w.win);
        if (panelTexts) met << q.qtxt << q.atxt << q.ktxt << q.mtxt;
    };
    w.dialogs->scripts.push_back([&](TemplateDialog& d) {
        met << d.windowTitle();
        for (QLabel* l : d.findChildren<QLabel*>())
            met << l->text();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            met << b->text();
        d.press(IDCANCEL);
    });
    panel();
    w.pressTest();
    for (int i = 0; i < 10 && w.win->state().quiz.test; ++i) {
        panel();
        w.answerWith(i != 3);
        panel();
        w.pressTest();
    }
    panel();
    w.pressTest();
    panel();
    w.pressStop(); // the box is answered yes
    panel();
    return met;
}

} // namespace

class TestCourseWindow : public QObject {
    Q_OBJECT
private slots:
    // With grade-1 words every text a child meets in a whole test is in kana; without, each is
    // today's.
    void textsOfAWholeTest_data() {
        QTest::addColumn<bool>("grade1");
        QTest::newRow("grade-1 words") << true;
        QTest::newRow("today's words") << false;
    }
    void textsOfAWholeTest() {
        QFETCH(bool, grade1);
        CourseSettings c;
        c.grade1Words = grade1;
        QuizWorld w({0, 1}, 0, 2, 1234, withCourse(c));
        QCOMPARE(w.win->state().course.grade1Words, grade1);
        const QStringList met = wholeTest(w, grade1);
        QVERIFY(met.contains(grade1 ? QStringLiteral("こたえ") : QStringLiteral("答え")));
        QVERIFY(!w.win->state().quiz.test);
        if (grade1) {
            QVERIFY(met.contains(QStringLiteral("もう いちど やる？")));
            QVERIFY(met.contains(scoreText(9, true)));
            for (const QString& t : met)
                QVERIFY2(isGrade1Text(t), qPrintable(t));
            return;
        }
        const QStringList today = {
            QStringLiteral("ﾃｽﾄ"), QStringLiteral("答え"), QStringLiteral("つぎ"),
            QStringLiteral("やめ"), QStringLiteral("終り"), QStringLiteral("せつめい"),
            QStringLiteral("←今→"), QStringLiteral("←"), QStringLiteral("→"),
            QStringLiteral("24時せい"), QStringLiteral("じどう"), QStringLiteral("れんどう"),
            QStringLiteral("は　り"), QStringLiteral("すうじ"),
            QStringLiteral("正かいは，9もんでした。"), QStringLiteral("テスト終り"),
            QStringLiteral("しつもん"), QStringLiteral("もう一ど，やりますか？"),
            QStringLiteral("まちがったもんだい"), QStringLiteral("おなじもんだい"),
            QStringLiteral("あたらしいもんだい"), QStringLiteral("やる"), QStringLiteral("やめる"),
            QStringLiteral("テストをやめてもよろしいか。"), QString()};
        for (const QString& t : met)
            QVERIFY2(today.contains(t), qPrintable(t));
    }

    // The captions follow the choice at 設定, and go back when it is off.
    void captionsFollowTheDialog() {
        World w;
        const QStringList before = captions(*w.win);
        for (bool on : {true, false}) {
            w.dialogs->scripts.push_back([on](TemplateDialog& d) {
                static_cast<SetDLG&>(d).grade1->setChecked(on);
                d.press(IDOK);
            });
            w.win->performCommand(1001);
            QCOMPARE(w.win->state().course.grade1Words, on);
            QCOMPARE(w.win->bend->text(), on ? QStringLiteral("おわり") : QStringLiteral("終り"));
            if (on) {
                // Each kana caption has room on its button, こたえ among them.
                QVERIFY(w.win->bques->fontMetrics().horizontalAdvance(QStringLiteral("こたえ")) <
                        w.win->bques->width());
                for (QAbstractButton* b : {static_cast<QAbstractButton*>(w.win->bend),
                                           static_cast<QAbstractButton*>(w.win->bnow),
                                           static_cast<QAbstractButton*>(w.win->c24)})
                    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(),
                             qPrintable(b->text()));
                w.show();
                saveRender(w.win->grab().toImage(), QStringLiteral("window-grade1"));
            }
        }
        QCOMPARE(captions(*w.win), before);
    }

    // The column shows the course as it is and leaves it as the teacher set it; cancelled, as
    // it was. The plates' box only with the half of the day not asked; the run unticked is 0.
    void dialogEditsTheCourse() {
        CourseSettings start;
        start.level = Level::HalfHours;
        start.stepUpRun = 0;
        World w(10, 8, 0, withCourse(start));
        QCOMPARE(w.win->state().course, start);
        CourseSettings seen;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            auto& s = static_cast<SetDLG&>(d);
            QVERIFY(s.level[1]->isChecked());
            QVERIFY(!s.stepUp->isChecked() && !s.stepUpRun->isEnabled());
            QCOMPARE(s.stepUpRun->value(), 10);
            QVERIFY(!s.hidePlates->isEnabled());
            s.anyHalf->click();
            QVERIFY(s.hidePlates->isEnabled());
            s.hidePlates->click();
            s.level[0]->click();
            s.han->click();
            s.stepUp->click();
            s.stepUpRun->setValue(25);
            s.minuteNumerals->click();
            s.nearestNumeral->click();
            s.byEar->click();
            d.press(IDOK);
        });
        w.win->performCommand(1001);
        CourseSettings want;
        want.level = Level::WholeHours;
        want.anyHalfOfDay = want.platesHidden = want.hanReading = true;
        want.stepUpRun = 25;
        want.minuteNumerals = want.nearestNumeral = want.byEar = true;
        QCOMPARE(w.win->state().course, want);
        // Cancelled after changes: nothing taken. The plates go with the half of the day.
        w.dialogs->scripts.push_back([](TemplateDialog& d) {
            static_cast<SetDLG&>(d).grade1->click();
            d.press(IDCANCEL);
        });
        w.win->performCommand(1001);
        QCOMPARE(w.win->state().course, want);
        w.dialogs->scripts.push_back([](TemplateDialog& d) {
            static_cast<SetDLG&>(d).anyHalf->click();
            d.press(IDOK);
        });
        w.win->performCommand(1001);
        QVERIFY(!w.win->state().course.anyHalfOfDay && !w.win->state().course.platesHidden);
    }

    // The keyboard alone: Space ticks, the plates' box comes into the Tab order with the half
    // of the day, the run's spin box takes the arrows.
    void keyboardWorksTheColumn() {
        World w;
        w.win->courseForDialog() = CourseSettings{};
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        d.transferIn();
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.anyHalf->setFocus();
        QTest::keyClick(d.anyHalf, Qt::Key_Space);
        QVERIFY(d.anyHalf->isChecked() && d.hidePlates->isEnabled());
        QTest::keyClick(d.anyHalf, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.hidePlates);
        d.stepUpRun->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(d.stepUpRun->value(), 11);
        QTest::keyClick(&d, Qt::Key_Return);
        QCOMPARE(w.win->courseForDialog().stepUpRun, int16_t(11));
        QVERIFY(w.win->courseForDialog().anyHalfOfDay);
    }

    // 初期値として登録する saves NOBARIK2.SET beside NOBARIK.SET and the next start reads it; a
    // save refused is told in the box of NOBARIK.SET's failures, the choices kept.
    void savedAndReadAtTheNextStart() {
        World w;
        w.dialogs->scripts.push_back([](TemplateDialog& d) {
            auto& s = static_cast<SetDLG&>(d);
            s.level[1]->click();
            s.grade1->click();
            s.touroku->setChecked(true);
            d.press(IDOK);
        });
        w.win->performCommand(1001);
        QVERIFY(w.boxes->calls.empty());
        const QString saved = courseFilePath(w.dir.path());
        World next(10, 8, 0, [&](World& n) { QVERIFY(QFile::copy(saved, courseFilePath(n.dir.path()))); });
        QCOMPARE(next.win->state().course.level, Level::HalfHours);
        QVERIFY(next.win->state().course.grade1Words);
        QCOMPARE(next.win->bend->text(), QStringLiteral("おわり"));

        World refused;
        QVERIFY(QDir().mkdir(courseFilePath(refused.dir.path())));
        refused.dialogs->scripts.push_back([](TemplateDialog& d) {
            auto& s = static_cast<SetDLG&>(d);
            s.han->click();
            s.touroku->setChecked(true);
            d.press(IDOK);
        });
        refused.win->performCommand(1001);
        QCOMPARE(refused.boxes->calls.size(), size_t(1));
        QCOMPARE(refused.boxes->calls[0].text,
                 QStringLiteral("初期値を保存できませんでした。\n"
                                "NOBARIK2.SETが，ふつうのファイルではありません（リンクなど）。"));
        QCOMPARE(refused.boxes->calls[0].caption, QStringLiteral("エラー"));
        QVERIFY(refused.win->state().course.hanReading);
    }

    // A damaged NOBARIK2.SET gives the defaults and is told once, in the next 問題設定.
    void aDamagedFileIsToldOnce() {
        World w(10, 8, 0, [](World& n) {
            QFile f(courseFilePath(n.dir.path()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x01\x02 not a course");
        });
        QCOMPARE(w.win->state().course, CourseSettings{});
        QStringList notices;
        auto look = [&](TemplateDialog& d) {
            auto& s = static_cast<SetDLG&>(d);
            notices << (s.notice ? s.notice->text() : QString());
            d.press(IDCANCEL);
        };
        w.dialogs->scripts.push_back(look);
        w.dialogs->scripts.push_back(look);
        w.win->performCommand(1001);
        w.win->performCommand(1001);
        QCOMPARE(notices.size(), 2);
        QVERIFY(notices[0].contains(courseFilePath(w.dir.path())));
        QVERIFY(notices[0].contains(QStringLiteral("使えなかった")));
        QCOMPARE(notices[1], QString());
    }

    // Without a voice 「きいて あわせる」 is greyed out with its reason, the teacher's choice
    // kept in the file, and no by-ear question asked; with one it is asked.
    void byEarNeedsAVoice_data() {
        QTest::addColumn<bool>("voice");
        QTest::newRow("a voice") << true;
        QTest::newRow("no voice") << false;
    }
    void byEarNeedsAVoice() {
        QFETCH(bool, voice);
        CourseSettings c;
        c.byEar = true;
        World w(10, 8, 0, [&](World& n) {
            n.speech->voice = voice;
            writeCourse(n.dir.path(), c);
        });
        QCOMPARE(w.win->state().course.byEar, voice);
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            auto& s = static_cast<SetDLG&>(d);
            QCOMPARE(s.byEar->isEnabled(), voice);
            QVERIFY(s.byEar->isChecked());
            QCOMPARE(s.byEarReason->text().isEmpty(), voice);
            s.touroku->setChecked(true);
            d.press(IDOK);
        });
        w.win->performCommand(1001);
        QVERIFY(readCourseFile(courseFilePath(w.dir.path())).byEar);
    }

    // A by-ear question says its time when put, again at a click on its text or F2.
    void aByEarQuestionIsSaid() {
        QuizWorld w({1});
        w.pressTest();
        for (Mondai& q : w.win->stateForTests().quiz.toi) {
            q = Mondai{};
            q.type = static_cast<int16_t>(QuestionKind::ByEar);
            q.qh = 15;
            q.qm = 15;
        }
        w.answerWith(true);
        w.speech->said.clear();
        w.pressTest(); // つぎ: the next question put
        const QStringList once = {QStringLiteral("ごご さんじ じゅうごふん")};
        QCOMPARE(w.speech->said, once);
        w.win->performCommand(1003);
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {},
                          w.win->client()->toWidget(QPoint(450, 250)));
        QCOMPARE(w.speech->said, once + once + once);
    }

    // The readings' style: はん, and no half of the day with noon read じゅうにじ and shown 12.
    void readingsFollowTheStyle_data() {
        QTest::addColumn<bool>("han");
        QTest::addColumn<bool>("anyHalf");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("said");
        QTest::newRow("7:30") << false << false << 7 << 30 << "ごぜん しちじ さんじゅっぷん";
        QTest::newRow("7:30 はん") << true << false << 7 << 30 << "ごぜん しちじ はん";
        QTest::newRow("noon") << false << false << 12 << 0 << "ごご れいじ";
        QTest::newRow("noon, any half") << false << true << 12 << 0 << "じゅうにじ";
        QTest::newRow("midnight, any half") << false << true << 0 << 30 << "じゅうにじ さんじゅっぷん";
        QTest::newRow("20:30 both") << true << true << 20 << 30 << "はちじ はん";
    }
    void readingsFollowTheStyle() {
        QFETCH(bool, han);
        QFETCH(bool, anyHalf);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, said);
        CourseSettings c;
        c.hanReading = han;
        c.anyHalfOfDay = anyHalf;
        World w(hour, minute, 0, withCourse(c));
        w.win->performCommand(1003); // F2: hands and digits agree
        QCOMPARE(w.speech->said, QStringList{said});
        const ReadoutHour h = readoutHour(hour, Morning, anyHalf);
        QCOMPARE(h.number, hour % 12 == 0 && anyHalf ? 12 : hour % 12);
    }

    // Ten right at ちょうど: after the score the child is asked to go on to はん; a yes takes the
    // next level for the new questions, a no keeps the level.
    void theStepUpIsOfferedAfterTheScore_data() {
        QTest::addColumn<int>("reply");
        QTest::addColumn<Level>("after");
        QTest::newRow("yes") << int(IDYES) << Level::HalfHours;
        QTest::newRow("no") << int(IDNO) << Level::WholeHours;
    }
    void theStepUpIsOfferedAfterTheScore() {
        QFETCH(int, reply);
        QFETCH(Level, after);
        CourseSettings c;
        c.level = Level::WholeHours;
        c.stepUpRun = 10;
        QuizWorld w({0, 1}, 0, 2, 1234, withCourse(c));
        QStringList boxes;
        w.boxes->onShow = [&](const BoxCall& b) { boxes << b.text; };
        w.boxes->answers = {IDOK, reply};
        w.dialogs->scripts.push_back([](TemplateDialog& d) { d.press(IDOK); });
        w.pressTest();
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(w.current().qm, int16_t(0)); // whole hours only
            w.answerWith(true);
            w.pressTest();
        }
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1], QStringLiteral("つぎの レベルに すすむ？"));
        QCOMPARE(w.win->state().course.level, after);
        // The end dialog's new questions are drawn at the level now held.
        QVERIFY(w.win->state().quiz.test);
        for (const Mondai& q : w.win->state().quiz.toi)
            QVERIFY(after == Level::HalfHours ? q.qm % 30 == 0 : q.qm == 0);
    }
};

QTEST_MAIN(TestCourseWindow)
#include "test_course_window.moc"
