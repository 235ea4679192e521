// Starting state of the main window.
#include "tests/support/World.h"

#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsAtTheClockTime_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("sjiPos");
        QTest::addColumn<int>("sfunPos");
        QTest::addColumn<int>("sjist");
        QTest::addColumn<int>("sfunst");
        QTest::addColumn<int>("go");
        QTest::newRow("23:59") << 23 << 59 << 1 << 1 << 1 << 1 << 2;
        QTest::newRow("0:00") << 0 << 0 << 24 << 60 << 2 << 2 << 1;
        QTest::newRow("11:59") << 11 << 59 << 13 << 1 << 0 << 1 << 1;
        QTest::newRow("12:00") << 12 << 0 << 12 << 60 << 0 << 2 << 2;
    }
    void startsAtTheClockTime() {
        QFETCH(int, h);
        QFETCH(int, m);
        World w(h, m);
        QCOMPARE(w.win->ji, h);
        QCOMPARE(w.win->fun, m);
        QFETCH(int, sjiPos);
        QFETCH(int, sfunPos);
        QFETCH(int, sjist);
        QFETCH(int, sfunst);
        QCOMPARE(w.win->sji->position(), sjiPos);
        QCOMPARE(w.win->sfun->position(), sfunPos);
        QCOMPARE(w.win->sjist, sjist);
        QCOMPARE(w.win->sfunst, sfunst);
        QFETCH(int, go);
        QCOMPARE(w.win->go, go);
        QCOMPARE(w.win->go2, go);
        QCOMPARE(w.win->windowTitle(), QStringLiteral("ポポラン"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
