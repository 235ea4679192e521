// The menu bar, quitting, the help requests and the About box.
#include "dialogs/AboutDLG.h"
#include "app/Kurun.h"
#include "tests/support/World.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Reads the window's menus back as plain data and runs their commands, then compares what reached
// the recorded dialogs, help requests and message boxes. The menus live in two bars, so the
// helpers look in the main bar and in the one set into its right corner, and the tests find an
// item by its command number instead of its place. Tests that need focus, keys or geometry show
// the window first, and those that send keys also wait until it is active. Dialog scripts have to
// be queued before the command that opens the dialog, because the script is what closes it.
struct Item {
    QString text; // empty for a separator
    // Taken from the action's data(); toInt() gives 0 when that holds no number, the same value a
    // separator gets, so the text tells the two apart.
    int command;
};

// Separators stay in the list in menu order, so the indexes the tests use count them too: four
// items, a separator and the quit item give six entries.
QList<Item> itemsOf(QMenu* m) {
    QList<Item> out;
    for (QAction* a : m->actions())
        out.append(a->isSeparator() ? Item{QString(), 0} : Item{a->text(), a->data().toInt()});
    return out;
}

// The cast gives nullptr when the corner is empty or holds another kind of widget, so the result
// is tested before use.
QMenuBar* helpBar(KurunWindow& win) {
    return qobject_cast<QMenuBar*>(win.menuBar()->cornerWidget(Qt::TopRightCorner));
}

// Collects the menus of both bars, then returns the first item whose data equals the number, or
// nullptr. Separators are passed over because their empty data would read as command 0. The tests
// trigger the result directly, so they ask only for numbers the menus hold.
QAction* action(KurunWindow& win, int command) {
    QList<QMenu*> menus;
    for (QAction* a : win.menuBar()->actions())
        if (a->menu()) menus << a->menu();
    if (QMenuBar* right = helpBar(win))
        for (QAction* a : right->actions())
            if (a->menu()) menus << a->menu();
    for (QMenu* m : menus)
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->data().toInt() == command) return a;
    return nullptr;
}

