// The teacher's record in the window: off leaves no trace, a test's rows with retries and
// time-outs, the name picker, a bad file said once, the class list, the view and its pages.
#include "core/geometry.h"
#include "teacher/ClassListDialog.h"
#include "teacher/NamePicker.h"
#include "teacher/RecordChart.h"
#include "teacher/RecordView.h"
#include "record/classlist.h"
#include "record/recordfile.h"
#include "record/recordfolder.h"
#include "tests/quizworld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

// Reads the folder afresh on each call, through the same reader the teacher's view uses, so a test
// sees what has reached the file and not what the window has in memory.
QList<AnswerEntry> recorded(World& w) {
    return RecordFolder(w.dir.path()).answers({});
}

QString recordPath(World& w) {
    return recordFilePath(w.dir.path(), QStringLiteral("pupil"));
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
    if (!right) t.hour = (t.hour + 12) % 24;
    if (handsJudged(kindOf(q))) w.setHands(t.hour, t.minute);
    if (digitsJudged(kindOf(q))) w.setDigits(t.hour, t.minute);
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
        e.at = QDateTime(QDate(2026, 11, day), QTime(9, 0, i));
        e.child = child;
        e.testNumber = 1;
        e.question = 1 + i % 10;
        e.put = Mondai{static_cast<int16_t>(kind), 3, 10, 0, 0};
        e.target = {3, 10};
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
        add(*a, aoi, 1, day < 10 ? Outcome::Wrong : Outcome::Right,
            day < 10 ? Mistake::HandsSwapped : Mistake::None, day);
        add(*a, aoi, 3, Outcome::Wrong, Mistake::OffsetReversed, day);
        add(*b, ken, 0, Outcome::Wrong, Mistake::HalfDay, day);
        add(*b, ken, 2, Outcome::Right, Mistake::None, day);
        add(*b, ken, 5, day % 2 ? Outcome::TimedOut : Outcome::Right, Mistake::None, day);
    }
    add(*b, QString(), 4, Outcome::Wrong, Mistake::HourAhead, 20);
    QVERIFY(
        b->add(ScoreEntry{QDateTime(QDate(2026, 11, 20), QTime(9, 30)), ken, 1, Round::First, 7}));
}

// Runs `sql` on a record file, as another program (or a hand) could.
void execOn(const QString& path, const QString& sql) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
}

// Makes room1's answers `times` times as many, in one transaction.
void multiply(const QString& dir, int times) {
    execOn(recordFilePath(dir, QStringLiteral("room1")),
           QStringLiteral("INSERT INTO answers(at, child, test, round, question, kind, qh, qm, dh, "
                          "dm, target, hands, digits, outcome, mistake, seconds) "
                          "SELECT at, child, test, round, question, kind, qh, qm, dh, dm, "
                          "target, hands, digits, outcome, mistake, seconds FROM answers, "
                          "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %1) SELECT i FROM n)")
               .arg(times - 1));
}

int columnOf(QTableWidget* t, const QString& header) {
    for (int c = 0; c < t->columnCount(); ++c)
        if (t->horizontalHeaderItem(c)->text() == header) return c;
    return -1;
}

// Whether column `c` of `t` is seen whole without scrolling.
bool seenWhole(QTableWidget* t, int c) {
    return c >= 0 && t->columnViewportPosition(c) >= 0 &&
           t->columnViewportPosition(c) + t->columnWidth(c) <= t->viewport()->width();
}

