// The settings dialog and the teacher's settings command.
#include "core/settingsfile.h"
#include "dialogs/SetDLG.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/World.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One expected control. du holds x, y, width and height in the template's own units, not pixels,
// and is compared with ControlTemplate::du directly.
struct Row {
    int id;
    ControlKind kind;
    const char* text;
    QRect du;
    bool tab;
    bool group;
};

// The order is part of the expectation: row i is compared with control i of the template, so a
// control added to the dialog needs its row at the same position. Within each radio group only the
// first button carries the tab and group flags.
const Row kControls[] = {
    {201, ControlKind::CheckBox, "はりの時刻→すうじ", {6, 2, 88, 12}, true, false},
    {202, ControlKind::CheckBox, "すうじの時刻→はり", {6, 19, 82, 12}, true, false},
    {203, ControlKind::CheckBox, "何分前・過ぎの時刻→両方", {6, 36, 106, 12}, true, false},
    {204, ControlKind::CheckBox, "はりより前・後の時刻→すうじ", {6, 53, 122, 12}, true, false},
    {205, ControlKind::CheckBox, "すうじより前・後の時刻→はり", {6, 70, 122, 12}, true, false},
    {206, ControlKind::CheckBox, "今より前・後の時刻→両方", {6, 87, 121, 12}, true, false},
    {301, ControlKind::RadioButton, "しない", {113, 10, 33, 8}, true, true},
    {302, ControlKind::RadioButton, "５秒", {113, 23, 28, 8}, false, false},
    {303, ControlKind::RadioButton, "10秒", {155, 10, 28, 8}, false, false},
    {304, ControlKind::RadioButton, "20秒", {155, 23, 28, 8}, false, false},
    {305, ControlKind::RadioButton, "30秒", {197, 10, 28, 8}, false, false},
    {306, ControlKind::RadioButton, "60秒", {197, 23, 28, 8}, false, false},
    {401, ControlKind::RadioButton, "１分", {155, 45, 33, 8}, true, true},
    {402, ControlKind::RadioButton, "５分", {155, 58, 28, 8}, false, false},
    {403, ControlKind::RadioButton, "10分", {197, 45, 28, 8}, false, false},
    {404, ControlKind::RadioButton, "30分", {197, 58, 28, 8}, false, false},
    {500, ControlKind::CheckBox, "初期値として登録する", {136, 74, 91, 8}, true, false},
    {601, ControlKind::RadioButton, "ちょうど", {237, 9, 44, 8}, true, true},
    {602, ControlKind::RadioButton, "はん", {285, 9, 30, 8}, false, false},
    {603, ControlKind::RadioButton, "単位時間のとおり", {319, 9, 80, 8}, false, false},
    {610, ControlKind::CheckBox, "ごぜん・ごごを とわない", {237, 23, 110, 8}, true, true},
    {611, ControlKind::CheckBox, "とけいの ごぜん・ごごを けす", {245, 33, 128, 8}, true, false},
    {612, ControlKind::CheckBox, "30ぷんを はんと よむ", {237, 43, 100, 8}, true, false},
    {613, ControlKind::CheckBox, "1ねんせいの ことば", {237, 53, 90, 8}, true, false},
    {614, ControlKind::CheckBox, "つぎの レベルへ", {237, 63, 72, 8}, true, false},
    {615, ControlKind::SpinBox, "", {311, 62, 70, 10}, true, false},
    {616, ControlKind::CheckBox, "ヒント：ふんの すうじ", {237, 73, 100, 8}, true, false},
    {617, ControlKind::CheckBox, "ヒント：ちかい すうじの じ", {237, 83, 118, 8}, true, false},
    {618, ControlKind::CheckBox, "きいて あわせる", {237, 93, 72, 8}, true, false},
    {619, ControlKind::Static, "", {311, 93, 88, 8}, false, false},
    {2, ControlKind::PushButton, "取消", {163, 85, 24, 14}, true, false},
    {1, ControlKind::PushButton, "設定", {200, 85, 24, 14}, true, false},
    {300, ControlKind::GroupBox, "時間制限", {110, 0, 118, 35}, false, false},
    {400, ControlKind::GroupBox, "単位時間", {152, 35, 76, 35}, false, false},
    {600, ControlKind::GroupBox, "レベル", {234, 0, 168, 20}, false, false},
};

