// Learning from a mistake in the window: the right time after a wrong answer, the faint hands,
// the named mistake, the time in words when no test runs, and speaking it.
#include "core/mistakes.h"
#include "core/moves.h"
#include "core/reading.h"
#include "idioms/Application.h"
#include "platform/Platform.h"
#include "tests/quizworld.h"
#include "tests/support/Gestures.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {
constexpr QRgb kFaintMinute = 0x9696FF, kFaintHour = 0xFFAAAA;
const QRect kFace(10, 10, 361, 361);
const QRect kHandsPlate(10, 10, 54, 38);
const QRect kAnswerLine(QPoint(400, 283), QPoint(629, 299)); // under the question's 3 lines
const QRect kHandsBlock(QPoint(400, 238), QPoint(629, 283));
const QRect kDigitsBlock(QPoint(400, 290), QPoint(629, 335));

int faintPixels(const QImage& img) {
    return countColour(img, kFace, kFaintMinute) + countColour(img, kFace, kFaintHour);
}

int ink(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            n += qRed(c) < 160 || qGreen(c) < 160 || qBlue(c) < 160 ? 1 : 0;
        }
    return n;
}

// Puts question `q` as the current one, as the test flow does, and has the views follow.
void put(QuizWorld& w, const Mondai& q) {
    w.win->stateForTests().quiz.toi[w.win->stateForTests().quiz.qno] = q;
    w.win->followState(putQuestion(w.win->stateForTests(), w.win->session().phrases()));
}

// Sets the judged sides to (h, m), shown as the child's moves would show them.
void answer(QuizWorld& w, int h, int m) {
    const Mondai& q = w.current();
    if (handsJudged(kindOf(q))) setHands(*w.win, h, m);
    if (digitsJudged(kindOf(q))) setDigits(*w.win, h, m);
}

void clickClient(World& w, QPoint p) {
    QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, p);
}
} // namespace

