// The teacher's record at a year's size: 40 accounts' files of 4,000 answers each (a class of
// 40, two tests a day for 200 school days). Times opening the folder and showing the view's
// table, exporting every answer (and how long the window waits meanwhile), and recording one
// answer (the commit a child waits for after 答え).
//
//     cmake --build build --target record_bench
//     QT_QPA_PLATFORM=offscreen taskset -c 0 build/bench/record_bench [folder]
#include "teacher/RecordView.h"
#include "record/recordfile.h"
#include "record/recordfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// These multiply to 200 * 2 * 10 = 4,000 answers per account and 160,000 in the whole folder.
// kAccounts also decides in main whether the folder still needs filling.
constexpr int kAccounts = 40, kDays = 200, kTestsADay = 2, kQuestions = 10;

AnswerEntry answerOf(int account, int day, int test, int q) {
    AnswerEntry e;
    const int seed = account * 7919 + day * 131 + test * 17 + q;
    e.at = QDateTime(QDate(2026, 4, 6).addDays(day * 7 / 5), QTime(9 + test * 4, q, seed % 60));
    e.child = QStringLiteral("%1番").arg(account + 1);
    e.testNumber = day * kTestsADay + test + 1;
    e.question = q + 1;
    e.put = Mondai{static_cast<int16_t>(seed % 6), static_cast<int16_t>(seed % 24),
                   static_cast<int16_t>(seed % 6 * 10), 0, static_cast<int16_t>(seed % 3 * 5)};
    e.target = {seed % 24, seed % 6 * 10};
    const bool right = seed % 10 < 7 + day / 100;
    e.hands = right ? e.target : ClockTime{(seed + 12) % 24, seed % 6 * 10};
    e.digits = e.hands;
    e.outcome = right ? Outcome::Right : seed % 13 == 0 ? Outcome::TimedOut : Outcome::Wrong;
    e.mistake = e.outcome == Outcome::Wrong ? static_cast<Mistake>(1 + seed % 6) : Mistake::None;
    e.seconds = 3 + seed % 40;
    return e;
}

// Fills one account's file in a single transaction (the program itself commits each answer).
void fill(const QString& folder, int account) {
    RecordProblem p;
    const QString name = QStringLiteral("acc%1").arg(account, 2, 10, QLatin1Char('0'));
    const QString path = RecordFile::open(folder, name, &p)->path();
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO answers(at, child, test, round, question, kind, qh, "
                                 "qm, dh, dm, target, hands, digits, outcome, mistake, seconds) "
                                 "VALUES(?,?,?,0,?,?,?,?,?,?,?,?,?,?,coalesce(?,''),?)"));
        for (int day = 0; day < kDays; ++day)
            for (int t = 0; t < kTestsADay; ++t)
                for (int i = 0; i < kQuestions; ++i) {
                    const AnswerEntry e = answerOf(account, day, t, i);
                    int at = 0;
                    for (const QVariant& v : QVariantList{
                             recordStamp(e.at), e.child, e.testNumber, e.question, e.put.type, e.put.qh,
                             e.put.qm, e.put.dh, e.put.dm, clockText(e.target), clockText(e.hands),
                             clockText(e.digits), int(e.outcome), mistakeKey(e.mistake), e.seconds})
                        q.bindValue(at++, v);
                    if (!q.exec()) {
                        std::printf("insert failed\n");
                        return;
                    }
                }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Runs the window's events until the view's work on its own thread is done and shown.
void settle(QApplication& app, const RecordView& view) {
    while (view.busy())
        app.processEvents(QEventLoop::WaitForMoreEvents); // sleeps as the program's loop does
    app.processEvents();
}

// Takes a copy because it sorts. With an even count it gives the upper of the two middle values
// (index 50 of 100), and the list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QDir().mkpath(folder);
    if (RecordFolder(folder).files() < kAccounts) {
        for (int a = 0; a < kAccounts; ++a)
            fill(folder, a);
    }
    std::printf("folder: %d files, %d answers\n", RecordFolder(folder).files(),
                RecordFolder(folder).figures({}).answered);

    std::vector<double> opens, views, childs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        {
            RecordFolder f(folder);
            const Figures fig = f.figures({});
            if (fig.children.size() != kAccounts)
                std::printf("wrong children: %lld\n", qlonglong(fig.children.size()));
        }
        opens.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        RecordView view(folder, 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        settle(app, view); // read on the work's thread, then the first paint of the table
        views.push_back(t.nsecsElapsed() / 1e6);
        if (view.classTable()->rowCount() != kAccounts) std::printf("wrong rows\n");
        const QString child = QStringLiteral("1番");
        t.restart();
        view.selectChild(&child);
        settle(app, view);
        childs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("open the folder and work out the table: median %.0f ms\n", median(opens));
    std::printf("open the teacher's view and show it: median %.0f ms (first run %.0f ms)\n",
                median(views), views.front());
    std::printf("one child's 4000 answers listed: median %.0f ms\n", median(childs));

    // The export of every answer: here and now, then on the work's thread while a timer of
    // 10 ms on the window's thread notes the longest wait between two of its ticks.
    std::vector<double> exports, background, gaps;
    const QString csv = QDir(temp.path()).filePath(QStringLiteral("all.csv"));
    for (int run = 0; run < 5; ++run) {
        RecordView view(folder, 1.0);
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.show();
        settle(app, view);
        QElapsedTimer t;
        t.start();
        if (!view.exportCsv(csv)) std::printf("export failed\n");
        exports.push_back(t.nsecsElapsed() / 1e6);
        QFile::remove(csv);
        QElapsedTimer tick;
        double longest = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            longest = std::max(longest, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        t.restart();
        view.startExport(csv);
        tick.start();
        timer.start();
        settle(app, view);
        timer.stop();
        background.push_back(t.nsecsElapsed() / 1e6);
        gaps.push_back(longest);
        if (QFileInfo(csv).size() < 1000) std::printf("export on the thread failed\n");
        QFile::remove(csv);
    }
    std::printf("export 160000 answers as CSV: median %.0f ms; on the work's thread %.0f ms, "
                "the window's longest wait meanwhile %.0f ms\n",
                median(exports), median(background), median(gaps));

    // Recording: opening the file at a test's start, then each answer's commit.
    QElapsedTimer t;
    t.start();
    RecordProblem p;
    auto file = RecordFile::open(folder, QStringLiteral("acc00"), &p);
    const double openMs = t.nsecsElapsed() / 1e6;
    std::vector<double> adds;
    for (int i = 0; i < 100; ++i) {
        const AnswerEntry e = answerOf(0, kDays + i / 20, 0, i % 10);
        t.restart();
        file->add(e);
        adds.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("open a file of 4000 answers to record (with its check): %.1f ms\n", openMs);
    std::printf("record one answer (committed): median %.2f ms, slowest of 100 %.2f ms\n",
                median(adds), *std::max_element(adds.begin(), adds.end()));
    return 0;
}
