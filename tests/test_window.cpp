// The main window's class, menu, controls and keyboard; the application object around it.
#include "app/Kurun.h"
#include "app/layout.h"
#include "idioms/Hdc.h"
#include "tests/support/World.h"
#include "views/LayoutView.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Searches every descendant widget by its controlId property. Null means either no match or two
// matches, so a caller's null check also catches a duplicated id.
QWidget* control(KurunWindow& win, int id) {
    QWidget* found = nullptr;
    for (QWidget* c : win.findChildren<QWidget*>()) {
        // A widget without the property gives an invalid QVariant, whose toInt() is 0; without the
        // validity check it would match a search for id 0.
        const QVariant v = c->property("controlId");
        if (v.isValid() && v.toInt() == id) {
            if (found) return nullptr; // ids are unique
            found = c;
        }
    }
    return found;
}

// Accepts null because callers pass QApplication::focusWidget(), which is null when nothing has
// the focus. A lost focus then shows up as -1 in a comparison instead of crashing the test.
int idOf(const QWidget* w) {
    return w && w->property("controlId").isValid() ? w->property("controlId").toInt() : -1;
}

// The order is not numeric: 107 comes before 106, and 996 before 113. tabOrder() takes this list
// as the expected walk, so a control added to the window needs its place here as well as a row in
// controls_data().
const QList<int> kCreationOrder{101, 102, 103, 104, 105, 107, 106,
                                108, 109, 110, 111, 112, 996, 113};

QList<QAction*> items(QMenu* menu) {
    return menu ? menu->actions() : QList<QAction*>{};
}

// World holds a KurunWindow of its own, which the tests using runProgram() do not show; the
// visibility check passes over it and finds the one the program opened.
KurunWindow* visibleMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<KurunWindow*>(w); k && k->isVisible()) return k;
    return nullptr;
}

// Runs the whole program through WinMain with the world's services; `inside` runs in the
// message loop with the main window, which is then closed if it is still open, unless
// `leaveOpen` is set.
int16_t runProgram(World& w, const std::function<void(KurunWindow&)>& inside,
                   QPointer<KurunWindow>* seen = nullptr, bool leaveOpen = false) {
    // The timer has to be set before WinMain, which returns only when the run is over. With a zero
    // timeout it fires once an event loop is running. Capturing by reference works because this
    // frame stays alive while WinMain runs.
    QTimer::singleShot(0, [&] {
        KurunWindow* win = visibleMainWindow();
        if (seen) *seen = win;
        if (!win) {
            // No test expects 99, so a run that opened no window ends at once and fails the
            // comparison of its exit code.
            QCoreApplication::exit(99);
            return;
        }
        // `inside` may close the window and so have it deleted. The QPointer turns null in that
        // case, where the plain pointer would dangle.
        QPointer<KurunWindow> guard(win);
        inside(*win);
        if (!leaveOpen && guard && guard->isVisible()) guard->close();
    });
    return WinMain(w.services());
}