class TestLearning : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::qWait(0); }

    // A wrong answer shows the right time in words and, where the hands were to be set, the right
    // hands faintly under the child's; the screen shows what a whole repaint draws.
    void wrongAnswerShowsTheRightTime_data() {
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Mistake>("kind");
        QTest::newRow("read the hands, one minute off")
            << m(0, 15, 10) << 15 << 11 << Mistake::None;
        QTest::newRow("read the hands, other half") << m(0, 15, 10) << 3 << 10 << Mistake::HalfDay;
        QTest::newRow("set the hands, other half") << m(1, 15, 10) << 3 << 10 << Mistake::HalfDay;
        QTest::newRow("set the hands, swapped") << m(1, 3, 10) << 2 << 15 << Mistake::HandsSwapped;
        QTest::newRow("to the hour, hour ahead") << m(2, 2, 50) << 3 << 50 << Mistake::HourAhead;
        QTest::newRow("before the hands, reversed")
            << m(3, 10, 0, -2, 0) << 12 << 0 << Mistake::OffsetReversed;
        QTest::newRow("after the digits, numeral")
            << m(4, 3, 0, 0, 10) << 3 << 2 << Mistake::MinuteAsNumeral;
        QTest::newRow("after now, far off") << m(5, 0, 0, 1, 0) << 7 << 37 << Mistake::None;
    }
    void wrongAnswerShowsTheRightTime() {
        QFETCH(Mondai, question);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Mistake, kind);
        QuizWorld w;
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        put(w, question);
        QCOMPARE(faintPixels(w.canvas()), 0);
        answer(w, hour, minute);
        w.pressTest();
        QCOMPARE(k.state().quiz.ques[0], int8_t{1});
        QCOMPARE(k.state().quiz.atxt, QStringLiteral("ざんねん，まちがいをたしかめよう。"));
        QCOMPARE(k.state().quiz.ktxt, answerText(question));
        QCOMPARE(k.state().quiz.mtxt, mistakeLine(kind, handsJudged(kindOf(question))));
        const QImage img = w.canvas();
        QCOMPARE(faintPixels(img) > 0, handsJudged(kindOf(question)));
        // On the other half of the day the faint hands hide under the child's: the plate says it.
        QCOMPARE(countColour(img, kHandsPlate, kFaintHour) > 0,
                 handsJudged(kindOf(question)) && kind == Mistake::HalfDay);
        QVERIFY(ink(img, kAnswerLine) > 20);
        QCOMPARE(differingPixels(w.screen(), img), 0);
        saveRender(w.win->grab().toImage(),
                   QStringLiteral("learning-wrong-%1")
                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                .replace(QLatin1Char(' '), QLatin1Char('-'))
                                .remove(QLatin1Char(','))));

        // The next question takes all of it away again.
        w.pressTest();
        QVERIFY(k.state().quiz.ktxt.isEmpty());
        QVERIFY(k.state().quiz.mtxt.isEmpty());
        QCOMPARE(k.state().quiz.kji, int16_t{-1});
        QCOMPARE(faintPixels(w.canvas()), 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // A right answer shows nothing more; a time-out shows the right time but names no mistake.
    void rightAnswerAndTimeOut() {
        QuizWorld w({1}, 1);
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        w.answerWith(true);
        QVERIFY(k.state().quiz.ktxt.isEmpty());
        QCOMPARE(k.state().quiz.kji, int16_t{-1});
        QCOMPARE(ink(w.canvas(), kAnswerLine), 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);

        w.pressTest();
        setHands(k, 2, 15);
        for (int i = 0; i < 20; ++i)
            w.tick();
        QCOMPARE(k.state().quiz.atxt, QStringLiteral("時間切れ，ざんねんでした。"));
        QCOMPARE(k.state().quiz.ktxt, answerText(w.current()));
        QVERIFY(k.state().quiz.mtxt.isEmpty());
        QVERIFY(faintPixels(w.canvas()) > 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // The child may still move the hands after a wrong answer where nothing locks them: the
    // faint hands stay whole under them, and erasing the child's hands never wipes them.
    void movingOverTheFaintHands() {
        QuizWorld w({2});
        w.show();
        KurunWindow& k = *w.win;
        w.pressTest();
        put(w, m(2, 2, 50));
        answer(w, 3, 50);
        w.pressTest();
        const int faint = faintPixels(w.canvas());
        QVERIFY(faint > 0);
        QWidget* client = k.client();
        QTest::mousePress(client, Qt::LeftButton, {}, atMinute(50));
        for (int i = 0; i <= 70; ++i) {
            QTest::mouseMove(client, atMinute(50 + i));
            if (differingPixels(w.screen(), w.freshPaint()) != 0)
                QFAIL(qPrintable(QStringLiteral("after moving to minute %1").arg(50 + i)));
        }
        QTest::mouseRelease(client, Qt::LeftButton, {}, atMinute(0));
        for (int h : {14, 2, 9}) {
            QTest::mouseClick(client, Qt::RightButton, {}, atMinute(h * 5, 80));
            QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        }
        // Stopping the test takes the faint hands away, and the numerals they crossed stay whole.
        w.pressStop();
        QCOMPARE(k.state().quiz.test, int16_t{0});
        QCOMPARE(faintPixels(w.canvas()), 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // The tenth question judged wrong: the right time shows behind the score box and the end
    // dialog, and goes when the dialog ends the test or puts the first question of a retry.
    void endOfTheTest_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("stop") << false;
        QTest::newRow("retry the wrong ones") << true;
    }
    void endOfTheTest() {
        QFETCH(bool, retry);
        QuizWorld w({1});
        w.show();
        KurunWindow& k = *w.win;
        int faintBehindTheBox = 0;
        w.boxes->onShow = [&](const BoxCall&) { faintBehindTheBox = faintPixels(w.canvas()); };
        if (retry)
            w.dialogs->scripts.push_back(choose(401));
        else
            w.dialogs->scripts.push_back(stopTests());
        w.pressTest();
        for (int i = 0; i < 9; ++i) {
            w.answerWith(true);
            w.pressTest();
        }
        put(w, m(1, 8, 20));
        answer(w, 9, 40);
        w.pressTest();
        QVERIFY(faintBehindTheBox > 0);
        QCOMPARE(k.state().quiz.test, static_cast<int16_t>(retry ? 1 : 0));
        QCOMPARE(k.state().quiz.kji, int16_t{-1});
        QVERIFY(k.state().quiz.ktxt.isEmpty());
        QCOMPARE(faintPixels(w.canvas()), 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // No test: the panel reads both times in words and follows every change of either, also by
    // the live clock.
    void timeInWordsFollowsBothTimes() {
        World w(10, 8);
        w.show();
        KurunWindow& k = *w.win;
        QCOMPARE(k.state().modes.yomi, int16_t{1});
        const QImage start = w.canvas();
        QVERIFY(ink(start, kHandsBlock) > 20);
        QVERIFY(ink(start, kDigitsBlock) > 20);

        QTest::mouseClick(k.client(), Qt::LeftButton, {}, atMinute(25));
        QCOMPARE(k.state().hands.fun, int16_t{25});
        QImage now = w.canvas();
        QVERIFY(differingPixels(start.copy(kHandsBlock), now.copy(kHandsBlock)) > 0);
        QCOMPARE(differingPixels(start.copy(kDigitsBlock), now.copy(kDigitsBlock)), 0);
        QCOMPARE(differingPixels(w.screen(), now), 0);

        clickDown(k.sfun);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        QVERIFY(differingPixels(now.copy(kDigitsBlock), w.canvas().copy(kDigitsBlock)) > 0);
        k.c24->click(); // the digits are read 0-23
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);

        k.cmove->click();
        w.clock->set(10, 8, 59);
        w.tick();
        now = w.canvas();
        w.clock->set(10, 9, 0);
        w.tick();
        QCOMPARE(k.state().hands.fun, int16_t{9});
        QVERIFY(differingPixels(now.copy(kHandsBlock), w.canvas().copy(kHandsBlock)) > 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        w.clock->set(10, 9, 1);
        now = w.canvas();
        w.tick(); // a tick within the minute leaves the words alone
        QCOMPARE(differingPixels(now.copy(QRect(395, 230, 240, 110)),
                                 w.canvas().copy(QRect(395, 230, 240, 110))),
                 0);
        k.cmove->click();
    }

    // The teacher switches the time in words off and on in the 先生用 menu; the choice goes to
    // the program's own preferences, never into the settings file, and holds at the next start.
    void teacherSwitchesTheTimeInWords() {
        World w(10, 8);
        w.show();
        KurunWindow& k = *w.win;
        QAction* item = nullptr;
        for (QAction* a : k.menuBar()->actions()[0]->menu()->actions())
            if (a->data().toInt() == 1002) item = a;
        QVERIFY(item && item->isCheckable() && item->isChecked());
        item->trigger();
        QCOMPARE(k.state().modes.yomi, int16_t{0});
        QVERIFY(!item->isChecked());
        QVERIFY(!w.preferences->reading);
        QCOMPARE(ink(w.canvas(), QRect(QPoint(396, 231), QPoint(633, 338))), 0);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        QVERIFY(!QFile::exists(w.settingsPath()));
        // Moving the hands now leaves the panel empty.
        QTest::mouseClick(k.client(), Qt::LeftButton, {}, atMinute(40));
        QCOMPARE(ink(w.canvas(), QRect(QPoint(396, 231), QPoint(633, 338))), 0);

        World next(10, 8, 0, [&](World& n) { n.preferences = w.preferences; });
        QCOMPARE(next.win->state().modes.yomi, int16_t{0});
        item->trigger();
        QCOMPARE(k.state().modes.yomi, int16_t{1});
        QVERIFY(w.preferences->reading);
        QVERIFY(ink(w.canvas(), kHandsBlock) > 20);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // The real preferences live in Qt's settings store; the 32-byte settings file is untouched.
    void preferencesInQtsStore() {
        QTemporaryDir store;
        const QString file = store.path() + QStringLiteral("/kurun/kurun.conf");
        Preferences prefs(file);
        QVERIFY(prefs.readingShown()); // the default
        prefs.setReadingShown(false);
        QVERIFY(!Preferences(file).readingShown());
        prefs.setReadingShown(true);
        QVERIFY(Preferences(file).readingShown());
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(QStringLiteral("NOBARIK.SET")));
        // A class list of a school's size kept there (before it moved to the class folder)
        // reads back, and outlives the next choice.
        QStringList names;
        for (int i = 0; i < 2000; ++i)
            names << QStringLiteral("なまえ%1").arg(i);
        prefs.setClassList(names.join('\n'));
        prefs.setReadingShown(false);
        QCOMPARE(Preferences(file).classList(), names.join('\n'));
    }

    // Without a home nothing is kept (Qt's store would be /.config/kurun/kurun.conf): the
    // choices hold for the run.
    void withoutAHomeTheChoicesHoldForTheRunOnly() {
        const QByteArray home = qgetenv("HOME");
        const bool existed = QFile::exists(QStringLiteral("/.config/kurun/kurun.conf"));
        qunsetenv("HOME");
        Services s;
        preparePlatform(s);
        qputenv("HOME", home);
        QVERIFY(s.preferences);
        s.preferences->setReadingShown(false);
        s.preferences->setClassList(QStringLiteral("あおい"));
        QVERIFY(!s.preferences->readingShown());
        QCOMPARE(s.preferences->classList(), QStringLiteral("あおい"));
        QCOMPARE(QFile::exists(QStringLiteral("/.config/kurun/kurun.conf")), existed);
        // With a home the platform leaves the store to Qt's.
        Services withHome;
        preparePlatform(withHome);
        QVERIFY(!withHome.preferences);
    }

    // A preferences file that is not a sane regular file is not read (a pipe would never
    // answer, a huge file would be read whole): the defaults hold and the file is left as it
    // is until a choice replaces it.
    void aStrangePreferencesFileGivesTheDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("link to a pipe") << "fifolink";
        QTest::newRow("4 GiB, sparse") << "huge";
        QTest::newRow("binary") << "binary";
    }
    void aStrangePreferencesFileGivesTheDefaults() {
        QFETCH(QString, kind);
        QTemporaryDir store;
        const QString file = store.path() + QStringLiteral("/kurun.conf");
        const QByteArray name = QFile::encodeName(file);
        const QString pipe = store.path() + QStringLiteral("/pipe");
        if (kind == "fifo") QCOMPARE(mkfifo(name.constData(), 0600), 0);
        if (kind == "fifolink") {
            QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, file));
        }
        QFile f(file);
        if (kind == "huge") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(4) << 30));
            f.close();
        }
        if (kind == "binary") {
            QByteArray bytes;
            for (int i = 0; i < 4000; ++i)
                bytes.append(char((i * 37) & 0xFF));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
            f.close();
        }
        const QFileInfo before(file);
        Preferences prefs(file);
        QVERIFY(prefs.readingShown());
        QVERIFY(prefs.readingShown());
        const QFileInfo after(file);
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        if (before.isFile()) QCOMPARE(after.size(), before.size());

        prefs.setReadingShown(false);
        QVERIFY(!Preferences(file).readingShown());
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(QFileInfo(file).size() < 8192);
        prefs.setReadingShown(true);
        QVERIFY(Preferences(file).readingShown());
        if (kind == "fifolink") QVERIFY(QFileInfo(pipe).exists()); // only the link is replaced
    }

    // A click on a reading speaks it; F2 speaks what the panel shows. Without a voice, or while
    // a test runs, nothing speaks and the pointer never says the reading can be clicked. The
    // speech service is asked for only when a reading is pointed at or F2 pressed, outside a
    // test.
    void speaking_data() {
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("inTest");
        QTest::newRow("voice") << true << false;
        QTest::newRow("no voice") << false << false;
        QTest::newRow("voice, in a test") << true << true;
    }
    void speaking() {
        QFETCH(bool, voice);
        QFETCH(bool, inTest);
        QuizWorld w({2});
        w.speech->voice = voice;
        installAccelerators(w.win.get(), loadAccelerators(QStringLiteral("ACCTABLE")),
                            [&w](int command) { w.win->performCommand(command); });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& k = *w.win;
        setHands(k, 16, 4);
        setDigits(k, 9, 30);
        if (inTest) w.pressTest();
        const bool speaks = voice && !inTest;

        QTest::mouseMove(k.client(), QPoint(300, 300));
        QCOMPARE(w.speech->prepared, 0);
        QTest::mouseMove(k.client(), kHandsBlock.center());
        QCOMPARE(w.speech->prepared > 0, !inTest);
        QCOMPARE(k.client()->cursor().shape(), speaks ? Qt::PointingHandCursor : Qt::ArrowCursor);
        clickClient(w, kHandsBlock.center());
        clickClient(w, kDigitsBlock.center());
        QTest::keyClick(k.c24, Qt::Key_F2);
        QTest::mouseMove(k.client(), QPoint(300, 300));
        QCOMPARE(k.client()->cursor().shape(), Qt::ArrowCursor);
        if (!speaks) {
            QVERIFY(w.speech->said.isEmpty());
            return;
        }
        QCOMPARE(w.speech->said,
                 (QStringList{QStringLiteral("ごご よじ よんぷん"),
                              QStringLiteral("ごぜん くじ さんじゅっぷん"),
                              QStringLiteral("はりは ごご よじ よんぷん。すうじは ごぜん くじ "
                                             "さんじゅっぷん。")}));
        // A test switches the pointing hand off even without a move of the pointer.
        QTest::mouseMove(k.client(), kDigitsBlock.center());
        QCOMPARE(k.client()->cursor().shape(), Qt::PointingHandCursor);
        w.pressTest();
        QCOMPARE(k.client()->cursor().shape(), Qt::ArrowCursor);
    }

    // What a child sees with no test running: the time in words under the marks.
    void renderTimeInWords() {
        World w(21, 47);
        w.show();
        QVERIFY(!saveRender(w.win->grab().toImage(), QStringLiteral("learning-time-in-words"))
                     .isEmpty());
    }
};

QTEST_MAIN(TestLearning)
#include "test_learning.moc"
