// The end-of-test dialog and its transfer into the window's record.
#include "dialogs/EndDLG.h"
#include "tests/support/World.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// The end code the window hands on for a dialog it runs.
int endCode(KurunWindow& k, std::unique_ptr<TemplateDialog> dialog) {
    int code = -1;
    k.execDialog(std::move(dialog), [&code](int c) { code = c; });
    return code;
}
} // namespace

class TestEndDlg : public QObject {
    Q_OBJECT
private slots:
    void builtFromItsTemplate() {
        World w;
        EndDLG d(w.win.get(), QStringLiteral("ENDDLG"));
        QVERIFY(d.valid());
        QCOMPARE(d.windowTitle(), QStringLiteral("しつもん"));
        QCOMPARE(d.dialogTemplate().du, QRect(29, 22, 188, 94));
        const std::pair<int, const char*> radios[] = {
            {401, "まちがったもんだい"}, {402, "おなじもんだい"}, {403, "あたらしいもんだい"}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(d.RB[i]);
            QCOMPARE(d.RB[i], d.control(radios[i].first));
            QCOMPARE(d.RB[i]->text(), QString::fromUtf8(radios[i].second));
        }
        QVERIFY(d.YESB && d.CANB);
        QCOMPARE(d.YESB->text(), QStringLiteral("やる"));
        QCOMPARE(d.CANB->text(), QStringLiteral("やめる"));
        QCOMPARE(d.transferIds(), (std::vector<int>{401, 402, 403}));
        const auto labels = d.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("もう一ど，やりますか？"));
        // The frame encloses the three choices; "やめる" lies below it.
        QWidget* frame = nullptr;
        // QLabel derives from QFrame, so this search also returns the text label. Comparing the
        // meta-object exactly keeps a plain QFrame and passes over subclasses.
        for (auto* f : d.findChildren<QFrame*>())
            if (f->metaObject() == &QFrame::staticMetaObject) frame = f;
        QVERIFY(frame);
        for (auto* rb : d.RB)
            QVERIFY(frame->geometry().contains(rb->geometry()));
        QVERIFY(!frame->geometry().intersects(d.CANB->geometry()));
        QVERIFY(QRect(QPoint(), d.size()).contains(d.CANB->geometry()));
        // The choices are one group: picking one clears the others.
        d.RB[0]->click();
        d.RB[2]->click();
        QVERIFY(!d.RB[0]->isChecked());
        QVERIFY(d.RB[2]->isChecked());
    }

    void transfer_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("やる keeps the preset") << 0 << 0 << int(IDOK) << 0;
        QTest::newRow("やる takes the pick") << 0 << 1 << int(IDOK) << 1;
        QTest::newRow("やる takes the last") << 2 << 0 << int(IDOK) << 0;
        QTest::newRow("やめる leaves the record") << 0 << 2 << int(IDCANCEL) << 0;
    }
    void transfer() {
        QFETCH(int, preset);
        QFETCH(int, pick);
        QFETCH(int, button);
        QFETCH(int, result);
        World w;
        KurunWindow& k = *w.win;
        // The dialog edits the window's copy, which the session takes once the round goes on.
        k.endChoiceForDialog() = {};
        k.endChoiceForDialog().rb[preset] = 1;
        bool shown = false;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            shown = d.button(401 + preset)->isChecked();
            d.button(401 + pick)->click();
            d.press(button);
        });
        const int code = endCode(k, std::make_unique<EndDLG>(&k, QStringLiteral("ENDDLG")));
        QCOMPARE(code, button);
        QVERIFY(shown);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(int(k.endChoiceForDialog().rb[i]), i == result ? 1 : 0);
    }

    // By keyboard and by ear: radio buttons that a screen reader meets as such, the question
    // as the dialog's description, Tab entering the group on the chosen one and the arrows
    // choosing round it.
    void keyboardAndScreenReader() {
        World w;
        EndDLG d(w.win.get(), QStringLiteral("ENDDLG"));
        QCOMPARE(d.accessibleDescription(), QStringLiteral("もう一ど，やりますか？"));
        for (auto* rb : d.RB)
            QCOMPARE(QAccessible::queryAccessibleInterface(rb)->role(), QAccessible::RadioButton);
        d.RB[1]->click();
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.CANB->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), d.RB[1]);
        QTest::keyClick(d.RB[1], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), d.RB[2]);
        QVERIFY(d.RB[2]->isChecked() && !d.RB[1]->isChecked());
        QTest::keyClick(d.RB[2], Qt::Key_Down); // round to the first
        QVERIFY(d.RB[0]->isChecked());
        QTest::keyClick(d.RB[0], Qt::Key_Up);
        QVERIFY(d.RB[2]->isChecked());
        // Tab leaves the group for the next stop outside it.
        QTest::keyClick(d.RB[2], Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != d.RB[0] && next != d.RB[1] && next != d.RB[2]);

        // Opened from a window the keyboard has been used in, its focus shows at once.
        for (const bool keyboard : {false, true}) {
            World v;
            v.win->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
            EndDLG e(v.win.get(), QStringLiteral("ENDDLG"));
            QVERIFY(e.prepareRun());
            QCOMPARE(e.testAttribute(Qt::WA_KeyboardFocusChange), keyboard);
        }
    }

    void escapeCancels() {
        World w;
        KurunWindow& k = *w.win;
        k.endChoiceForDialog() = {1, 0, 0};
        w.dialogs->scripts.push_back([](TemplateDialog& d) {
            d.button(403)->click();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QCOMPARE(endCode(k, std::make_unique<EndDLG>(&k, QStringLiteral("ENDDLG"))), int(IDCANCEL));
        QCOMPARE(k.endChoiceForDialog().rb[0], 1);
        QCOMPARE(k.endChoiceForDialog().rb[2], 0);
    }
};

QTEST_MAIN(TestEndDlg)
#include "test_enddlg.moc"