// Waits until the view has read its files (on its own thread) and shown them.
bool settled(RecordView& view) {
    return QTest::qWaitFor([&] { return !view.busy(); }, 20000);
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
        w.preferences->record = true;
        w.dialogs->scripts.push_back(choose(401)); // the wrong ones again
        w.dialogs->scripts.push_back(choose(402)); // the same again
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        const std::array<Mondai, 10> first = w.win->state().quiz.toi;
        // The first question runs out of time, the second is answered wrong, the rest right.
        w.clock->advance(5);
        for (int i = 0; i < w.win->state().quiz.qmax; ++i)
            w.tick();
        QCOMPARE(w.win->state().quiz.ques[0], int8_t(1));
        w.pressTest();
        answer(w, false);
        w.pressTest();
        answerRest(w); // round 1 ends: 8 right
        answerRest(w); // the two wrong ones again, right: 10
        answerRest(w); // the same ten again
        QVERIFY(!w.win->state().quiz.test);

        const QList<AnswerEntry> rows = recorded(w);
        QCOMPARE(rows.size(), 10 + 2 + 10);
        for (const AnswerEntry& e : rows) {
            QCOMPARE(e.testNumber, rows[0].testNumber); // the rounds of one test
            QCOMPARE(e.child, QStringLiteral("pupil")); // no class list: the account
        }
        QCOMPARE(rows[0].outcome, Outcome::TimedOut);
        QCOMPARE(rows[0].mistake, Mistake::None);
        QCOMPARE(rows[0].seconds, 5);
        QCOMPARE(rows[0].put.type, first[0].type);
        QCOMPARE(rows[1].outcome, Outcome::Wrong);
        QCOMPARE(rows[1].mistake, Mistake::HalfDay);
        QCOMPARE(rows[1].question, 2);
        QCOMPARE(rows[1].target, targetTime(w.win->state().quiz.toi[1]));
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(rows[i].round, Round::First);
            QCOMPARE(rows[i].question, i + 1);
            if (i >= 2) QCOMPARE(rows[i].outcome, Outcome::Right);
        }
        for (int i = 10; i < 12; ++i) {
            QCOMPARE(rows[i].round, Round::RetryWrong);
            QCOMPARE(rows[i].question, i - 9);
            QCOMPARE(rows[i].outcome, Outcome::Right);
            QCOMPARE(rows[i].seconds, 3);
        }
        for (int i = 12; i < 22; ++i) {
            QCOMPARE(rows[i].round, Round::Same);
            QCOMPARE(rows[i].put, rows[i - 12].put); // as put the first time
            QCOMPARE(rows[i].put, w.win->state().quiz.toi[i - 12]);
        }
        const Figures f = RecordFolder(w.dir.path()).figures({});
        QCOMPARE(f.tests, 1); // three rounds of one test
        QCOMPARE(f.right, 20);

        // A new test gets a number of its own.
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        QVERIFY(recorded(w).back().testNumber != rows[0].testNumber);
        QCOMPARE(RecordFolder(w.dir.path()).figures({}).tests, 2);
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
        QVERIFY(!QFile::exists(recordPath(w)));
        w.names->answers.push_back({QStringLiteral("けん")});
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        w.names->answers.push_back({QString()}); // なまえなし
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        QCOMPARE(w.names->asked.size(), 3);
        QCOMPARE(w.names->asked[0], (QStringList{"あおい", "けん"}));
        const QList<AnswerEntry> rows = recorded(w);
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows[0].child, QStringLiteral("けん"));
        QCOMPARE(rows[10].child, QString());
        QVERIFY(rows[10].testNumber != rows[0].testNumber);
    }

    // The name a child pressed stands right of 「だい N もん」 while the test runs, there alone;
    // a whole repaint draws the same, and without a class list nothing changes.
    void thePickedNameIsShownDuringTheTest() {
        QImage pictures[2];
        for (int named = 0; named < 2; ++named) {
            QuizWorld w({0});
            w.preferences->record = true;
            if (named) {
                w.preferences->classes = QStringLiteral("あおい\nけん");
                w.names->answers.push_back({QStringLiteral("けん")});
            }
            w.show();
            w.pressTest();
            QVERIFY(w.win->state().quiz.test);
            pictures[named] = w.canvas();
            QCOMPARE(differingPixels(w.freshPaint(), pictures[named]), 0);
            if (named) {
                saveRender(pictures[1], QStringLiteral("record_picked_name"));
                w.dialogs->scripts.push_back(stopTests());
                answerRest(w);
                QVERIFY(!w.win->state().quiz.test);
            }
        }
        QRect bounds;
        QVERIFY(differingPixels(pictures[0], pictures[1], &bounds) > 0);
        const QRect room(layout::kPickedName.left, layout::kPickedName.top,
                         layout::kPickedName.width(),
                         layout::kPickedName.bottom - layout::kPickedName.top);
        QVERIFY2(room.contains(bounds), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(bounds.x())
                                                       .arg(bounds.y())
                                                       .arg(bounds.width())
                                                       .arg(bounds.height())));
    }

    // The child's tests go on with no box; the teacher finds the line in 先生用 and the view.
    void aBadFileIsToldTheTeacherAndNeverWritten() {
        QuizWorld w({0});
        w.preferences->record = true;
        QVERIFY(QDir().mkpath(QFileInfo(recordPath(w)).path()));
        QFile f(recordPath(w));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("名前,点\n");
        f.close();
        QMenu* teacher = w.win->menuBar()->actions()[0]->menu();
        const qsizetype items = teacher->actions().size();
        for (int round = 0; round < 2; ++round) {
            w.dialogs->scripts.push_back(stopTests());
            w.pressTest();
            answerRest(w);
            QVERIFY(!w.win->state().quiz.test);
        }
        QCOMPARE(recordBoxes(w), 0);
        QCOMPARE(teacher->actions().size(), items + 1);
        auto* stop = w.win->findChild<QAction*>(QStringLiteral("recordStopped"));
        QVERIFY(stop && teacher->actions().contains(stop));
        QVERIFY2(stop->text().contains(QStringLiteral("から 記録が とまっています: ")),
                 qPrintable(stop->text()));
        stop->trigger();
        QCOMPARE(recordBoxes(w), 1);
        QVERIFY(w.boxes->calls.back().text.contains(QFileInfo(recordPath(w)).fileName()));
        w.win->performCommand(1006);
        auto* view = w.win->findChild<RecordView*>();
        QVERIFY(view);
        QCOMPARE(view->stopNote()->text() + QStringLiteral("..."), stop->text());
        view->close();
        // Turned off, the line goes.
        w.win->performCommand(1004);
        QCOMPARE(teacher->actions().size(), items);
        QCOMPARE(QFileInfo(recordPath(w)).size(), qint64(QByteArray("名前,点\n").size()));
        // Two score boxes: the tests ran as always.
        int scores = 0;
        for (const BoxCall& c : w.boxes->calls)
            if (c.caption == QStringLiteral("テスト終り")) ++scores;
        QCOMPARE(scores, 2);
    }

    // The stop's box waits while a test runs, even when the teacher opens 先生用 then; at the
    // first opening after the test it comes once, in place of the menu.
    void theStopsBoxWaitsForTheTestsEnd() {
        QuizWorld w({0});
        w.preferences->record = true;
        QVERIFY(QDir().mkpath(QFileInfo(recordPath(w)).path()));
        QVERIFY(
            QFile::link(QDir(w.dir.path()).filePath(QStringLiteral("elsewhere")), recordPath(w)));
        QMenu* teacher = w.win->menuBar()->actions()[0]->menu();
        const auto open = [&] {
            teacher->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        QVERIFY(w.win->state().quiz.test);
        QVERIFY(w.win->findChild<QAction*>(QStringLiteral("recordStopped")));
        open();
        QCOMPARE(recordBoxes(w), 0);
        teacher->hide();
        answerRest(w);
        QVERIFY(!w.win->state().quiz.test);
        QCOMPARE(recordBoxes(w), 0);
        open();
        QCOMPARE(recordBoxes(w), 1);
        QVERIFY(w.boxes->calls.back().text.contains(QFileInfo(recordPath(w)).fileName()));
        QVERIFY(!teacher->isVisible());
        open();
        QCOMPARE(recordBoxes(w), 1); // told once; the line stays
        QVERIFY(teacher->actions().contains(
            w.win->findChild<QAction*>(QStringLiteral("recordStopped"))));
        teacher->hide();
    }

    // No room for the file (a file-size limit): the child's test goes on with no box, the answers
    // wait, the teacher finds the line; with room again every answer is written, in order.
    void aFullFileLosesNothing() {
        QuizWorld w({0});
        w.preferences->record = true;
        QMenu* teacher = w.win->menuBar()->actions()[0]->menu();
        const qsizetype items = teacher->actions().size();
        auto oneTest = [&] {
            w.dialogs->scripts.push_back(stopTests());
            w.pressTest();
            answerRest(w);
            QVERIFY(!w.win->state().quiz.test);
        };
        oneTest();
        QCOMPARE(recorded(w).size(), 10);
        // The test's own log may be a file: it must outlive the limit too.
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &before);
        rlimit limit{}, unlimited{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        unlimited = limit;
        limit.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        oneTest();
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        sigaction(SIGXFSZ, &before, nullptr);
        QCOMPARE(recordBoxes(w), 0);
        QCOMPARE(recorded(w).size(), 10);
        QCOMPARE(teacher->actions().size(), items + 1);
        auto* stop = w.win->findChild<QAction*>(QStringLiteral("recordStopped"));
        QVERIFY2(stop && stop->text().contains(
                             QStringLiteral("から 記録が とまっています: ファイルの 大きさの")),
                 qPrintable(stop ? stop->text() : QString()));
        stop->trigger();
        QVERIFY2(w.boxes->calls.back().text.contains(QStringLiteral("11 件")),
                 qPrintable(w.boxes->calls.back().text)); // ten answers and the score wait
        oneTest();
        const QList<AnswerEntry> rows = recorded(w);
        QCOMPARE(rows.size(), 30);
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(rows[i].question, i % 10 + 1);
            QCOMPARE(rows[i].testNumber, rows[i / 10 * 10].testNumber);
        }
        QVERIFY(rows[10].testNumber != rows[0].testNumber && rows[20].testNumber != rows[10].testNumber);
        QCOMPARE(teacher->actions().size(), items);
    }

    void theMenuTurnsItOnAndKeepsTheClassList() {
        QuizWorld w({0});
        QAction* keep = nullptr;
        for (QAction* a : w.win->menuBar()->actions()[0]->menu()->actions())
            if (a->data().toInt() == 1004) keep = a;
        QVERIFY(keep && keep->isCheckable() && !keep->isChecked());
        keep->trigger();
        QVERIFY(w.preferences->record);
        QVERIFY(keep->isChecked());
        w.win->performCommand(1004);
        QVERIFY(!w.preferences->record);
        QVERIFY(!keep->isChecked());

        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<ClassListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->editor()->setPlainText(QStringLiteral("1\n2\n3"));
            // Tab goes on to the buttons: a name never holds a tab.
            d->editor()->setFocus();
            QTest::keyClick(d->editor(), Qt::Key_Tab);
            QVERIFY(!d->editor()->toPlainText().contains(QLatin1Char('\t')));
            d->accept();
        });
        w.win->performCommand(1005);
        // In the class folder, for every teacher account of the class.
        QCOMPARE(readClassList(w.dir.path()).text, QStringLiteral("1\n2\n3\n"));
        QVERIFY(w.preferences->classes.isEmpty());
    }

    // A list longer than a school's is refused in a box, never cut, and the list stays.
    void aClassListTooLongIsRefusedInABox() {
        QuizWorld w({0});
        QVERIFY(saveClassList(w.dir.path(), QStringLiteral("あおい")) == ClassListSaved::Saved);
        QStringList names;
        for (int i = 0; i <= kMaxClassNames; ++i)
            names << QString::number(i);
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ClassListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->editor()->setPlainText(names.join('\n'));
            d->accept();
        });
        w.win->performCommand(1005);
        QCOMPARE(w.boxes->calls.size(), size_t(1));
        QCOMPARE(w.boxes->calls.front().caption, QStringLiteral("クラスの名前"));
        QVERIFY(w.boxes->calls.front().text.contains(QString::number(kMaxClassNames)));
        QCOMPARE(readClassList(w.dir.path()).text, QStringLiteral("あおい\n"));
    }

    // A list kept in the account's preferences before moves to the class folder once.
    void aClassListKeptBeforeMovesToTheClassFolder() {
        QuizWorld w({0});
        w.preferences->classes = QStringLiteral("あおい\nけん");
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<ClassListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->editor()->toPlainText(), QStringLiteral("あおい\nけん"));
            d->reject();
        });
        w.win->performCommand(1005);
        QCOMPARE(readClassList(w.dir.path()).text, QStringLiteral("あおい\nけん\n"));
        QVERIFY(w.preferences->classes.isEmpty());
    }

    void thePickerHasLargeButtonsAndKeys() {
        const QStringList names{"あおい", "けん", "さくら", "12", "13"};
        NamePickerDialog d(nullptr, names, 2.0);
        QCOMPARE(d.buttons().size(), 6);
        QCOMPARE(d.buttons().back()->text(), QStringLiteral("なまえなし"));
        QCOMPARE(d.columns(), 3);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QPushButton* b : d.buttons()) {
            QVERIFY(b->width() >= 300);
            QVERIFY(b->height() >= 112);
        }
        saveRender(d.grab().toImage(), QStringLiteral("record_namepicker_scale2"));
        QVERIFY(d.buttons()[0]->fontInfo().pixelSize() >= d.fontInfo().pixelSize() * 2 - 1);
        // The first name has its focus frame from the start: Enter never picks it unseen.
        QVERIFY(d.buttons()[0]->hasFocus());
        QVERIFY(d.testAttribute(Qt::WA_KeyboardFocusChange));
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
        QFile junk(QDir(dir.path()).filePath(recordFileName("old")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();
        RecordView view(dir.path(), 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(settled(view));
        QTableWidget* t = view.classTable();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("なまえなし"));
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("あおい"));
        // あおい: 21 answered, 7 + 4 right; kind 1 wrong three times of seven, swapped hands.
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("11/21　前と後を逆に"));
        QCOMPARE(t->item(1, 3)->text(), QStringLiteral("4/7　長いはりと短いはり"));
        QCOMPARE(t->item(1, 7)->text(), QStringLiteral("－"));
        QCOMPARE(t->item(2, 2)->text(), QStringLiteral("0/7　午前と午後"));
        // At its own size the six kinds stand side by side, none hidden.
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY2(seenWhole(t, c), qPrintable(t->horizontalHeaderItem(c)->text()));
        QVERIFY(view.notes()->text().contains(recordFileName("old")));
        saveRender(view.grab().toImage(), QStringLiteral("record_view_class"));

        const QString aoi = QStringLiteral("あおい");
        view.selectChild(&aoi);
        QVERIFY(settled(view));
        QCOMPARE(view.answerList()->rowCount(), 21);
        for (const char* column : {"結果", "まちがい", "秒"})
            QVERIFY2(seenWhole(view.answerList(), columnOf(view.answerList(), column)), column);
        QCOMPARE(view.chart()->figures().answered, 21);
        view.setFilter({QDate(2026, 11, 10), QDate(2026, 11, 20)});
        QVERIFY(settled(view));
        QCOMPARE(view.answerList()->rowCount(), 12);
        QCOMPARE(view.classTable()->item(1, 3)->text(), QStringLiteral("4/4"));
        QCOMPARE(*view.selectedChild(), aoi);
        saveRender(view.grab().toImage(), QStringLiteral("record_view_child"));

        // The answers shown go out as CSV.
        const QString csv = QDir(dir.path()).filePath("out.csv");
        QVERIFY(view.exportCsv(csv));
        QFile in(csv);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count("\r\n"), 13);
    }

    // Each answer keeps the level its question was asked at.
    void theLevelAskedAtIsRecorded() {
        QuizWorld w({0});
        w.preferences->record = true;
        CourseSettings& course = w.win->stateForTests().course;
        course.level = Level::HalfHours;
        course.stepUpRun = 0; // no step up offered at the end
        w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        answerRest(w);
        const QList<AnswerEntry> rows = recorded(w);
        QCOMPARE(rows.size(), 10);
        for (const AnswerEntry& e : rows)
            QCOMPARE(e.level, Level::HalfHours);
    }

    // The level each child reached stands last in each row (the units for older answers); the
    // kind asked by ear has its column once a child answered it, on screen and on paper.
    void theViewShowsTheLevelReached() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView view(dir.path(), 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(settled(view));
        QTableWidget* t = view.classTable();
        QCOMPARE(t->columnCount(), 2 + kQuestionKinds + 1);
        QCOMPARE(t->horizontalHeaderItem(8)->text(), QStringLiteral("レベル"));
        for (int r = 0; r < t->rowCount(); ++r)
            QCOMPARE(t->item(r, 8)->text(), QStringLiteral("単位時間"));
        for (int c = 0; c < t->columnCount(); ++c)
            QVERIFY2(seenWhole(t, c), qPrintable(t->horizontalHeaderItem(c)->text()));
        {
            RecordProblem p;
            auto f = RecordFile::open(dir.path(), QStringLiteral("room3"), &p);
            QVERIFY(f);
            AnswerEntry e = RecordFolder(dir.path()).answers({}).front();
            e.child = QStringLiteral("さくら");
            e.put.type = int16_t(QuestionKind::ByEar);
            e.level = Level::WholeHours;
            QVERIFY(f->add(e));
        }
        view.refresh();
        QVERIFY(settled(view));
        QCOMPARE(t->columnCount(), 2 + kKinds + 1);
        QCOMPARE(t->horizontalHeaderItem(8)->text(), QStringLiteral("きいて\nあわせる"));
        QCOMPARE(t->item(3, 0)->text(), QStringLiteral("さくら"));
        QCOMPARE(t->item(3, 8)->text(), QStringLiteral("1/1"));
        QCOMPARE(t->item(3, 9)->text(), QStringLiteral("ちょうど"));
        QCOMPARE(t->item(1, 3)->text(), QStringLiteral("4/7　長いはりと短いはり"));
        const QString sakura = QStringLiteral("さくら");
        view.selectChild(&sakura);
        QVERIFY(settled(view));
        QCOMPARE(view.answerList()->item(0, columnOf(view.answerList(), "レベル"))->text(),
                 QStringLiteral("ちょうど"));
        saveRender(view.grab().toImage(), QStringLiteral("record_view_levels"));
        const PrintData d = gatherPrintData(RecordFolder(dir.path()), {});
        QCOMPARE(d.children.size(), 4);
        QVERIFY(answeredByEar(d.all));
        QVERIFY(!answeredByEar(d.children[0].second)); // なまえなし's page: the six kinds
        QPdfWriter pdf(
            QDir(QStringLiteral(KURUN_BINARY_DIR)).filePath("renders/record_levels.pdf"));
        QVERIFY(printRecord(pdf, d));
    }

    // A long export runs beside the window: it paints and answers the mouse meanwhile, shows
    // its progress, and やめる stops it with no file left behind.
    void theViewAnswersDuringALongExport() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        multiply(dir.path(), 200); // 4,200 answers: many steps
        RecordView view(dir.path(), 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(settled(view));
        // The work waits at its first step until the test lets it go on.
        std::atomic<bool> go{false};
        std::atomic<int> steps{0};
        view.setStepHookForTests([&](qint64) {
            ++steps;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        const QString csv = QDir(dir.path()).filePath("all.csv");
        for (const bool stop : {true, false}) {
            go = false;
            steps = 0;
            view.startExport(csv);
            QVERIFY(view.busy());
            QTRY_VERIFY_WITH_TIMEOUT(steps > 0, 20000);
            // The window's thread is free: a timer fires, the view paints, a click lands.
            bool fired = false;
            QTimer::singleShot(0, &view, [&] { fired = true; });
            QTRY_VERIFY_WITH_TIMEOUT(fired, 20000);
            QVERIFY(!view.grab().isNull());
            QVERIFY(view.progressBar()->isVisible());
            QVERIFY(view.cancelButton()->isVisible());
            if (stop) QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
            QVERIFY(view.busy());
            go = true;
            QVERIFY(settled(view));
            QVERIFY(!view.progressBar()->isVisible());
            if (stop) {
                QVERIFY(view.job() == nullptr);
                QVERIFY(!QFile::exists(csv));
                QVERIFY(view.status()->text().contains(QStringLiteral("やめました")));
            } else {
                QFile in(csv);
                QVERIFY(in.open(QIODevice::ReadOnly));
                QCOMPARE(in.readAll().count("\r\n"), 1 + 4200 + 22);
                QVERIFY(view.status()->text().contains(QStringLiteral("書き出しました")));
            }
        }
        QVERIFY(steps > 1);
    }

    // Rows that no copy of the program writes are counted and left out; a very long name is
    // cut in the table (whole in its tooltip); the chart and the printed pages stay whole.
    void oddRowsAreNeverDrawn() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        const QString room1 = recordFilePath(dir.path(), QStringLiteral("room1"));
        const QString longName(50000, QChar(0x3042));
        {
            RecordProblem p;
            auto f = RecordFile::open(dir.path(), QStringLiteral("room1"), &p);
            QVERIFY(f);
            AnswerEntry e = RecordFolder(dir.path()).answers({}).front();
            e.child = longName;
            e.testNumber = 99999999999;
            QVERIFY(f->add(e));
        }
        execOn(room1, QStringLiteral("UPDATE answers SET at = 'garbage-date' WHERE id = 1"));
        execOn(room1, QStringLiteral("UPDATE answers SET outcome = 7 WHERE id = 2"));
        RecordView view(dir.path(), 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.resize(1280, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(settled(view));
        QVERIFY2(view.notes()->text().contains(
                     QStringLiteral("kiroku/room1 の 2行は こわれている")),
                 qPrintable(view.notes()->text()));
        QTableWidget* t = view.classTable();
        QCOMPARE(t->rowCount(), 4);
        int cut = -1;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text().endsWith(QStringLiteral("…"))) cut = r;
        QVERIFY(cut >= 0);
        QVERIFY(t->item(cut, 0)->text().size() <= kShownName);
        QCOMPARE(t->item(cut, 0)->toolTip(), longName);
        QVERIFY(t->columnWidth(0) < view.width() / 3);
        // あおい lost the two rows: 19 answered, no longer 21.
        QCOMPARE(t->item(2, 1)->text().section(QStringLiteral("　"), 0, 0),
                 QStringLiteral("10/19"));
        for (const DayFigures& d : view.chart()->figures().days)
            QVERIFY(d.day.isValid());
        const QString name = longName;
        view.selectChild(&name);
        QVERIFY(settled(view));
        QCOMPARE(view.answerList()->rowCount(), 1);
        QCOMPARE(view.answerList()->item(0, columnOf(view.answerList(), "テスト"))->text(),
                 QStringLiteral("99999999999"));
        saveRender(view.grab().toImage(), QStringLiteral("record_view_odd_rows"));

        // Printed, every page is read back without a complaint.
        const QString pdf = QDir(dir.path()).filePath("odd.pdf");
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(150);
            QVERIFY(printRecord(writer, RecordFolder(dir.path()), {}));
        }
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        QProcess run;
        run.start(pdftoppm, {"-r", "30", "-png", pdf, QDir(dir.path()).filePath("odd")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(run.readAllStandardError()), QString());
        QCOMPARE(QDir(dir.path()).entryList({"odd-*.png"}).size(), 1 + 4);
    }

    void childrenStandInTheClassListsOrder_data() {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("classList");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("numbers, naturally") << QStringList{"10番", "1番", "2番", ""} << QStringList{}
                                            << QStringList{"", "1番", "2番", "10番"};
        QTest::newRow("the list's order first")
            << QStringList{"あおい", "けん", "さくら", "ゆき"} << QStringList{"さくら", "あおい"}
            << QStringList{"さくら", "あおい", "けん", "ゆき"};
        QTest::newRow("leading zeros") << QStringList{"b02", "b1", "a3"} << QStringList{}
                                       << QStringList{"a3", "b1", "b02"};
        QTest::newRow("names the list no longer has")
            << QStringList{"x", "y"} << QStringList{"z", "y"} << QStringList{"y", "x"};
    }
    void childrenStandInTheClassListsOrder() {
        QFETCH(QStringList, children);
        QFETCH(QStringList, classList);
        QFETCH(QStringList, shown);
        QCOMPARE(RecordView::ordered(children, classList), shown);
    }

    // Answers written while the view is open appear in it without a click.
    void theViewFollowsTheFiles() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView view(dir.path(), 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(settled(view));
        QCOMPARE(view.classTable()->rowCount(), 3);
        {
            RecordProblem p;
            auto f = RecordFile::open(dir.path(), QStringLiteral("room3"), &p);
            QVERIFY(f);
            AnswerEntry e = RecordFolder(dir.path()).answers({}).front();
            e.child = QStringLiteral("さくら");
            QVERIFY(f->add(e));
        }
        QTRY_COMPARE_WITH_TIMEOUT(view.classTable()->rowCount(), 4, 20000);
    }

    // The records are read in a thread of their own: the window's events go on meanwhile (a
    // file that costs much keeps nothing from painting), and a close asked then comes after.
    void theWindowGoesOnWhileTheRecordsAreRead() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        bool opening = true;
        int handledWhileOpening = 0;
        QTimer::singleShot(0, [&] { handledWhileOpening += opening; });
        QPointer<RecordView> view = new RecordView(dir.path(), 1.0);
        opening = false;
        QCOMPARE(handledWhileOpening, 1);
        QVERIFY(view->classTable()->rowCount() > 0);
        QTimer::singleShot(0, view, [view] { view->close(); });
        view->setFilter({QDate(2026, 11, 10), QDate(2026, 11, 20)});
        QVERIFY(view); // still there when its reading returns
        QCOMPARE(view->classTable()->item(1, 3)->text(), QStringLiteral("4/4"));
        QTRY_VERIFY(!view);
    }

    void theViewAtTheWindowsScale() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView small(dir.path(), 1.0), big(dir.path(), 2.0);
        QVERIFY(big.fontMetrics().height() > small.fontMetrics().height() * 1.8);
        QVERIFY(big.width() >= small.width() * 2 - 2);
        big.setAttribute(Qt::WA_DeleteOnClose, false);
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QVERIFY(settled(big));
        saveRender(big.grab().toImage(), QStringLiteral("record_view_scale2"));
    }

    // At every scale the answers' columns fit their headers and their texts (種類 whole), and
    // Esc closes the view, as it closes the help.
    void theAnswersFitAndEscCloses() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        const QString aoi = QStringLiteral("あおい");
        for (const double scale : {1.0, 2.0, 3.0}) {
            QPointer<RecordView> view = new RecordView(dir.path(), scale);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            QVERIFY(settled(*view));
            view->selectChild(&aoi);
            QVERIFY(settled(*view));
            QTableWidget* t = view->answerList();
            QVERIFY(t->rowCount() > 0);
            for (int c = 0; c < t->columnCount(); ++c) {
                const QString header = t->horizontalHeaderItem(c)->text();
                QVERIFY2(t->columnWidth(c) >= t->horizontalHeader()->sectionSizeHint(c),
                         qPrintable(QStringLiteral("%1 at %2").arg(header).arg(scale)));
                for (int r = 0; r < t->rowCount(); ++r)
                    if (QTableWidgetItem* item = t->item(r, c))
                        QVERIFY2(t->columnWidth(c) >
                                     t->fontMetrics().horizontalAdvance(item->text()),
                                 qPrintable(QStringLiteral("%1 at %2").arg(item->text()).arg(scale)));
            }
            // The columns the teacher looks for first are in sight, 種類 too.
            for (const char* column : {"結果", "まちがい", "秒", "種類"})
                QVERIFY2(seenWhole(t, columnOf(t, column)), column);
            saveRender(view->grab().toImage(), QStringLiteral("record_view_child_scale%1").arg(scale));
            QTest::keyClick(view, Qt::Key_Escape);
            QTRY_VERIFY(!view); // closed, and gone with its window
        }
    }

    void thePrintedPages() {
        QTemporaryDir dir;
        handMadeRecord(dir.path());
        RecordView view(dir.path(), 1.0);
        const QString pdf =
            QDir(QStringLiteral(KURUN_BINARY_DIR)).filePath("renders/record_print.pdf");
        QDir().mkpath(QFileInfo(pdf).path());
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            QVERIFY(view.print(writer));
        }
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
        const QString stem = QDir(QFileInfo(pdf).path()).filePath("record_print");
        for (const QString& old : QDir(QFileInfo(pdf).path()).entryList({"record_print-*.png"}))
            QFile::remove(QDir(QFileInfo(pdf).path()).filePath(old));
        QCOMPARE(QProcess::execute(pdftoppm, {"-r", "60", "-png", pdf, stem}), 0);
        // The class's page and one page for each of the three children.
        const QStringList pages = QDir(QFileInfo(pdf).path()).entryList({"record_print-*.png"});
        QCOMPARE(pages.size(), 4);
        const QImage page(QDir(QFileInfo(pdf).path()).filePath(pages.front()));
        QVERIFY(!page.isNull());
        QCOMPARE(page.width() < page.height(), true); // A4 upright
        QVERIFY(countColour(page, page.rect(), qRgb(255, 255, 255)) < page.width() * page.height());

        // The class's rows and the children's pages in the view's order.
        const PrintData d =
            gatherPrintData(RecordFolder(dir.path()), {}, {}, {}, {"けん", "あおい"});
        QCOMPARE(d.all.children.size(), 3);
        QCOMPARE(d.children.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d.all.children[i].child, (QStringList{"けん", "あおい", ""}[i]));
            QCOMPARE(d.children[i].first, d.all.children[i].child);
        }

        // A child chosen: the class's page and that child's.
        const QString ken = QStringLiteral("けん");
        view.selectChild(&ken);
        QPdfWriter one(QDir(dir.path()).filePath("one.pdf"));
        QVERIFY(view.print(one));
    }
};

// Widgets need a full application, unlike the tests of the record files alone.
QTEST_MAIN(TestRecordWindow)
#include "test_record_window.moc"
