// Seeded random events on the whole program: after every event the window's mode flags, its
// timers, its two times, the scroll bars and the screen must be what they may be. A failure
// prints the seed and the shortest run of events found that still shows it.
//
// The events of a seed come from tests/support/EventGenerator, are played and checked by
// tests/support/EventRunner, and a failing run is shortened by tests/support/EventShrinker.
//
// KURUN_RANDOM_SEEDS   seeds to run: "7", "1-4" or "1,5,9-12" (default 1-4)
// KURUN_RANDOM_EVENTS  events per seed (default 10,000)
// KURUN_RANDOM_SHRINK  seconds the search for a shorter failing run may take (default 120)
// KURUN_RANDOM_RECORD  a file to append, for each seed, the hashes of the picture and of the
//                      window's state after every event (tests/support/EventRecorder.h)
// KURUN_RANDOM_RECORD_TEXT  with it, each line also carries the state's fields, '|' apart
// KURUN_RANDOM_LIST    prints every event of the seed first, numbered as a failure names them
// (Many seeds in one run need QTEST_FUNCTION_TIMEOUT raised above its 300,000 ms.)
#include "tests/support/EventRecorder.h"
#include "tests/support/EventShrinker.h"

#include <QFile>

#include <QTest>

using namespace randomevents;

namespace {

// Events per seed unless KURUN_RANDOM_EVENTS says otherwise. The CTest entries together run
// sixteen seeds: 160,000 events, about half a minute on four cores in a debug build and two
// minutes on two cores under AddressSanitizer.
constexpr int kDefaultEvents = 10000;
constexpr int kDefaultShrinkSeconds = 120;

std::vector<int> seedsToRun() {
    const QString seedList = qEnvironmentVariable("KURUN_RANDOM_SEEDS", QStringLiteral("1-4"));
    std::vector<int> seeds;
    for (const QString& part : seedList.split(',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split('-');
        const int from = ends[0].toInt();
        const int to = ends.size() > 1 ? ends[1].toInt() : from;
        for (int s = from; s <= to; ++s)
            seeds.push_back(s);
    }
    return seeds;
}

int positiveFromEnvironment(const char* name, int otherwise) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : otherwise;
}

// The offscreen platform says this on every window shown; it would drown the report.
QtMessageHandler previousHandler = nullptr;
void quieterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, text);
}

} // namespace

class TestRandomEvents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(quieterMessages); }

    void events_data() {
        QTest::addColumn<int>("seed");
        for (int seed : seedsToRun())
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void events() {
        QFETCH(int, seed);
        const Sequence seq =
            generate(static_cast<uint64_t>(seed),
                     positiveFromEnvironment("KURUN_RANDOM_EVENTS", kDefaultEvents));
        if (qEnvironmentVariableIsSet("KURUN_RANDOM_LIST"))
            for (size_t i = 0; i < seq.events.size(); ++i)
                qInfo().noquote() << i + 1 << describe(seq.events[i]);
        const Runner::Outcome first = Runner(false).run(seq);
        QString summary;
        for (const auto& [what, n] : first.stats)
            summary += QStringLiteral("%1 %2, ").arg(what).arg(n);
        qInfo().noquote() << QStringLiteral("seed %1:").arg(seed) << summary;
        if (const QString path = recordFile(); !path.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray("seed ") + QByteArray::number(seed) + '\n');
            for (size_t i = 0; i < first.record.size(); ++i)
                file.write(QByteArray::number(static_cast<qulonglong>(i)) + ' ' + first.record[i] +
                           '\n');
        }
        if (first.failedAt < 0) return;
        const Shrunk shrunk = shrink(
            seq, first, positiveFromEnvironment("KURUN_RANDOM_SHRINK", kDefaultShrinkSeconds));
        qInfo().noquote() << report(seed, first, shrunk);
        QFAIL(qPrintable(QStringLiteral("seed %1: %2 (the shortest run is printed above)")
                             .arg(seed)
                             .arg(first.failure.id)));
    }
};

QTEST_MAIN(TestRandomEvents)
#include "test_random_events.moc"