using Words = std::vector<int>; // the 17 words of the record, in record order

// Reads the record as 17 consecutive 16-bit words. Words 0-5 are the question types (controls
// 201-206), 6-11 the time limit (301-306), 12-15 the unit (401-404), and word 16 is touroku (500).
// The tests depend on these positions, so a reordered or widened field in TrunsferBuffer would
// shift every expectation.
Words wordsOf(const KurunWindow::TrunsferBuffer& tb) {
    const auto* w = reinterpret_cast<const uint16_t*>(&tb);
    return Words(w, w + 17);
}

// The reverse of wordsOf. The list must hold at least 17 entries, since the loop reads that many
// without looking at its size.
void setWords(KurunWindow::TrunsferBuffer& tb, const Words& words) {
    auto* w = reinterpret_cast<uint16_t*>(&tb);
    for (size_t i = 0; i < 17; ++i)
        w[i] = static_cast<uint16_t>(words[i]);
}

// The check states of the dialog's controls 201-206, 301-306, 401-404, 500.
Words shown(TemplateDialog& d) {
    Words out;
    for (int id : d.transferIds())
        out.push_back(d.button(id)->isChecked() ? 1 : 0);
    return out;
}

// Sets the state whatever it was before, where click() would toggle it. The scripts use it when
// the starting state of a check box should not matter.
void tick(TemplateDialog& d, int id, bool on) {
    d.button(id)->setChecked(on);
}

