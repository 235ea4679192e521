// A day of the live clock and a day of tests: nothing grows that should stay the same.
#include "tests/quizworld.h"

#include <QFile>
#include <QTest>
#include <unistd.h>

namespace {

// Resident size in KiB: the second field of statm counts resident pages, and the page size turns
// it into KiB, so 500 pages of 4096 bytes give 2000. The result is -1 when the file cannot be
// opened or has no second field.
long residentKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

struct Census {
    int objects, timers;
    long rssKiB;
    bool operator==(const Census& o) const { return objects == o.objects && timers == o.timers; }
};

Census census(World& w) {
    return {static_cast<int>(w.win->findChildren<QObject*>().size()),
            w.win->timers().runningCount(), residentKiB()};
}

QByteArray describe(const Census& c) {
    return QByteArray("objects ") + QByteArray::number(c.objects) + " timers " +
           QByteArray::number(c.timers) + " rss " + QByteArray::number(c.rssKiB) + " KiB";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Memory may move by allocator noise; a leak per tick or per test would be far larger.
constexpr long kRssSlackKiB = 1024;

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void liveClockRunsADay() {
        QuizWorld w({0}, 0, 2, 1, [](World& world) { world.clock->set(6, 0, 0); });
        w.show();
        QTest::mouseClick(w.win->cmove, Qt::LeftButton);
        QCOMPARE(w.win->state().modes.move, int16_t(1));
        Census afterMinute{};
        for (int i = 1; i <= 86400; ++i) {
            w.clock->advance(1);
            w.tick();
            if (i == 60) afterMinute = census(w);
        }
        const Census end = census(w);
        QVERIFY2(end == afterMinute, describe(end) + " vs " + describe(afterMinute));
        if (!kSanitized)
            QVERIFY2(end.rssKiB - afterMinute.rssKiB < kRssSlackKiB,
                     describe(end) + " vs " + describe(afterMinute));
        // A day later the clock shows the same time, and the screen shows a whole repaint's
        // picture.
        QCOMPARE(w.win->state().hands.ji, int16_t(6));
        QCOMPARE(w.win->state().hands.fun, int16_t(0));
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    void testsRunADay() {
        // A test of ten questions every few minutes over a school day, answered right and
        // wrong, timed out, retried and stopped.
        QuizWorld w({0, 1, 2, 3, 4, 5}, 1, 0, 99);
        w.show();
        w.boxes->answers.clear();
        Census afterFirst{};
        const int tests = kSanitized ? 60 : 300;
        for (int t = 0; t < tests; ++t) {
            // The dialog's reply goes round with t: 403 at 0, 402 at 1, stopTests() at 2, then 403
            // again.
            w.dialogs->fallback = t % 3 == 0 ? choose(403) : t % 3 == 1 ? choose(402) : stopTests();
            if (w.win->state().quiz.test == 0) w.pressTest();
            // The limit of 40 passes ends the loop even if the test never does.
            for (int q = 0; q < 40 && w.win->state().quiz.test == 1; ++q) {
                if (w.win->state().quiz.answer == 0) {
                    // Passes 3, 10, 17 and so on let the time run out, provided the question is
                    // still open then.
                    if (q % 7 == 3) {
                        for (int k = 0; k < 20 && w.win->state().quiz.answer == 0; ++k)
                            w.tick(); // time-out
                    } else {
                        w.tick();
                        w.answerWith(q % 3 != 0);
                    }
                } else {
                    w.pressTest();
                }
            }
            if (w.win->state().quiz.test == 1) {
                // The reply must be queued before the press, because the press is what asks for
                // it.
                w.boxes->answers.push_back(IDYES);
                w.pressStop();
            }
            if (t == 0) afterFirst = census(w);
        }
        QCOMPARE(w.win->state().quiz.test, int16_t(0));
        QCOMPARE(w.win->tid(), int16_t(0));
        const Census end = census(w);
        QVERIFY2(end == afterFirst, describe(end) + " vs " + describe(afterFirst));
        if (!kSanitized)
            QVERIFY2(end.rssKiB - afterFirst.rssKiB < kRssSlackKiB,
                     describe(end) + " vs " + describe(afterFirst));
    }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