// Starts the live clock with its box.
void startLiveClock(World& w) {
    // A click toggles the box, so this starts the clock only when the box is unchecked beforehand.
    w.win->cmove->click();
    QVERIFY(w.win->state().modes.move);
    // Timer 1 belongs to the live clock; the timer of a test runs as 2.
    QCOMPARE(w.win->tid(), int16_t(1));
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    // Pins the order, wording and command numbers of both menus, so renumbering a command or
    // moving an item has to be matched here. It also checks where the two titles end up on the
    // screen.
    void menuBarHoldsBothMenus() {
        World w;
        QMenuBar* bar = w.win->menuBar();
        QCOMPARE(bar->actions().size(), 1);
        QMenu* teacher = bar->actions()[0]->menu();
        QVERIFY(teacher);
        QCOMPARE(teacher->title(), QStringLiteral("先生用(&T)"));
        QList<Item> teacherItems = itemsOf(teacher);
#ifdef KURUN_HAVE_RECORD
        // The teacher's record's items stand before the last separator.
        QCOMPARE(teacherItems.size(), 10);
        // With the record built in, entry 4 is the separator that opens its group, 5 to 7 are its
        // items, 8 is the last separator and 9 the quit item.
        QVERIFY(teacherItems[4].text.isEmpty());
        QCOMPARE(teacherItems[5].command, 1004);
        QCOMPARE(teacherItems[6].command, 1005);
        QCOMPARE(teacherItems[7].command, 1006);
        // Takes out entries 4 to 7, the group with its leading separator, so ten entries become
        // the six that the checks below expect in either build.
        teacherItems.remove(4, 4);
#endif
        QCOMPARE(teacherItems.size(), 6);
        QCOMPARE(teacherItems[0].text, QStringLiteral("問題設定(&S)"));
        QCOMPARE(teacherItems[0].command, 1001);
        QCOMPARE(teacherItems[1].text, QStringLiteral("時刻の読み方を表示(&Y)"));
        QCOMPARE(teacherItems[1].command, 1002);
        QCOMPARE(teacherItems[2].text, QStringLiteral("もんだいを よみあげる(&Q)"));
        QCOMPARE(teacherItems[2].command, 1020);
        QCOMPARE(teacherItems[3].text, QStringLiteral("しるしを かたちでも しめす(&M)"));
        QCOMPARE(teacherItems[3].command, 1021);
        QVERIFY(teacherItems[4].text.isEmpty());
        QCOMPARE(teacherItems[5].text, QStringLiteral("終了(&X)"));
        QCOMPARE(teacherItems[5].command, 1000);

        QMenuBar* right = helpBar(*w.win);
        QVERIFY(right);
        QCOMPARE(right->actions().size(), 1);
        QMenu* help = right->actions()[0]->menu();
        QVERIFY(help);
        QCOMPARE(help->title(), QStringLiteral("ヘルプ(&H)"));
        const QList<Item> helpItems = itemsOf(help);
        QCOMPARE(helpItems.size(), 4);
        QCOMPARE(helpItems[0].text, QStringLiteral("「ポポラン」の使い方(&C)"));
        QCOMPARE(helpItems[0].command, 996);
        QCOMPARE(helpItems[1].text, QStringLiteral("ヘルプの使い方(&H)"));
        QCOMPARE(helpItems[1].command, 997);
        QVERIFY(helpItems[2].text.isEmpty());
        QCOMPARE(helpItems[3].text, QStringLiteral("バージョン情報(&A)..."));
        QCOMPARE(helpItems[3].command, 999);

        // "ヘルプ(&H)" sits at the far right end of the bar, the teacher's menu at the left.
        w.show();
        const QRect helpRect = right->actionGeometry(right->actions()[0]);
        // actionGeometry() answers in the corner bar's own coordinates; without the mapping the
        // value could not be compared with the width of the outer bar.
        const QPoint helpRight = right->mapTo(bar, helpRect.topRight());
        // Leaves a little room for style margins: on a bar 600 pixels wide the title has to reach
        // x = 585 or further, as 600 - 585 = 15.
        QVERIFY2(bar->width() - helpRight.x() < 16, qPrintable(QString::number(helpRight.x())));
        QVERIFY(bar->actionGeometry(bar->actions()[0]).left() < 16);
    }

    void altLettersOpenTheMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "先生用(&T)";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "ヘルプ(&H)";
    }
    // Sends the key to a check box and not to the bar, so the letter has to work while an ordinary
    // control has the focus.
    void altLettersOpenTheMenus() {
        QFETCH(int, key);
        QFETCH(QString, title);
        World w;
        w.show();
        // Qt matches shortcuts against the active window, so a key sent earlier could go
        // unanswered.
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        w.win->c24->setFocus();
        QTest::keyClick(w.win->c24, Qt::Key(key), Qt::AltModifier);
        QMenu* open = nullptr;
        // Runs the event loop until a popup is up. The assignment inside the condition leaves the
        // menu in the variable for the next check, and the extra parentheses keep it one macro
        // argument that is meant as an assignment.
        QTRY_VERIFY((open = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QCOMPARE(open->title(), title);
        // An open popup would still be the active one when the next row looks for its own.
        open->close();
    }

    // The list of opened dialogs grows over the whole test, so the second comparison names both.
    // Command 1000 comes last because it closes the window that the other items need.
    void menuItemsRunTheirCommands() {
        World w;
        w.show();
        action(*w.win, 1001)->trigger();
        QCOMPARE(w.dialogs->opened, QStringList{"SETDLG"});
        action(*w.win, 999)->trigger();
        QCOMPARE(w.dialogs->opened, (QStringList{"SETDLG", "ABOUTDLG"}));
        action(*w.win, 996)->trigger();
        action(*w.win, 997)->trigger();
        QCOMPARE(w.help->calls.size(), size_t(2));
        QCOMPARE(w.help->calls[0].file, QStringLiteral("NOBARIK.HLP"));
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
        QCOMPARE(w.help->calls[0].data, 0u);
        QCOMPARE(w.help->calls[1].file, QStringLiteral("NOBARIK.HLP"));
        QCOMPARE(w.help->calls[1].command, int(HELP_HELPONHELP));
        QCOMPARE(w.help->calls[1].data, 0u);
        QVERIFY(w.win->isVisible());
        action(*w.win, 1000)->trigger();
        QVERIFY(!w.win->isVisible());
    }

    // Crosses the two ways to quit with the two timers that can be running, the live clock's and a
    // test's.
    void quitEndsAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("duringTest");
        QTest::newRow("終り, live clock") << "button" << false;
        QTest::newRow("終了(&X), live clock") << "menu" << false;
        QTest::newRow("終り, test") << "button" << true;
        QTest::newRow("終了(&X), test") << "menu" << true;
    }
    void quitEndsAtOnce() {
        QFETCH(QString, how);
        QFETCH(bool, duringTest);
        World w;
        w.show();
        if (duringTest) {
            w.win->stateForTests().quiz.test = 1;
            w.win->startTestTimer();
        } else {
            startLiveClock(w);
        }
        // One running timer beforehand gives the zero below its meaning: quitting stopped it, and
        // not that none had been started.
        QCOMPARE(w.win->timers().runningCount(), 1);
        if (how == "button")
            QTest::mouseClick(w.win->bend, Qt::LeftButton);
        else
            action(*w.win, 1000)->trigger();
        QCOMPARE(w.win->tid(), int16_t(0));
        QCOMPARE(w.win->timers().runningCount(), 0);
        QVERIFY(!w.win->isVisible());
        // The empty check must come first, since back() on an empty list is undefined. A message
        // about a bitmap is let through, because it has nothing to do with quitting.
        QVERIFY(w.boxes->calls.empty() ||
                w.boxes->calls.back().text.startsWith(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"))); // nothing asked
        QVERIFY(w.dialogs->opened.isEmpty());
        // Destroying the closed window has to work as well, while the World that served it still
        // exists.
        w.win.reset();
    }

    // Call 0 comes from the button and call 1 from the menu item. Comparing them field by field
    // shows they agree, and the last check ties both to the contents page, so they cannot agree on
    // a wrong one.
    void helpButtonAndFirstItemAskTheSame() {
        World w;
        w.show();
        QTest::mouseClick(w.win->bhelp, Qt::LeftButton);
        action(*w.win, 996)->trigger();
        QCOMPARE(w.help->calls.size(), size_t(2));
        QCOMPARE(w.help->calls[0].file, w.help->calls[1].file);
        QCOMPARE(w.help->calls[0].command, w.help->calls[1].command);
        QCOMPARE(w.help->calls[0].data, w.help->calls[1].data);
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
    }

    void f1OpensTheContentsFromAnyControl_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("check box 24時せい") << "c24";
        QTest::newRow("check box は　り") << "ckurun";
        QTest::newRow("button 終り") << "bend";
        QTest::newRow("hour scroll bar") << "sji";
    }
    void f1OpensTheContentsFromAnyControl() {
        QFETCH(QString, control);
        World w;
        // The key table is attached by hand here, with its commands sent to the window; the next
        // test attaches nothing and leaves that to the application object.
        installAccelerators(w.win.get(), loadAccelerators(QStringLiteral("ACCTABLE")),
                            [&w](int command) { w.win->performCommand(command); });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& win = *w.win;
        // The casts give all branches one common type, which pointers to different widget classes
        // lack. A name not listed falls through to the hour scroll bar, so a new row needs its own
        // branch.
        QWidget* target = control == "c24"      ? static_cast<QWidget*>(win.c24)
                          : control == "ckurun" ? static_cast<QWidget*>(win.ckurun)
                          : control == "bend"   ? static_cast<QWidget*>(win.bend)
                                                : static_cast<QWidget*>(win.sji);
        target->setFocus();
        // Focus may arrive only after some events, and the key is meant to start from this very
        // control.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_F1);
        QCOMPARE(w.help->calls.size(), size_t(1));
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
        QVERIFY(win.isVisible()); // F1 quits nothing
    }

    void f1WorksUnderTheApplicationObject() {
        // Through the real application object, one press gives exactly one help request.
        World w;
        // The application gets its services from the World, so its help requests land in the same
        // record that is checked at the end.
        Kurun app(QStringLiteral("Kurun"), 3, w.services());
        bool checked = false;
        // Run() does not return until the window is gone, so the steps are queued first and start
        // once its event loop turns. The captured variables outlive that call.
        QTimer::singleShot(0, [&] {
            auto* win = qobject_cast<KurunWindow*>(app.MainWindow.data());
            if (win && QTest::qWaitForWindowActive(win)) {
                win->c24->setFocus();
                QTest::keyClick(win->c24, Qt::Key_F1);
                checked = true;
                QTest::mouseClick(win->bend, Qt::LeftButton);
            }
        });
        app.Run();
        // Shows that the queued steps really got past their window check and sent the key.
        QVERIFY(checked);
        QVERIFY(!app.MainWindow); // "終り" closed and destroyed the window, and the loop ended
        QCOMPARE(w.help->calls.size(), size_t(1));
        QCOMPARE(w.help->calls[0].command, int(HELP_INDEX));
    }

    // The dialog is opened twice, and each opening uses the next script: the first inspects it and
    // clicks OK, the second presses Escape. What the first script gathers is compared after both
    // runs.
    void aboutBox() {
        World w;
        QStringList texts;
        // OK, then ライセンス (the licence page), are its only tab stops.
        bool onlyOkTabs = true;
        QString caption;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            caption = d.windowTitle();
            for (const ControlTemplate& c : d.dialogTemplate().controls) {
                if (c.kind == ControlKind::Static) {
                    QCOMPARE(c.id, -1);
                    texts << c.text;
                }
                // Compares two truth values, so it catches a missing tab stop on the two buttons
                // as well as an extra one elsewhere.
                if (c.tabStop != (c.id == IDOK || c.id == AboutDLG::kLicenseButton))
                    onlyOkTabs = false;
            }
            QList<QString> shown;
            for (QLabel* l : d.findChildren<QLabel*>())
                shown << l->text();
            QVERIFY(shown.contains(QStringLiteral("Ver. " KURUN_VERSION)));
            // The label shows the filled-in platform name, while the template text gathered in
            // texts still holds %PLATFORM%, as checked further down.
            QVERIFY(shown.contains(QStringLiteral("ポポラン  (%1版)").arg(platformName())));
            // Applies the same rule to the widgets actually built, whose focus policy could differ
            // from the template. Testing the bit also catches StrongFocus and WheelFocus, which
            // include TabFocus.
            for (QWidget* child : d.findChildren<QWidget*>())
                if (child != d.control(IDOK) && child != d.control(AboutDLG::kLicenseButton) &&
                    (child->focusPolicy() & Qt::TabFocus))
                    onlyOkTabs = false;
            QCOMPARE(d.button(AboutDLG::kLicenseButton)->text(), QStringLiteral("ライセンス"));
            QCOMPARE(d.button(IDOK)->text(), QStringLiteral("OK"));
            QCOMPARE(d.dialogTemplate().du, QRect(19, 16, 153, 111));
            d.button(IDOK)->click();
        });
        // Escape closes it too.
        w.dialogs->scripts.push_back(
            [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        w.win->performCommand(999);
        w.win->performCommand(999);
        QCOMPARE(w.dialogs->opened, (QStringList{"ABOUTDLG", "ABOUTDLG"}));
        QCOMPARE(caption, QStringLiteral("ポポランについて"));
        QCOMPARE(texts.size(), 6);
        QCOMPARE(texts[0], QStringLiteral("ポポラン  (%PLATFORM%版)"));
        QVERIFY(onlyOkTabs);
    }

    // The title names the platform the program runs on, never one it does not.
    void aboutNamesThePlatform() {
#ifdef Q_OS_LINUX
        QCOMPARE(platformName(), QStringLiteral("Linux"));
#endif
        QVERIFY(!platformName().isEmpty());
        // The comparison minds case, so only this exact all-capital spelling is ruled out.
        QVERIFY(platformName() != QLatin1String("WINDOWS"));
    }
};

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
