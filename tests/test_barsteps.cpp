// The bars' arithmetic: end states, wrap-around and the carry into the hour.
#include "core/barsteps.h"

#include <QTest>

// Runs tables of cases: a slot ending in _data fills the rows, and the slot named without that
// ending runs once per row, reading the columns by name. Both test slots share their names with
// the functions they check, so the calls need the leading :: to reach the global function and not
// the slot itself.
class TestBarSteps : public QObject {
    Q_OBJECT
private slots:
    void stepBar_data() {
        // clang-format off
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("newState");
        QTest::addColumn<int>("carry");
        // Positions run against values: the value is top + 1 - position, so with top 23 position 1
        // gives 23 and position 24 gives 0.
        QTest::newRow("hour reaches 23") << 1 << 0 << 23 << 23 << 1 << 0;
        // State 1 is rest at the top value, 2 rest at zero. Pushing past an end wraps and carries;
        // merely arriving there from state 0 carries nothing.
        QTest::newRow("hour 23 pushed up") << 1 << 1 << 23 << 0 << 2 << 1;
        QTest::newRow("hour reaches 0") << 24 << 0 << 23 << 0 << 2 << 0;
        QTest::newRow("hour 0 pushed down") << 24 << 2 << 23 << 23 << 1 << -1;
        QTest::newRow("hour 0 pushed up") << 23 << 2 << 23 << 1 << 0 << 0;
        QTest::newRow("hour middle") << 14 << 0 << 23 << 10 << 0 << 0;
        QTest::newRow("minute 59 pushed up") << 1 << 1 << 59 << 0 << 2 << 1;
        QTest::newRow("minute 0 pushed down") << 60 << 2 << 59 << 59 << 1 << -1;
        QTest::newRow("minute reaches 59") << 1 << 0 << 59 << 59 << 1 << 0;
        // clang-format on
    }
    void stepBar() {
        QFETCH(int, position);
        QFETCH(int, state);
        QFETCH(int, top);
        const BarStep s = ::stepBar(position, static_cast<int16_t>(state), top);
        QTEST(s.value, "value");
        QTEST(static_cast<int>(s.state), "newState");
        QTEST(s.carry, "carry");
    }

    void carryHour_data() {
        // clang-format off
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("carry");
        QTest::addColumn<int>("result");
        QTest::newRow("23 forward") << 23 << 1 << 0;
        QTest::newRow("0 back") << 0 << -1 << 23;
        QTest::newRow("11 forward") << 11 << 1 << 12;
        QTest::newRow("12 back") << 12 << -1 << 11;
        // clang-format on
    }
    void carryHour() {
        QFETCH(int, hour);
        QFETCH(int, carry);
        QTEST(::carryHour(hour, carry), "result");
    }
};

QTEST_GUILESS_MAIN(TestBarSteps)
#include "test_barsteps.moc"
