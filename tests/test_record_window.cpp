// The teacher's record in the window: off leaves no trace, a test's rows with retries and
// time-outs, the name picker, a bad file said once, the class list, the view and its pages.
#include "kiroku/ClassListDialog.h"
#include "kiroku/NamePicker.h"
#include "kiroku/RecordChart.h"
#include "kiroku/RecordView.h"
#include "record/recordfile.h"
#include "record/recordfolder.h"
#include "tests/quizworld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

namespace {

// Reads the folder afresh on each call, through the same reader the teacher's view uses, so a test
// sees what has reached the file and not what the window has in memory.
QList<AnswerEntry> recorded(World& w) {
    return RecordFolder(w.dir.path()).answers({});
}

QString recordPath(World& w) {
    return QDir(w.dir.path()).filePath(recordFileName(QStringLiteral("pupil")));
}

// The record's boxes among those shown.
int recordBoxes(World& w) {
    // Other boxes, such as the score at the end of a round, go through the same list, so the
    // caption has to pick out the ones about the record.
    int n = 0;
    for (const BoxCall& c : w.boxes->calls)
        if (c.caption == QStringLiteral("記録")) ++n;
    return n;
}

// Answers the current question right, or wrong on the other half of the day, `seconds` after
// it was put, and presses "答え".
void answer(QuizWorld& w, bool right, int seconds = 3) {
    w.clock->advance(seconds);
    const KurunWindow::Mondai& q = w.current();
    ClockTime t = targetTime(q);
    // 15:10 becomes 3:10 and 3:10 becomes 15:10. The dial looks right in both cases, and the
    // record is expected to name the mistake HalfDay.
    if (!right) t.hour = (t.hour + 12) % 24;
    // Only what the question's type judges is set; the other side shows the time that was put.
    if (handsJudged(q.type)) w.setHands(t.hour, t.minute);
    if (digitsJudged(q.type)) w.setDigits(t.hour, t.minute);
    w.pressTest();
}

// Answers every open question right, until the round's end dialog has run.
void answerRest(QuizWorld& w) {
    const qsizetype dialogs = w.dialogs->opened.size();
    while (w.dialogs->opened.size() == dialogs) {
        // While an answer is being shown the button means going on, so pressing it must not be
        // counted as another answer.
        if (w.win->state().quiz.answer)
            w.pressTest(); // "つぎ"
        else
            answer(w, true);
    }
}

// A hand-made class folder: two accounts, three children, two days.
void handMadeRecord(const QString& dir) {
    RecordProblem p;
    auto a = RecordFile::open(dir, QStringLiteral("room1"), &p);
    auto b = RecordFile::open(dir, QStringLiteral("room2"), &p);
    QVERIFY(a && b);
    int i = 0;
    auto add = [&](RecordFile& f, const QString& child, int kind, Outcome o, Mistake m, int day) {
        AnswerEntry e;
        // The running number serves as the seconds, which keeps the times of one day apart and in
        // order. It ends at 42; more than 60 entries would make an invalid time.
        e.at = QDateTime(QDate(2026, 11, day), QTime(9, 0, i));
        e.child = child;
        e.test = 1;
        e.question = 1 + i % 10;
        e.put = Mondai{static_cast<int16_t>(kind), 3, 10, 0, 0};
        e.target = {3, 10};
        // The hands are half a day off for anything not right, whatever mistake is passed; the
        // figures go by the stored mistake.
        e.hands = o == Outcome::Right ? ClockTime{3, 10} : ClockTime{15, 10};
        e.digits = e.hands;
        e.outcome = o;
        e.mistake = m;
        e.seconds = 4 + i % 7;
        ++i;
        QVERIFY(f.add(e));
    };
    const QString aoi = QStringLiteral("あおい"), ken = QStringLiteral("けん");
    for (int day = 2; day <= 20; day += 3) {
        add(*a, aoi, 0, Outcome::Right, Mistake::None, day);
        // Wrong on the 2nd, 5th and 8th and right on the four later days, so a filter from the
        // 10th on turns 4 of 7 into 4 of 4.
        add(*a, aoi, 1, day < 10 ? Outcome::Wrong : Outcome::Right,
            day < 10 ? Mistake::HandsSwapped : Mistake::None, day);
        add(*a, aoi, 3, Outcome::Wrong, Mistake::OffsetReversed, day);
        add(*b, ken, 0, Outcome::Wrong, Mistake::HalfDay, day);
        add(*b, ken, 2, Outcome::Right, Mistake::None, day);
        // Times out on the odd days 5, 11 and 17, and is right on the other four.
        add(*b, ken, 5, day % 2 ? Outcome::TimedOut : Outcome::Right, Mistake::None, day);
    }
    add(*b, QString(), 4, Outcome::Wrong, Mistake::HourAhead, 20);
    QVERIFY(
        b->add(ScoreEntry{QDateTime(QDate(2026, 11, 20), QTime(9, 30)), ken, 1, Round::First, 7}));
}

} // namespace

class TestRecordWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs a whole test with the record left at its default and checks each place it could show:
    // the question for a name, the files in the folder and the message boxes.
    void offLeavesNoTrace() {
        QuizWorld w({0, 1});
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        QVERIFY(!w.win->state().quiz.test);
        QVERIFY(w.names->asked.isEmpty());
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
        QCOMPARE(recordBoxes(w), 0);
    }

    void aTestWithRetriesAndTimeOutsIsRecorded() {
        QuizWorld w({0, 1, 2, 3, 4, 5}, 1); // five seconds a question
        // Set before the test is started. The three scripts answer the dialogs at the end of the
        // three rounds, in this order.
        w.preferences->record = true;
        w.dialogs->scripts.push_back(choose(401)); // the wrong ones again
        w.dialogs->scripts.push_back(choose(402)); // the same again
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        // Kept now because later rounds put their own questions into the same array.
        const std::array<Mondai, 10> first = w.win->state().quiz.toi;
        // The first question runs out of time, the second is answered wrong, the rest right.
        w.clock->advance(5);
        // The clock and the ticks are moved separately: the clock gives the five seconds that are
        // recorded, the ticks use up the question's time.
        for (int i = 0; i < w.win->state().quiz.qmax; ++i)
            w.tick();
        QCOMPARE(w.win->state().quiz.ques[0], int8_t(1));
        // Goes on from the question that ran out to the second one; the press after the wrong
        // answer does the same.
        w.pressTest();
        answer(w, false);
        w.pressTest();
        answerRest(w); // round 1 ends: 8 right
        answerRest(w); // the two wrong ones again, right: 10
        answerRest(w); // the same ten again
        QVERIFY(!w.win->state().quiz.test);

        const QList<AnswerEntry> rows = recorded(w);
        // Ten in the first round, the two wrong ones in the second, ten in the third.
        QCOMPARE(rows.size(), 10 + 2 + 10);
        for (const AnswerEntry& e : rows) {
            // A retry belongs to the test it came from, so all three rounds share one number.
            QCOMPARE(e.test, 1);
            QCOMPARE(e.child, QStringLiteral("pupil")); // no class list: the account
        }
        QCOMPARE(rows[0].outcome, Outcome::TimedOut);
        QCOMPARE(rows[0].mistake, Mistake::None);
        QCOMPARE(rows[0].seconds, 5);
        QCOMPARE(rows[0].put.type, first[0].type);
        QCOMPARE(rows[1].outcome, Outcome::Wrong);
        QCOMPARE(rows[1].mistake, Mistake::HalfDay);
        QCOMPARE(rows[1].question, 2);
        // Can still be compared at the end, because the last round put the first ten questions
        // back into the array.
        QCOMPARE(rows[1].target, targetTime(w.win->state().quiz.toi[1]));
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(rows[i].round, Round::First);
            QCOMPARE(rows[i].question, i + 1);
            if (i >= 2) QCOMPARE(rows[i].outcome, Outcome::Right);
        }
        for (int i = 10; i < 12; ++i) {
            QCOMPARE(rows[i].round, Round::RetryWrong);
            // Rows 10 and 11 are questions 1 and 2, their place in the retry; the two wrong ones
            // also came first in the first round.
            QCOMPARE(rows[i].question, i - 9);
            QCOMPARE(rows[i].outcome, Outcome::Right);
            QCOMPARE(rows[i].seconds, 3);
        }
        for (int i = 12; i < 22; ++i) {
            QCOMPARE(rows[i].round, Round::Same);
            // The third round repeats the ten of the first, not the two of the retry that ran just
            // before it.
            QCOMPARE(rows[i].put, rows[i - 12].put); // as put the first time
            QCOMPARE(rows[i].put, w.win->state().quiz.toi[i - 12]);
        }
        const Figures f = RecordFolder(w.dir.path()).figures({});
        // Every round that ends adds a score, so one test with two repeats counts three. The right
        // ones are 8 + 2 + 10.
        QCOMPARE(f.tests, 3);
        QCOMPARE(f.right, 20);

        // A new test gets the next number.
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        QCOMPARE(recorded(w).back().test, 2);
        QCOMPARE(recordBoxes(w), 0);
    }

    // Recording changes nothing the child sees: the same test, on and off, draws the same.
    void recordingLeavesThePictureAlone() {
        QImage pictures[2];
        // Both runs build the same world and take the same steps, so the preference is the only
        // thing that differs between the pictures.
        for (int on = 0; on < 2; ++on) {
            QuizWorld w({0, 1, 2, 3, 4, 5}, 1);
            w.preferences->record = on == 1;
            w.show();
            w.dialogs->scripts.push_back(choose(401));
            w.pressTest();
            for (int i = 0; i < w.win->state().quiz.qmax; ++i)
                w.tick();
            w.pressTest();
            answer(w, false);
            w.pressTest();
            answerRest(w);
            answer(w, false); // the retry's first, wrong again
            // Taken while the wrong answer of the retry is on show, after a time-out, a wrong
            // answer and a new round have each had their chance to draw something.
            pictures[on] = w.canvas();
            // Ten answers of the first round and one of the retry. This also makes sure that the
            // second run really did record.
            QCOMPARE(recorded(w).size(), on == 1 ? 11 : 0);
        }
        QCOMPARE(differingPixels(pictures[0], pictures[1]), 0);
    }

    void theChildPicksTheirName() {
        QuizWorld w({0});
        w.preferences->record = true;
        w.preferences->classes = QStringLiteral("あおい\n\nけん\n");
        // Going back from the names starts no test and writes nothing.
        w.names->answers.push_back({QString(), true});
        w.pressTest();
        QVERIFY(!w.win->state().quiz.test);
        QCOMPARE(w.sound->beeps, 0);
        // The file must not be there even empty, so it may be made only once a name has been
        // chosen.
        QVERIFY(!QFile::exists(recordPath(w)));
        w.names->answers.push_back({QStringLiteral("けん")});
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        w.names->answers.push_back({QString()}); // なまえなし
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        // Asked at each start, including the one that was given up; a name is not carried over
        // from the test before.
        QCOMPARE(w.names->asked.size(), 3);
        QCOMPARE(w.names->asked[0], (QStringList{"あおい", "けん"}));
        const QList<AnswerEntry> rows = recorded(w);
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows[0].child, QStringLiteral("けん"));
        QCOMPARE(rows[10].child, QString());
        // Test numbers run through the account's file and do not start again for another child.
        QCOMPARE(rows[10].test, 2);
    }

    // A pupil cannot mend the file, so the tests go on without a record and the message does not
    // come back with every start.
    void aBadFileIsSaidOnceAndNeverWritten() {
        QuizWorld w({0});
        w.preferences->record = true;
        QFile f(recordPath(w));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("名前,点\n");
        f.close();
        // Two whole tests, because a single one could not show that the second start stays silent.
        for (int round = 0; round < 2; ++round) {
            w.dialogs->scripts.push_back(stopTests());
            w.pressTest();
            answerRest(w);
            QVERIFY(!w.win->state().quiz.test);
        }
        QCOMPARE(recordBoxes(w), 1);
        QCOMPARE(QFileInfo(recordPath(w)).size(), qint64(QByteArray("名前,点\n").size()));
        // Two score boxes: the tests ran as always.
        int scores = 0;
        for (const BoxCall& c : w.boxes->calls)
            if (c.caption == QStringLiteral("テスト終り")) ++scores;
        QCOMPARE(scores, 2);
    }

    void theMenuTurnsItOnAndKeepsTheClassList() {
        QuizWorld w({0});
        QAction* keep = nullptr;
        // The entry is found by the command number it carries, so neither its text nor its place
        // in the first menu matters.
        for (QAction* a : w.win->menuBar()->actions()[0]->menu()->actions())
            if (a->data().toInt() == 1004) keep = a;
        QVERIFY(keep && keep->isCheckable() && !keep->isChecked());
        keep->trigger();
        QVERIFY(w.preferences->record);
        QVERIFY(keep->isChecked());
        // The command turns the record off again without the menu entry being clicked, and the
        // check mark has to follow.
        w.win->performCommand(1004);
        QVERIFY(!w.preferences->record);
        QVERIFY(!keep->isChecked());

        // Must be queued before the command: the dialog is modal and holds performCommand until it
        // is closed, so the timer has to fire from inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<ClassListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->editor()->setPlainText(QStringLiteral("1\n2\n3"));
            d->accept();
        });
        w.win->performCommand(1005);
        QCOMPARE(w.preferences->classes, QStringLiteral("1\n2\n3"));
    }

    void thePickerHasLargeButtonsAndKeys() {
        const QStringList names{"あおい", "けん", "さくら", "12", "13"};
        NamePickerDialog d(nullptr, names, 2.0);
        // Five names and なまえなし, which comes last. In three columns that is 0 1 2 above 3 4 5.
        QCOMPARE(d.buttons().size(), 6);
        QCOMPARE(d.buttons().back()->text(), QStringLiteral("なまえなし"));
        QCOMPARE(d.columns(), 3);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QPushButton* b : d.buttons()) {
            // The sizes are for the scale of 2 given above.
            QVERIFY(b->width() >= 300);
            QVERIFY(b->height() >= 112);
        }
        saveRender(d.grab().toImage(), QStringLiteral("record_namepicker_scale2"));
        QVERIFY(d.buttons()[0]->hasFocus());
        // Right goes from button 0 to 1, Down from there to 4 in the second row, which is "13".
        QTest::keyClick(&d, Qt::Key_Right);
        QTest::keyClick(&d, Qt::Key_Down);
        QVERIFY(d.buttons()[4]->hasFocus());
        QTest::keyClick(&d, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.picked(), QStringLiteral("13"));
    }

    void theViewShowsTheClassAndAChild() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        // Named like a record but not one: it must add no row to the table and be mentioned in the
        // notes.
        QFile junk(QDir(dir.path()).filePath(recordFileName("old")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();
        RecordView view(dir.path(), 1.0);
        // The view lives on the stack, so Qt must not delete it when it closes.
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableWidget* t = view.classTable();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("なまえなし"));
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("あおい"));
        // あおい: 21 answered, 7 + 4 right; kind 1 wrong three times of seven, swapped hands.
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("11/21　前と後を逆に"));
        QCOMPARE(t->item(1, 3)->text(), QStringLiteral("4/7　長いはりと短いはり"));
        // Kind 5, which あおい never answered, gets a dash rather than 0/0.
        QCOMPARE(t->item(1, 7)->text(), QStringLiteral("－"));
        QCOMPARE(t->item(2, 2)->text(), QStringLiteral("0/7　午前と午後"));
        QVERIFY(view.notes()->text().contains(recordFileName("old")));
        saveRender(view.grab().toImage(), QStringLiteral("record_view_class"));

        const QString aoi = QStringLiteral("あおい");
        view.selectChild(&aoi);
        QCOMPARE(view.answerList()->rowCount(), 21);
        QCOMPARE(view.chart()->figures().answered, 21);
        view.setFilter({QDate(2026, 11, 10), QDate(2026, 11, 20)});
        // The 11th, 14th, 17th and 20th remain, with three answers each.
        QCOMPARE(view.answerList()->rowCount(), 12);
        // With no mistake left in the period the cell shows the figures alone.
        QCOMPARE(view.classTable()->item(1, 3)->text(), QStringLiteral("4/4"));
        // Changing the dates must not lose the chosen child, even though the table is worked out
        // again.
        QCOMPARE(*view.selectedChild(), aoi);
        saveRender(view.grab().toImage(), QStringLiteral("record_view_child"));

        // The answers shown go out as CSV.
        const QString csv = QDir(dir.path()).filePath("out.csv");
        QVERIFY(view.exportCsv(csv));
        QFile in(csv);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The header and the twelve answers, each ended by CR LF. The export thus follows both the
        // child and the dates, not the whole folder.
        QCOMPARE(bytes.count("\r\n"), 13);
    }

    void theViewAtTheWindowsScale() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView small(dir.path(), 1.0), big(dir.path(), 2.0);
        // Less than the full factor of two is asked for, as font heights are rounded to whole
        // pixels; the two pixels in the width allow for the same.
        QVERIFY(big.fontMetrics().height() > small.fontMetrics().height() * 1.8);
        QVERIFY(big.width() >= small.width() * 2 - 2);
        big.setAttribute(Qt::WA_DeleteOnClose, false);
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        saveRender(big.grab().toImage(), QStringLiteral("record_view_scale2"));
    }

    void thePrintedPages() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView view(dir.path(), 1.0);
        // Written to the build folder and not the temporary one, so the pages can be looked at
        // after the run.
        const QString pdf =
            QDir(QStringLiteral(KURUN_BINARY_DIR)).filePath("renders/record_print.pdf");
        QDir().mkpath(QFileInfo(pdf).path());
        {
            // The PDF is finished when the writer is destroyed, so it is closed by this block
            // before its size is read and pdftoppm opens it.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            QVERIFY(view.print(writer));
        }
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        const QString stem = QDir(QFileInfo(pdf).path()).filePath("record_print");
        // The folder outlives a run, so pages of an earlier one would be counted with the new
        // ones.
        for (const QString& old : QDir(QFileInfo(pdf).path()).entryList({"record_print-*.png"}))
            QFile::remove(QDir(QFileInfo(pdf).path()).filePath(old));
        // At 60 dots per inch an A4 page is about 496 by 702 pixels, enough to tell its shape and
        // whether anything is on it.
        QCOMPARE(QProcess::execute(pdftoppm, {"-r", "60", "-png", pdf, stem}), 0);
        // The class's page and one page for each of the three children.
        const QStringList pages = QDir(QFileInfo(pdf).path()).entryList({"record_print-*.png"});
        QCOMPARE(pages.size(), 4);
        const QImage page(QDir(QFileInfo(pdf).path()).filePath(pages.front()));
        QVERIFY(!page.isNull());
        QCOMPARE(page.width() < page.height(), true); // A4 upright
        // At least one pixel is not white, so the page was not left blank.
        QVERIFY(countColour(page, page.rect(), qRgb(255, 255, 255)) < page.width() * page.height());

        // A child chosen: the class's page and that child's.
        const QString ken = QStringLiteral("けん");
        // Prints once more with a child chosen, which takes another path through the choice of
        // pages; here the result of print is what is checked.
        view.selectChild(&ken);
        QPdfWriter one(QDir(dir.path()).filePath("one.pdf"));
        QVERIFY(view.print(one));
    }
};

// Widgets need a full application, unlike the tests of the record files alone.
QTEST_MAIN(TestRecordWindow)
#include "test_record_window.moc"