// The boxes of the settings command (a picture missing from this build shows its own).
std::vector<BoxCall> boxes(const World& w) {
    std::vector<BoxCall> out;
    for (const BoxCall& c : w.boxes->calls)
        if (!c.text.startsWith(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ"))) out.push_back(c);
    return out;
}

// A file that cannot be opened gives the same empty result as an empty one, so tests that expect
// no file at all ask QFile::exists instead.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Types 0 and 2, 10 seconds, 5 minutes.
const QByteArray kExampleBytes =
    QByteArray::fromHex("0100000000000000010001000000000000000000000000000000010000000000");
// Word 8 is the third time limit (6 + 2, control 303) and word 13 the second unit (12 + 1, control
// 402). Word 16 is 0, so tests that save with the box ticked must expect a 1 there in the running
// program.
const Words kExample = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
// Only the first type is on, word 6 is "しない" (301) and word 14 is "10分" (403).
const Words kDefaults = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

// A script choosing the example settings, with "初期値として登録する" as given.
std::function<void(TemplateDialog&)> chooseExample(bool save) {
    // The script runs later, when the command opens its dialog, so save is captured by value; a
    // reference to the parameter would be dangling by then.
    return [save](TemplateDialog& d) {
        // All six types are set, not just the two wanted, so the result is the same from any
        // earlier choice.
        for (int id = 201; id <= 206; ++id)
            tick(d, id, id == 201 || id == 203);
        // Clicking a radio button also unticks the others of its group, so one click is enough to
        // move the choice.
        d.button(303)->click();
        d.button(402)->click();
        tick(d, 500, save);
        d.press(IDOK);
    };
}

} // namespace

// Each test builds its own World, so no settings or files pass from one test to the next. Tests of
// the dialog alone construct SetDLG directly; tests of the command queue scripts in w.dialogs and
// then call performCommand(1001), which runs one script for each dialog it opens. A slot ending in
// _data supplies the rows for the slot of the same name without that ending.
class TestSetDlg : public QObject {
    Q_OBJECT
private slots:
    void templateIsAsDrawn() {
        World w;
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        QVERIFY(d.valid());
        const DialogTemplate& t = d.dialogTemplate();
        QCOMPARE(t.caption, QStringLiteral("問題の設定"));
        QCOMPARE(d.windowTitle(), QStringLiteral("問題の設定"));
        // Wider by the course's column; everything before it where it was.
        QCOMPARE(t.du, QRect(2, 21, 405, 104));
        // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps
        // the loop below from indexing past the end of t.controls.
        QCOMPARE(t.controls.size(), std::size(kControls));
        for (size_t i = 0; i < std::size(kControls); ++i) {
            const Row& r = kControls[i];
            const ControlTemplate& c = t.controls[i];
            // The control's id is the failure message, so a failed check in the loop tells which
            // row it was.
            const QByteArray where = QByteArray::number(r.id);
            QVERIFY2(c.id == r.id, where);
            QVERIFY2(c.kind == r.kind, where);
            QVERIFY2(c.text == QString::fromUtf8(r.text), where);
            QVERIFY2(c.du == r.du, where);
            QVERIFY2(c.tabStop == r.tab, where);
            QVERIFY2(c.group == r.group, where);
            QWidget* widget = d.control(r.id);
            QVERIFY2(widget, where);
            // Check boxes, radio buttons and push buttons are all QAbstractButton and show their
            // text themselves. The spin box and the label have empty text in the table and are
            // passed over; any other widget class fails the test.
            if (auto* b = qobject_cast<QAbstractButton*>(widget))
                QVERIFY2(b->text() == QString::fromUtf8(r.text), where);
            else if (auto* g = qobject_cast<QGroupBox*>(widget))
                QVERIFY2(g->title() == QString::fromUtf8(r.text), where);
            else if (qobject_cast<QSpinBox*>(widget) || qobject_cast<QLabel*>(widget))
                continue;
            else
                QFAIL(where + " is neither a button nor a group box");
        }
        // Neither push button is a default button.
        QVERIFY(!d.OKB->isDefault() && !d.OKB->autoDefault());
        // QDialog turns autoDefault on for its push buttons unless told otherwise, so both
        // properties have to be off. Enter still means "設定", which the Enter row of
        // transfersBothWays checks.
        QVERIFY(!d.CAB->isDefault() && !d.CAB->autoDefault());
    }

    void controlObjectsAreBoundInRecordOrder() {
        World w;
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        // The arrays are tied to the ids by index: qtype[i] is control 201 + i and sec[i] is 301 +
        // i.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(d.qtype[i], d.control(201 + i));
            QCOMPARE(d.sec[i], d.control(301 + i));
        }
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d.unit[i], d.control(401 + i));
        QCOMPARE(d.GRP, d.control(300));
        QCOMPARE(d.GRP2, d.control(400));
        QCOMPARE(d.touroku, d.control(500));
        QCOMPARE(d.CAB, d.control(2));
        QCOMPARE(d.OKB, d.control(1));
        // The 17 ids in the order of the record's words. The push buttons, the group boxes and the
        // controls numbered 6xx are not among them, so shown() does not report those.
        const std::vector<int> expected = {201, 202, 203, 204, 205, 206, 301, 302, 303,
                                           304, 305, 306, 401, 402, 403, 404, 500};
        QCOMPARE(d.transferIds(), expected);
        // Each radio button belongs to its group box's area.
        for (int i = 0; i < 6; ++i)
            QVERIFY(d.GRP->geometry().contains(d.sec[i]->geometry()));
        // geometry() is relative to the parent widget, so this holds only while the box and its
        // buttons share one parent. In template units, 404 spans x 197-225 and y 58-66, inside the
        // box's 152-228 and 35-70.
        for (int i = 0; i < 4; ++i)
            QVERIFY(d.GRP2->geometry().contains(d.unit[i]->geometry()));
    }

    void tabVisitsTheTabStopsInOrder() {
        World w;
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        d.show();
        // Qt reports no focus widget until one of its windows is active, so the loop below must
        // not start earlier.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.transferIn(); // the defaults: the step up's run ticked, the plates' box greyed out
        QList<int> visited;
        // There are 20 reachable stops, and the 21st step shows that Tab wraps round to 201.
        // Control 611 has a tab stop in the template but is disabled here, so it is skipped.
        for (int i = 0; i < 21; ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            // The spin box's focus is in its line edit.
            if (!f->property("controlId").isValid()) f = f->parentWidget();
            visited << f->property("controlId").toInt();
            // The key goes to the widget that really has the focus, not to f, which may have been
            // moved up to the spin box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The course's column after today's choices, the buttons last.
        const QList<int> expected = {201, 202, 203, 204, 205, 206, 301, 401, 500, 601, 610,
                                     612, 613, 614, 615, 616, 617, 618, 2,   1,   201};
        QCOMPARE(visited, expected);
    }

    void radioGroupsAreSeparate() {
        World w;
        SetDLG d(w.win.get(), QStringLiteral("SETDLG"));
        // The words must be in place before transferIn, which sets the controls from them.
        setWords(w.win->settingsForDialog(), kDefaults); // the copy the dialog edits
        d.transferIn();
        d.button(303)->click(); // "10秒"
        // Word 6 has gone off and word 8 on, while the unit in word 14 is untouched.
        QCOMPARE(shown(d), (Words{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}));
        d.button(402)->click(); // "５分"
        QCOMPARE(shown(d), (Words{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}));
        d.button(205)->click(); // types are independent of each other
        d.button(201)->click();
        // Check boxes toggle on click: 205 turns word 4 on, and 201, which was on, turns word 0
        // off.
        QCOMPARE(shown(d), (Words{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}));
        // A mouse click on a radio button of the other group leaves the first alone.
        QTest::mouseClick(d.button(404), Qt::LeftButton);
        QCOMPARE(shown(d), (Words{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}));
    }

    void transfersBothWays_data() {
        QTest::addColumn<QString>("how");
        // Whether the choices made in the dialog reach the window's settings.
        QTest::addColumn<bool>("kept");
        QTest::newRow("設定") << "ok" << true;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("取消") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("close box") << "close" << false;
        // A script that presses nothing must count as a cancel.
        QTest::newRow("script ends without a button") << "none" << false;
    }
    void transfersBothWays() {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        World w;
        // Differs from the defaults in all three groups, so a dialog that ignored the current
        // settings would show up in seen.
        const Words before = {0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
        setWords(w.win->stateForTests().tb, before);
        Words seen;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            seen = shown(d);
            // 201 goes from off to on and 202 from on to off; the two clicks after them move the
            // time limit from word 11 to word 9 and the unit from word 12 to word 14.
            d.button(201)->click();
            d.button(202)->click();
            d.button(304)->click();
            d.button(403)->click();
            if (how == "ok") static_cast<SetDLG&>(d).OKB->click();
            if (how == "cancel") static_cast<SetDLG&>(d).CAB->click();
            if (how == "enter") QTest::keyClick(&d, Qt::Key_Return);
            if (how == "escape") QTest::keyClick(&d, Qt::Key_Escape);
            if (how == "close") static_cast<QDialog&>(d).reject(); // the close box
        });
        w.win->performCommand(1001);
        // One opening only: even the cancelled rows leave types ticked in the settings, so the
        // command has no reason to ask again.
        QCOMPARE(w.dialogs->opened, QStringList{"SETDLG"});
        QCOMPARE(seen, before);
        const Words changed = {1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
        QCOMPARE(wordsOf(w.win->state().tb), kept ? changed : before);
        QVERIFY(boxes(w).empty());
        // Word 16 is 0 in both the old and the changed settings, so nothing may be saved.
        QVERIFY(!QFile::exists(w.settingsPath()));
    }

    // The command repeats until the settings hold at least one type. It judges the settings and
    // not the button pressed: the first "設定" stores an empty choice, so cancelling the second
    // dialog brings the message again. That makes three dialogs and two messages.
    void insistsOnAType() {
        World w;
        int dialogs = 0;
        // Untick every type and press "設定".
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            ++dialogs;
            for (int id = 201; id <= 206; ++id)
                tick(d, id, false);
            d.press(IDOK);
        });
        // It opens again with no type ticked; "取消" leads back to the message.
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            ++dialogs;
            // The empty choice was kept from the first dialog, while the time limit and the unit
            // still have their defaults.
            QCOMPARE(shown(d), (Words{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
            d.press(IDCANCEL);
        });
        // Ticking a type and pressing "設定" ends the command.
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            ++dialogs;
            tick(d, 204, true);
            d.press(IDOK);
        });
        // Should the command ask once too often, end it so the count below can tell.
        w.dialogs->fallback = [&](TemplateDialog& d) {
            ++dialogs;
            tick(d, 201, true);
            d.press(IDOK);
        };
        w.win->performCommand(1001);
        QCOMPARE(dialogs, 3);
        QCOMPARE(boxes(w).size(), size_t(2));
        for (const BoxCall& c : boxes(w)) {
            QCOMPARE(c.text, QStringLiteral("問題タイプが，チェックされていません。"));
            QCOMPARE(c.caption, QStringLiteral("設定やりなおし"));
            QCOMPARE(c.flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
        }
        // Only word 3 (204) is on among the types, which shows that the third dialog's choice was
        // the one taken.
        QCOMPARE(wordsOf(w.win->state().tb),
                 (Words{0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    }

    void savesTheDefaultsAndTheNextStartReadsThem() {
        World w;
        QCOMPARE(wordsOf(w.win->state().tb), kDefaults);
        w.dialogs->scripts.push_back(chooseExample(true));
        w.win->performCommand(1001);
        QVERIFY(boxes(w).empty());
        QCOMPARE(fileBytes(w.settingsPath()).toHex(' '), kExampleBytes.toHex(' '));
        // The tick stays on in the running program, so later runs of the command save again;
        // whileRegisteredEveryRunWritesAgain relies on this.
        QCOMPARE(w.win->state().tb.touroku, uint16_t(1));

        const QString saved = w.settingsPath();
        // The callback puts the file in place before the new window reads its settings. The first
        // World must stay alive until then, because the file being copied lies in its folder.
        World next(10, 8, 0, [&](World& n) { QVERIFY(QFile::copy(saved, n.settingsPath())); });
        // Word 16 is 0 although the file was saved with the box ticked: the next start takes over
        // the choices but not the tick.
        QCOMPARE(wordsOf(next.win->state().tb), kExample);
        Words seen;
        next.dialogs->scripts.push_back([&](TemplateDialog& d) {
            seen = shown(d);
            d.press(IDCANCEL);
        });
        next.win->performCommand(1001);
        QCOMPARE(seen, kExample); // "初期値として登録する" unticked
    }

    void aBadFileStaysUntilTheTeacherSaves() {
        // The length is that of a good file, 32 bytes, so it is the content that has to be
        // rejected.
        const QByteArray bad = QByteArray(32, '\x02');
        World w(10, 8, 0, [&](World& n) {
            QFile f(n.settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bad);
        });
        QCOMPARE(wordsOf(w.win->state().tb), kDefaults);
        w.dialogs->scripts.push_back(chooseExample(false));
        w.win->performCommand(1001);
        // Pressing "設定" without registering changes the settings in use but leaves even an
        // unusable file as it was.
        QCOMPARE(fileBytes(w.settingsPath()), bad);
        w.dialogs->scripts.push_back([](TemplateDialog& d) {
            // Only the register box is clicked. The example choices are still in the settings from
            // the run before, so the file must come out as the example.
            d.button(500)->click();
            d.press(IDOK);
        });
        w.win->performCommand(1001);
        QCOMPARE(fileBytes(w.settingsPath()).toHex(' '), kExampleBytes.toHex(' '));
    }

    // A saved file that the start could not use is told in the first 問題設定 of the run, in a
    // line under the controls that names it, and only there; a good file tells nothing.
    void anUnusableFileIsToldOnceInTheDialog_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("told");
        QTest::newRow("damaged") << QByteArray(32, '\x02') << true;
        QTest::newRow("short") << kExampleBytes.left(20) << true;
        // QByteArray("") is empty but not null, and the test writes it as a file of length 0. The
        // null QByteArray() in the last row stands for no file at all.
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("good") << kExampleBytes << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void anUnusableFileIsToldOnceInTheDialog() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, told);
        World w(10, 8, 0, [&](World& n) {
            // Tests for null, not for empty, since an empty file is a case of its own. The return
            // leaves only this callback; the window still starts.
            if (bytes.isNull()) return;
            QFile f(n.settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        });
        QStringList notices;
        QList<int> heights;
        // Two runs of the command in one program: the first may carry the line, the second must
        // not. Both are cancelled, so the file is not rewritten in between.
        for (int i = 0; i < 2; ++i) {
            w.dialogs->scripts.push_back([&](TemplateDialog& d) {
                auto* s = qobject_cast<SetDLG*>(&d);
                // A missing notice is recorded as an empty string, so each run adds exactly one
                // entry and the indexes below match the runs.
                notices << (s && s->notice ? s->notice->text() : QString());
                heights << d.height();
                d.press(IDCANCEL);
            });
            w.win->performCommand(1001);
        }
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[0].contains(QStringLiteral("NOBARIK.SET")), told);
        QVERIFY(notices[1].isEmpty());
        // The dialog grows to hold the line, and is its own size again afterwards.
        QCOMPARE(heights[0] > heights[1], told);
        QVERIFY(boxes(w).empty());
        if (!bytes.isNull()) QCOMPARE(fileBytes(w.settingsPath()), bytes);
    }

    // A classroom machine: the class's settings hold until the teacher saves her own, which go
    // to her folder; the class's file is never written.
    void theClassFileGivesTheStartWithoutAnOwnFile() {
        // Every type ticked is neither the defaults nor the example, so the check after the start
        // can only pass if the class's file was read.
        Settings every = defaultSettings();
        for (auto& t : every.qtype)
            t = 1;
        const QByteArray allTypes = encodeSettings(every);
        World w(10, 8, 0, [&](World& n) {
            // The class's folder has to be created before the file in it can be opened for
            // writing.
            QVERIFY(QDir().mkpath(n.classSettingsDir()));
            QFile f(settingsFilePath(n.classSettingsDir()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(allTypes);
        });
        QCOMPARE(wordsOf(w.win->state().tb),
                 (Words{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
        w.dialogs->scripts.push_back(chooseExample(true));
        w.win->performCommand(1001);
        QVERIFY(boxes(w).empty());
        QCOMPARE(fileBytes(w.settingsPath()).toHex(' '), kExampleBytes.toHex(' '));
        QCOMPARE(fileBytes(settingsFilePath(w.classSettingsDir())), allTypes);
    }

    void whileRegisteredEveryRunWritesAgain() {
        World w;
        w.dialogs->scripts.push_back(chooseExample(true));
        w.win->performCommand(1001);
        // With the file gone, the only way it can exist at the end is that the second run wrote
        // it.
        QVERIFY(QFile::remove(w.settingsPath()));
        bool ticked = false;
        w.dialogs->scripts.push_back([&](TemplateDialog& d) {
            ticked = d.button(500)->isChecked();
            // If this click were kept, word 5 would be on and the saved bytes would differ from
            // the example.
            d.button(206)->click(); // thrown away by "取消"
            d.press(IDCANCEL);
        });
        w.win->performCommand(1001);
        QVERIFY(ticked);
        // The run was cancelled and still wrote the file: saving follows the register word in the
        // settings, not the button that closed the dialog.
        QCOMPARE(fileBytes(w.settingsPath()).toHex(' '), kExampleBytes.toHex(' '));
    }

    void withoutRegisteringNothingIsWritten() {
        World w;
        w.dialogs->scripts.push_back(chooseExample(false));
        w.win->performCommand(1001);
        // The choices apply to the running program even though they are not saved.
        QCOMPARE(wordsOf(w.win->state().tb), kExample);
        QVERIFY(!QFile::exists(w.settingsPath()));
    }

    void aFailedSaveIsToldAndTheChoicesStay() {
        World w;
        QVERIFY(QDir().mkdir(w.settingsPath())); // the name is taken by a folder
        w.dialogs->scripts.push_back(chooseExample(true));
        w.win->performCommand(1001);
        QCOMPARE(boxes(w).size(), size_t(1));
        QCOMPARE(boxes(w)[0].text,
                 QStringLiteral("初期値を保存できませんでした。\n"
                                "NOBARIK.SETが，ふつうのファイルではありません（リンクなど）。"));
        QCOMPARE(boxes(w)[0].flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QVERIFY(QFileInfo(w.settingsPath()).isDir());
        Words expected = kExample;
        // A failed save does not clear the register word, so the settings are the example with
        // word 16 on.
        expected[16] = 1;
        QCOMPARE(wordsOf(w.win->state().tb), expected);
        // No plain file may be left in the folder, such as a half-written one from the failed
        // attempt.
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList());
    }

    // A link planted in place of the file, or another account's file in a folder that every
    // account can write: never written through, told in a box of its own, the choices kept.
    void aSaveThatWouldWriteThroughIsToldAndRefused_data() {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("text");
        QTest::newRow("planted link") << true
                                      << QStringLiteral("初期値を保存できませんでした。\n"
                                                        "NOBARIK.SETが，ふつうのファイルではありま"
                                                        "せん（リンクなど）。");
        QTest::newRow("another account's file") << false
                                                << QStringLiteral("初期値を保存できませんでした。\n"
                                                                  "NOBARIK.SETは，ほかのアカウン"
                                                                  "トのファイルです。");
    }
    void aSaveThatWouldWriteThroughIsToldAndRefused() {
        QFETCH(bool, link);
        QFETCH(QString, text);
        // Only root may change a file's owner, so this row is skipped for ordinary users; the link
        // row runs for everyone.
        if (!link && geteuid() != 0) QSKIP("needs root to give a file to another account");
        // The target lies in a folder of its own, apart from the settings folder, so a save that
        // followed the link would change a file elsewhere.
        QTemporaryDir other;
        const QString notes = other.filePath(QStringLiteral("notes.txt"));
        World w(10, 8, 0, [&](World& n) {
            QFile f(notes);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("precious\n") == 9);
            // Closing flushes QFile's buffer. Without it the copy below could be made from a file
            // that is still empty.
            f.close();
            if (link) {
                QVERIFY(QFile::link(notes, n.settingsPath()));
            } else {
                QVERIFY(QFile::copy(notes, n.settingsPath()));
                // A group id of -1 tells chown to leave the group as it is, so only the owner
                // changes.
                QCOMPARE(chown(QFile::encodeName(n.settingsPath()).constData(), 65534,
                               static_cast<gid_t>(-1)),
                         0);
                // Mode 01777 lets every account write in the folder; the sticky bit keeps accounts
                // from removing or renaming files that belong to others.
                QCOMPARE(chmod(QFile::encodeName(n.dir.path()).constData(), 01777), 0);
            }
        });
        w.dialogs->scripts.push_back(chooseExample(true));
        w.win->performCommand(1001);
        QCOMPARE(boxes(w).size(), size_t(1));
        QCOMPARE(boxes(w)[0].text, text);
        QCOMPARE(boxes(w)[0].caption, QStringLiteral("エラー"));
        QCOMPARE(fileBytes(notes), QByteArray("precious\n"));
        // Reading follows a link, so in the link row this sees the target's content again. The
        // next check is the one that shows whether the link itself was left in place or replaced
        // by a file.
        QCOMPARE(fileBytes(w.settingsPath()), QByteArray("precious\n"));
        QCOMPARE(QFileInfo(w.settingsPath()).isSymLink(), link);
        Words expected = kExample;
        expected[16] = 1;
        QCOMPARE(wordsOf(w.win->state().tb), expected);
    }

    void aFailedSaveLeavesTheOldFileWhole() {
        // The old file holds the defaults; writing the new one fails part-way.
        World w(10, 8, 0,
                [](World& n) { QVERIFY(writeSettingsFile(n.settingsPath(), defaultSettings())); });
        w.dialogs->scripts.push_back(chooseExample(true));
        {
            // The settings file is 32 bytes long, so a limit of 16 stops the write halfway. The
            // limit object lives only in this block, around the command alone.
            FileSizeLimit limit(16);
            QVERIFY(limit.ok());
            w.win->performCommand(1001);
        }
        QCOMPARE(boxes(w).size(), size_t(1));
        QCOMPARE(boxes(w)[0].text, QStringLiteral("初期値を保存できませんでした。"));
        // The old content must be complete, neither shortened to 16 bytes nor mixed with the new
        // choices.
        QCOMPARE(fileBytes(w.settingsPath()).toHex(' '),
                 encodeSettings(defaultSettings()).toHex(' '));
        // The settings file is the only one in the folder, so nothing from the failed write may
        // remain beside it.
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{"NOBARIK.SET"});
    }

    void refusedDuringATest() {
        World w;
        w.win->stateForTests().quiz.test = 1;
        const Words before = wordsOf(w.win->state().tb);
        w.win->performCommand(1001);
        // The refusal comes before the dialog is opened, not after the choices have been made.
        QVERIFY(w.dialogs->opened.isEmpty());
        QCOMPARE(boxes(w).size(), size_t(1));
        QCOMPARE(boxes(w)[0].text, QStringLiteral("テスト中に設定変更はできません。"));
        QCOMPARE(boxes(w)[0].caption, QStringLiteral("警告！！"));
        QCOMPARE(boxes(w)[0].flags, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QCOMPARE(wordsOf(w.win->state().tb), before);
        // The mark is taken back before w is destroyed, so the window does not close as if a test
        // were running.
        w.win->stateForTests().quiz.test = 0;
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots of TestSetDlg.
// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestSetDlg)
#include "test_setdlg.moc"