// True if the window is gone; otherwise removes it, so that it cannot hold up later runs.
bool windowGone(QPointer<KurunWindow>& win) {
    // The pointer is also null when no window was ever found. Callers compare the exit code first,
    // and that case shows there as 99.
    if (!win) return true;
    delete win.data();
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests work either on the window that World holds or on one that
// runProgram() opens through WinMain; the latter need a run that ends by itself, since WinMain
// blocks until then.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void controls_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry"); // width -1: caption width plus the margin below
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("checked"); // -1: not a check box
        auto row = [](int id, const char* kind, const QString& caption, QRect r, int margin,
                      int checked) {
            // The id is the row's name, so a failure report tells which control is wrong.
            QTest::newRow(qPrintable(QString::number(id)))
                << id << QString::fromLatin1(kind) << caption << r << margin << checked;
        };
        row(101, "scroll", QString(), QRect(510, 10, 15, 60), 0, -1);
        row(102, "scroll", QString(), QRect(595, 10, 15, 60), 0, -1);
        row(103, "check", QStringLiteral("24時せい"), QRect(400, 80, -1, 25), 20, 0);
        row(104, "check", QStringLiteral("じどう"), QRect(515, 80, -1, 25), 16, 0);
        row(105, "check", QStringLiteral("れんどう"), QRect(475, 105, 80, 25), 0, 0);
        // The two arrows share the span of the 80-pixel controls above and below: 475 + 37 = 512,
        // a gap of 6, then 518 + 37 = 555, which is also 475 + 80.
        row(107, "push", QStringLiteral("←"), QRect(475, 135, 37, 25), 0, -1);
        row(106, "push", QStringLiteral("→"), QRect(518, 135, 37, 25), 0, -1);
        row(108, "check", QStringLiteral("は　り"), QRect(400, 165, 65, 25), 0, 1);
        row(109, "push", QStringLiteral("←今→"), QRect(475, 165, 80, 25), 0, -1);
        row(110, "check", QStringLiteral("すうじ"), QRect(570, 165, 65, 25), 0, 1);
        row(111, "push", QStringLiteral("ﾃｽﾄ"), QRect(400, 200, 40, 25), 0, -1);
        row(112, "push", QStringLiteral("やめ"), QRect(400, 345, 40, 25), 0, -1);
        row(996, "push", QStringLiteral("せつめい"), QRect(500, 345, 80, 25), 0, -1);
        row(113, "push", QStringLiteral("終り"), QRect(590, 345, 40, 25), 0, -1);
    }
    void controls() {
        QFETCH(int, id);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(int, margin);
        QFETCH(int, checked);
        World w(7, 30);
        QWidget* c = control(*w.win, id);
        QVERIFY(c);
        QCOMPARE(c->parentWidget(), w.win->client());
        // Masked because a policy such as Qt::StrongFocus holds further bits; only reachability by
        // Tab matters here.
        QCOMPARE(c->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // The expected width is computed from the font in use, so the test does not depend on
        // which fonts are installed.
        if (geometry.width() < 0)
            geometry.setWidth(QFontMetrics(defaultFont()).horizontalAdvance(caption) + margin);
        QCOMPARE(c->geometry(), geometry);
        if (kind == QLatin1String("scroll")) {
            auto* bar = qobject_cast<ActionScrollBar*>(c);
            QVERIFY(bar);
            QCOMPARE(bar->orientation(), Qt::Vertical);
            QCOMPARE(bar->singleStep(), 1);
            QCOMPARE(bar->pageStep(), 10);
            QCOMPARE(bar->minimum(), 1);
            // Both bars start at 1, so only the upper end differs: 24 for bar 101 and 60 for bar
            // 102.
            QCOMPARE(bar->maximum(), id == 101 ? 24 : 60);
        } else if (kind == QLatin1String("check")) {
            auto* box = qobject_cast<QCheckBox*>(c);
            QVERIFY(box);
            QCOMPARE(box->text(), caption);
            QCOMPARE(box->isChecked(), checked == 1);
            QVERIFY(!box->isTristate());
        } else {
            auto* button = qobject_cast<QPushButton*>(c);
            QVERIFY(button);
            QCOMPARE(button->text(), caption);
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    // The fields name the controls of their ids.
    void fieldsAreTheirControls() {
        World w;
        KurunWindow& k = *w.win;
        // Pairing each field with its id as a plain QWidget* lets one loop check bars, boxes and
        // buttons alike. The arrows are easy to swap: bkurun is 106 and bmoji is 107, although 107
        // is created first.
        const std::pair<QWidget*, int> fields[] = {
            {k.sji, 101},    {k.sfun, 102},  {k.c24, 103},    {k.cmove, 104}, {k.crendo, 105},
            {k.ckurun, 108}, {k.cmoji, 110}, {k.bkurun, 106}, {k.bmoji, 107}, {k.bnow, 109},
            {k.bques, 111},  {k.bans, 112},  {k.bhelp, 996},  {k.bend, 113}};
        for (auto [widget, id] : fields)
            QCOMPARE(idOf(widget), id);
    }

    // With the old platform's screen font (full-width letters 16 pixels, half-width 8) the two
    // measured boxes are 84 and 64 wide.
    void measuredWidthsFollowTheFont() {
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(16);
        const QFontMetrics fm(f);
        // Qt silently substitutes another font when the requested one is absent, so the real
        // advances are checked, not the family name.
        if (fm.horizontalAdvance(QStringLiteral("時")) != 16 ||
            fm.horizontalAdvance(QStringLiteral("2")) != 8)
            QSKIP("no font with 16-pixel full-width and 8-pixel half-width letters");
        const MeasuredWidths m = measuredCheckBoxWidths(f);
        // Two half-width digits, three full-width letters and the margin: 2 * 8 + 3 * 16 + 20 =
        // 84. The other caption has three full-width letters: 3 * 16 + 16 = 64.
        QCOMPARE(m.c24, 84);
        QCOMPARE(m.cmove, 64);

        // At 24 pixels the letters grow but the margins of 20 and 16 stay fixed, giving 116 and
        // 88.
        f.setPixelSize(24);
        const MeasuredWidths big = measuredCheckBoxWidths(f);
        QCOMPARE(big.c24, 24 * 3 + 12 * 2 + 20);
        QCOMPARE(big.cmove, 24 * 3 + 16);
    }

    // The focus starts on the hour bar; Tab walks all fourteen controls in creation order, then
    // the face, and comes round again, Shift+Tab walks back.
    void tabOrder() {
        World w(9, 15);
        w.show();
        // QApplication::focusWidget() is null until the window is active, so the wait must come
        // before any check of the focus.
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        QCOMPARE(idOf(QApplication::focusWidget()), 101);
        const int face = idOf(w.win->faceStop()); // the face is no control of its own
        const QList<int> stops = kCreationOrder + QList<int>{face};
        QList<int> forward;
        for (int i = 0; i < stops.size(); ++i) {
            // Each key goes to the widget that has the focus at that moment, as a real key press
            // would; sending them all to one widget would not follow the walk.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << idOf(QApplication::focusWidget());
        }
        // The walk starts on 101 and records the stop after each press, so the list begins with
        // the second stop, 102, and the fifteenth press lands on 101 again.
        QCOMPARE(forward, stops.mid(1) + QList<int>{101});
        QList<int> backward;
        for (int i = 0; i < stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            backward << idOf(QApplication::focusWidget());
        }
        // Going back from 101, the first press wraps round to the face, then 113 and so on down to
        // 101, which is the whole stop list reversed with no shift.
        QList<int> reversed(stops.rbegin(), stops.rend());
        QCOMPARE(backward, reversed);
    }

    // The space bar works the focused box.
    void spaceTogglesTheFocusedBox() {
        World w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        w.win->ckurun->setFocus();
        QCOMPARE(QApplication::focusWidget(), w.win->ckurun);
        // This box starts checked, as its row in controls_data() says, so the first press clears
        // it and the second sets it again.
        QTest::keyClick(w.win->ckurun, Qt::Key_Space);
        QVERIFY(!w.win->ckurun->isChecked());
        QTest::keyClick(w.win->ckurun, Qt::Key_Space);
        QVERIFY(w.win->ckurun->isChecked());
    }

    void menu() {
        World w;
        QMenuBar* bar = w.win->menuBar();
        QCOMPARE(bar->objectName(), QStringLiteral("Kurun_MENU"));
        const QList<QAction*> top = bar->actions();
        QCOMPARE(top.size(), 1);
        QCOMPARE(top[0]->text(), QStringLiteral("先生用(&T)"));
        // The help menu lives in a second menu bar set as the corner widget of the first, which is
        // why the main bar counts only one action.
        auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
        QVERIFY(right);
        QCOMPARE(right->actions().size(), 1);
        QCOMPARE(right->actions()[0]->text(), QStringLiteral("ヘルプ(&H)"));

        // Turns each item into caption=command id and each separator into a dash, so that one list
        // comparison covers captions, ids and order together.
        auto describe = [](QMenu* m) {
            QStringList out;
            for (QAction* a : items(m))
                out << (a->isSeparator() ? QStringLiteral("-")
                                         : a->text() + QLatin1Char('=') + a->data().toString());
            return out;
        };
        QStringList teacher{QStringLiteral("問題設定(&S)=1001"),
                            QStringLiteral("時刻の読み方を表示(&Y)=1002"),
                            QStringLiteral("もんだいを よみあげる(&Q)=1020"),
                            QStringLiteral("しるしを かたちでも しめす(&M)=1021"),
                            QStringLiteral("-"),
                            QStringLiteral("終了(&X)=1000")};
#ifdef KURUN_HAVE_RECORD
        // The teacher's record adds its items before the last separator.
        const QStringList record{QStringLiteral("-"), QStringLiteral("記録をとる(&R)=1004"),
                                 QStringLiteral("クラスの名前(&N)...=1005"),
                                 QStringLiteral("記録を見る(&V)...=1006")};
        // Index 4 is the existing separator. Inserting at 4, 5, 6 and 7 keeps the record's items
        // in order and pushes that separator down to index 8, just before the closing item.
        for (qsizetype i = 0; i < record.size(); ++i)
            teacher.insert(4 + i, record[i]);
#endif
        QCOMPARE(describe(top[0]->menu()), teacher);
        QCOMPARE(describe(right->actions()[0]->menu()),
                 (QStringList{QStringLiteral("「ポポラン」の使い方(&C)=996"),
                              QStringLiteral("ヘルプの使い方(&H)=997"), QStringLiteral("-"),
                              QStringLiteral("バージョン情報(&A)...=999")}));

        // The help menu sits at the far right end of the bar.
        w.show();
        QTRY_VERIFY(right->isVisible());
        const QRect helpAt(right->mapTo(w.win.get(), QPoint(0, 0)), right->size());
        // QRect::right() is left + width - 1, so a bar flush with the edge ends at width - 1; the
        // check allows three pixels less.
        QVERIFY(helpAt.right() >= w.win->width() - 4);
        QVERIFY(helpAt.left() > bar->actionGeometry(top[0]).right());

        // Both help items reach the help viewer.
        items(right->actions()[0]->menu())[0]->trigger();
        items(right->actions()[0]->menu())[1]->trigger();
        // The count is checked before the entries are read, since a missing call would make the
        // indexing below run past the end.
        QCOMPARE(int(w.help->calls.size()), 2);
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
        QCOMPARE(w.help->calls[1].command, int(HELP_HELPONHELP));
        QCOMPARE(w.help->calls[0].file, QStringLiteral("NOBARIK.HLP"));
    }

    void classCursorAndGround() {
        World w;
        QCOMPARE(w.win->GetClassName(), QStringLiteral("Kurun"));
        QCOMPARE(w.win->objectName(), QStringLiteral("Kurun"));
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(kGround, QColor(0, 127, 0));
        // The mask drops the alpha byte; 0x7F is the 127 of the ground colour.
        QCOMPARE(w.canvas().pixel(0, 0) & 0xFFFFFF, 0x007F00u);
        QCOMPARE(w.win->parentWidget(), nullptr);
        const Qt::WindowFlags f = w.win->windowFlags();
        QVERIFY(f & Qt::Window);
        if (!QFile::exists(QStringLiteral(":/res/icons/kurun-32.png")))
            QSKIP("the icon pictures are not in the resources");
        QVERIFY(w.win->windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // F1 gives the help contents whichever control has the focus, once per press.
    void f1GivesHelpFromAnyControl_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("hour bar") << 101;
        QTest::newRow("24-hour box") << 103;
        QTest::newRow("hands box") << 108;
        QTest::newRow("test button") << 111;
        QTest::newRow("end button") << 113;
    }
    void f1GivesHelpFromAnyControl() {
        QFETCH(int, id);
        World w;
        int focused = -1;
        // Neither starting value can pass the checks below. If the lambda returns early because
        // the window did not become active, focused is still -1 and the test fails.
        size_t calls = 99;
        const int16_t code = runProgram(w, [&](KurunWindow& win) {
            // A QVERIFY in here would only leave the lambda, so it returns plainly; runProgram()
            // then closes the window and the run still ends.
            if (!QTest::qWaitForWindowActive(&win)) return;
            QWidget* c = control(win, id);
            c->setFocus();
            focused = idOf(QApplication::focusWidget());
            QTest::keyClick(c, Qt::Key_F1);
            // Only F1 alone is the accelerator.
            QTest::keyClick(c, Qt::Key_F1, Qt::ShiftModifier);
            // Three presses have now been sent, and the single call expected below must come from
            // the first.
            QTest::keyClick(c, Qt::Key_F1, Qt::ControlModifier);
            calls = w.help->calls.size();
        });
        QCOMPARE(code, int16_t(0));
        QCOMPARE(focused, id);
        QCOMPARE(calls, size_t(1));
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
        QCOMPARE(w.help->calls[0].file, QStringLiteral("NOBARIK.HLP"));
        QCOMPARE(w.help->calls[0].data, 0u);
    }

    // The window opens maximized with its title.
    void opensMaximized() {
        World w;
        Qt::WindowStates state;
        QString title;
        QPointer<KurunWindow> seen;
        const int16_t code = runProgram(
            w,
            [&](KurunWindow& win) {
                // State and title are copied during the run because the window no longer exists
                // once runProgram() returns.
                state = win.windowState();
                title = win.windowTitle();
            },
            &seen);
        QCOMPARE(code, int16_t(0));
        QVERIFY(state & Qt::WindowMaximized);
        QVERIFY(!(state & Qt::WindowMinimized));
        QCOMPARE(title, QStringLiteral("ポポラン"));
        QVERIFY(windowGone(seen)); // before the run returned
    }

    // Every way of closing the window ends the run with the quit code.
    void closingEndsTheRun_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("menu") << QStringLiteral("menu");
        QTest::newRow("end button") << QStringLiteral("button");
        QTest::newRow("close box") << QStringLiteral("close");
        QTest::newRow("loop ended with a code") << QStringLiteral("exit");
    }
    void closingEndsTheRun() {
        QFETCH(QString, route);
        World w;
        QPointer<KurunWindow> seen;
        bool closedByRoute = false;
        // leaveOpen is true here, so nothing but the route itself can end the run; otherwise
        // runProgram() would close the window and hide a route that does nothing.
        const int16_t code = runProgram(
            w,
            [&](KurunWindow& win) {
                if (route == QLatin1String("menu"))
                    win.performCommand(1000);
                else if (route == QLatin1String("button"))
                    win.bend->click();
                else if (route == QLatin1String("close"))
                    win.close();
                else
                    QCoreApplication::exit(5);
                // Read straight after the route, while the loop is still running. Closing hides
                // the window at once, whereas exit() only asks the loop to end, so on that route
                // the window is still visible here.
                closedByRoute = !win.isVisible();
            },
            &seen, true);
        QCOMPARE(code, int16_t(route == QLatin1String("exit") ? 5 : 0));
        QCOMPARE(closedByRoute, route != QLatin1String("exit"));
        QVERIFY(windowGone(seen));
    }

    // Another window of the program (the help) does not keep the run going.
    void runEndsWithTheMainWindow() {
        World w;
        // A second visible top-level window would hold up Qt's usual quit on the last window
        // closed, so this run ends only if closing the main window ends it.
        QWidget other;
        QTimer watchdog; // only ends a run that would otherwise never end
        watchdog.setSingleShot(true);
        // 77 differs from the expected 0, so a run ended by the watchdog fails the test instead of
        // hanging.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(77); });
        const int16_t code = runProgram(w, [&](KurunWindow& win) {
            other.show();
            // Started inside the run, so the 20 seconds count from when the main window is up.
            watchdog.start(20000);
            win.performCommand(1000);
        });
        QCOMPARE(code, int16_t(0));
        // Shows that the run ended while the other window was still open, not because it had been
        // closed too.
        QVERIFY(other.isVisible());
    }
};

// Supplies main(), which creates the QApplication and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
