/*
 * Plays a sequence of events on a real window and stops at the first failure. run() opens a world
 * and gives each event to execute(), which plays it through apply(), counts what it brought about,
 * opens the next window if this one closed, and then calls check(). Boxes and dialogs that open
 * during an event come back through answerBox() and runDialog(), which draw their answers from the
 * event's own stream; stream_ is set only while apply() runs. held_ carries a left press from one
 * event to later ones, and many events are skipped while it is set.
 */
#include "tests/support/EventRunner.h"

#include "core/rules.h"
#include "core/settingsfile.h"
#include "core/wording.h"
#include "idioms/Application.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/FaceInput.h"
#include "tests/support/Gestures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <limits>

namespace randomevents {
namespace {

// Pictures decoded once for the whole run; the window asks for them on every drawing.
class CachedPictures : public FakePictures {
public:
    // A picture that could not be had is kept as an empty optional as well, so the loader is asked
    // once for each name whatever the result.
    std::optional<QImage> picture(const QString& name) override {
        auto it = pictures_.find(name);
        if (it == pictures_.end()) it = pictures_.emplace(name, PictureLoader::picture(name)).first;
        return it->second;
    }
    std::optional<QCursor> cursor(const QString& name) override {
        auto it = cursors_.find(name);
        if (it == cursors_.end()) it = cursors_.emplace(name, PictureLoader::cursor(name)).first;
        return it->second;
    }

private:
    std::map<QString, std::optional<QImage>> pictures_;
    std::map<QString, std::optional<QCursor>> cursors_;
};

// One cache for all the worlds of the program: newWorld() gives it to each, so a new window does
// not decode the pictures again.
std::shared_ptr<CachedPictures> sharedPictures() {
    static auto pictures = std::make_shared<CachedPictures>();
    return pictures;
}

// Climbs from the widget to its parents until one has a controlId listed here, so a widget inside
// a control is named after the control. Without such a parent the class name has to do. w must not
// be null.
QString nameOf(QWidget* w) {
    static const std::map<int, QString> names = {
        {101, "hour bar"}, {102, "minute bar"}, {103, "24時せい"},    {104, "じどう"},
        {105, "れんどう"}, {106, "→"},          {107, "←"},           {108, "は　り"},
        {109, "←今→"},     {110, "すうじ"},     {111, "test button"}, {112, "やめ"},
        {996, "せつめい"}, {113, "終り"}};
    for (QWidget* p = w; p; p = p->parentWidget()) {
        bool ok = false;
        const int id = p->property("controlId").toInt(&ok);
        if (ok && names.count(id)) return names.at(id);
    }
    return w->metaObject()->className();
}

// Press, release, and the platform's double-click press and its release.
void doubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

} // namespace

// The world goes while the runner's other members still exist: its hooks call back into the
// runner, and its timers have filter_ installed.
Runner::~Runner() {
    w_.reset();
}

Runner::Outcome Runner::run(const Sequence& seq) {
    Outcome out;
    outcome_ = &out;
    QStringList startLog;
    log_ = logging_ ? &startLog : nullptr;
    newWorld(seq.start);
    if (auto f = check(true)) {
        // 0 stands for the first window itself, before any event; a failure at events[0] is
        // therefore reported as 1.
        out.failedAt = 0;
        out.failure = *f;
        return out;
    }
    const bool recording = !recordFile().isEmpty();
    // The line for the untouched window comes first, so a run of n events without a failure gives
    // n + 1 lines, and line i + 1 (counted from 0) belongs to events[i].
    if (recording) out.record.push_back(recordLine(win()));
    for (size_t i = 0; i < seq.events.size(); ++i) {
        QStringList log;
        log_ = logging_ ? &log : nullptr;
        const std::optional<Failure> f = execute(seq.events[i], static_cast<int>(i));
        // The log is stored before the failure is looked at, so the event that failed has its log
        // too. It gets no record line, as the loop ends first.
        if (logging_) out.logs.push_back(log);
        if (f) {
            out.failedAt = static_cast<int>(i) + 1;
            out.failure = *f;
            break;
        }
        if (recording) out.record.push_back(recordLine(win()));
    }
    out.stats = stats_;
    log_ = nullptr;
    return out;
}

// The layout's scale for every window of the run: KURUN_RANDOM_SCALE is a number, or "fit"
// for the scale that fits the window as it is resized (default 1).
std::optional<double> Runner::layoutScale() {
    const QString s = qEnvironmentVariable("KURUN_RANDOM_SCALE");
    // No value means "fit", which is why a setting that cannot be used must not end up here.
    if (s == QLatin1String("fit")) return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Text that is no number, zero and negative numbers all fall back to 1: "1.5" gives 1.5, while
    // "0", "-2" and "big" give 1.
    return ok && v > 0 ? v : 1.0;
}

// Replaces the window and all that belongs to it. References to the old window, such as one got
// from win(), are dead afterwards.
void Runner::newWorld(const WorldStart& s) {
    w_.reset(); // the old window goes before the new one comes
    const int second = s.second;
    // The start is a second of the day, split into hour, minute and second: 36480 gives 36480 /
    // 3600 = 10, 608 % 60 = 8 and 0, which is 10:08:00.
    w_ = std::make_unique<World>(second / 3600, second / 60 % 60, second % 60, [&](World& x) {
        x.pictures = sharedPictures();
        x.timersAvailable = s.timers;
        x.clock->calendar = 1700000000 + second;
        x.scale = layoutScale();
        if (s.settings) writeSettingsFile(x.settingsPath(), *s.settings);
    });
    timersAvailable_ = s.timers;
    // These describe the window that has just gone. A held button left over from it would make the
    // new window skip clicks for no reason.
    held_ = false;
    wasLinked_ = linkedTogether_ = false;
    quarter_ = 0;
    KurunWindow& k = win();
    k.timers().installEventFilter(&filter_);
    // A held press counts as a hold only when an event says its time ran out.
    k.gestures()->setHoldDelay(std::numeric_limits<int>::max());
    // The application's accelerator table, as the application object installs it.
    installAccelerators(&k, loadAccelerators(QStringLiteral("ACCTABLE")),
                        [&k](int command) { k.performCommand(command); });
    // Both hooks are called in the middle of an event, while the window waits for its box or
    // dialog; without them nobody would choose an answer.
    w_->boxes->onShow = [this](const BoxCall& c) { answerBox(c); };
    w_->dialogs->fallback = [this](TemplateDialog& d) { runDialog(d); };
    // The same size for each new window, so that the points a seed draws meet the same layout
    // until a Resize event comes.
    k.resize(700, 480);
    k.show();
    (void)QTest::qWaitForWindowExposed(&k);
    k.activateWindow();
    (void)QTest::qWaitForWindowActive(&k);
    ++stats_["windows"];
}

// One timer message, with the computer's clock stepped as it goes on between messages.
void Runner::normalStep() {
    // Under timer 1 a message stands for a second; otherwise only each fourth one moves the clock.
    // From quarter_ 0, eight messages move it by two seconds, at the fourth and the eighth.
    if (win().tid() == 1)
        w_->clock->advance(1);
    else if (++quarter_ % 4 == 0)
        w_->clock->advance(1); // four test ticks a second
}
// Expects the clock to be set already. A time-out is recognized by its beep: the count is compared
// before and after the message, and several beeps in one message count once. The live mode is read
// beforehand because the message may change it.
void Runner::deliverTick() {
    const int beeps = w_->sound->beeps;
    const int16_t moveBefore = win().state().modes.move;
    w_->tick();
    if (w_->sound->beeps > beeps) ++stats_[depth_ > 0 ? "time-outs behind a box" : "time-outs"];
    if (moveBefore) ++stats_["live ticks"];
}

// Inside an open box or dialog the platform's modal loop goes on: a timer message, or a
// repaint of the uncovered window, may come.
void Runner::meanwhile(const QString& where) {
    Stream& s = *stream_;
    // A message delivered here may open another box, which comes back to this method; depth_ stops
    // that after two levels. The chances multiply: one box in three gets messages, and one in
    // three of those gets 2 to 90, so about one in nine stays open for long.
    if (depth_ < 2 && timerRuns() && s.chance(3)) {
        // Mostly one message; sometimes the box stays open for seconds.
        const int messages = s.chance(3) ? s.between(2, 90) : 1;
        ++depth_;
        int delivered = 0;
        // The timer is asked again before each message, because the one before may have stopped
        // it. Only messages really sent are counted.
        for (; delivered < messages && timerRuns(); ++delivered) {
            normalStep();
            deliverTick();
        }
        --depth_;
        note(QStringLiteral("%1 timer message(s) %2").arg(delivered).arg(where));
        stats_["ticks inside a box or dialog"] += delivered;
    }
    if (s.chance(12)) {
        note(QStringLiteral("the window is uncovered ") + where);
        win().repaintAll();
    }
}

// Chooses an answer and queues it for the box: yes or no at even odds where both are offered,
// otherwise OK.
void Runner::answerBox(const BoxCall& c) {
    Stream& s = *stream_;
    note(QStringLiteral("message box \"%1\" (%2)").arg(c.text, c.caption));
    meanwhile(QStringLiteral("while the box is open"));
    int answer = IDOK;
    if ((c.flags & MB_BUTTONMASK) == MB_YESNO) {
        answer = s.chance(2) ? IDYES : IDNO;
        note(answer == IDYES ? QStringLiteral("  answered はい")
                             : QStringLiteral("  answered いいえ"));
        ++stats_[answer == IDYES ? "stop: yes" : "stop: no"];
    }
    // Queued only after meanwhile(): a further box opened in there comes through this method too
    // and must have queued its own answer first.
    w_->boxes->answers.push_back(answer);
}

// Fills in and closes a dialog as a user might, told apart by the name of its template. Each path
// has to end in end(), as nothing else here closes the dialog.
void Runner::runDialog(TemplateDialog& d) {
    Stream& s = *stream_;
    const QString name = d.dialogTemplate().name;
    note(QStringLiteral("dialog ") + name);
    meanwhile(QStringLiteral("while the dialog is open"));
    const auto end = [&](int how) {
        // how: 0 OK button, 1 cancel button, 2 Escape, 3 Return
        static const char* const names[] = {"OK", "cancel", "Escape", "Return"};
        // A dialog without a cancel button is closed by its close box instead, so how == 1 can be
        // drawn for any dialog.
        if (how == 1 && !d.button(IDCANCEL)) {
            note(QStringLiteral("  closed with its close box"));
            d.close();
            return;
        }
        note(QStringLiteral("  closed with ") + names[how]);
        if (how == 0) d.button(IDOK)->click();
        if (how == 1) d.button(IDCANCEL)->click();
        if (how == 2) QTest::keyClick(&d, Qt::Key_Escape);
        if (how == 3) QTest::keyClick(&d, Qt::Key_Return);
    };
    if (name == QLatin1String("SETDLG")) {
        ++stats_["settings dialogs"];
        // Counted within one event, since execute() sets it back to 0. The first three dialogs are
        // played at random; from the fourth on a type is ticked and OK pressed, so a dialog that
        // keeps coming back cannot hold the event for ever.
        if (++settingsRuns_ > 3) {
            // The teacher gives in: one type ticked and OK.
            d.button(201 + s.below(6))->setChecked(true);
            note(QStringLiteral("  a type ticked"));
            return end(0);
        }
        // One time in six no type is left ticked, a case that single clicks would seldom reach.
        // Otherwise each type is clicked with a chance of one in three, starting from what the
        // dialog shows.
        if (s.chance(6)) {
            for (int t = 0; t < 6; ++t)
                d.button(201 + t)->setChecked(false);
            note(QStringLiteral("  every type unticked"));
            ++stats_["settings: every type unticked"];
        } else {
            for (int t = 0; t < 6; ++t)
                if (s.chance(3)) {
                    d.button(201 + t)->click();
                    note(QStringLiteral("  type %1 clicked").arg(t));
                }
        }
        if (s.chance(2)) {
            const int i = s.below(6);
            d.button(301 + i)->click();
            note(QStringLiteral("  time limit %1 chosen").arg(i));
        }
        if (s.chance(2)) {
            const int i = s.below(4);
            d.button(401 + i)->click();
            note(QStringLiteral("  unit %1 chosen").arg(i));
        }
        if (s.chance(12)) {
            d.button(500)->click();
            note(QStringLiteral("  \"初期値として登録する\" clicked"));
        }
        // Weights for OK, cancel, Escape and Return, 20 in all, so OK comes 14 times in 20. A draw
        // of 15 is past the first 14, leaves 1, which is below 4, and means cancel.
        const int how[] = {14, 4, 1, 1};
        return end(pickWeighted(s, how));
    }
    if (name == QLatin1String("ENDDLG")) {
        ++stats_[depth_ > 0 ? "end dialogs behind a box" : "end dialogs"];
        // From the fifth end dialog of one event on, the answer is cancel, so that a chain of
        // dialogs comes to an end.
        if (++endRuns_ > 4) return end(1);
        // Of ten equal draws, 0 and 1 cancel, 2 is Escape, 3 accepts the dialog as offered, and 4
        // to 9 choose a radio button first.
        const int pick = s.below(10);
        if (pick <= 1) {
            ++stats_["end: stop"];
            return end(1);
        }
        if (pick == 2) {
            ++stats_["end: stop"];
            return end(2);
        }
        if (pick >= 4) {
            // Two draws for each of the three buttons: 4 and 5 give 401, 6 and 7 give 402, 8 and 9
            // give 403.
            const int rb = 401 + (pick - 4) / 2;
            d.button(rb)->click();
            note(QStringLiteral("  radio %1 chosen").arg(rb));
            ++stats_[QStringLiteral("end: radio %1").arg(rb)];
        } else {
            ++stats_["end: as offered"];
        }
        return end(s.chance(5) ? 3 : 0);
    }
    ++stats_["about"];
    // Any other dialog ends here, with OK in 6 of 10 cases.
    const int how[] = {6, 1, 2, 1};
    end(pickWeighted(s, how));
}

std::optional<Failure> Runner::helpCalled(size_t before, int command, size_t times) {
    // Exactly the given number of calls must have been added since before; one too many fails as
    // well. Only the last is looked at for its command and file, and the size is compared first so
    // that back() is not reached on an empty list.
    const auto& calls = w_->help->calls;
    if (calls.size() != before + times || calls.back().command != command ||
        calls.back().file != QLatin1String("NOBARIK.HLP"))
        return Failure{QStringLiteral("help"),
                       QStringLiteral("%1 help calls for one request, expected command %2")
                           .arg(calls.size() - before)
                           .arg(command)};
    return std::nullopt;
}

// Plays one event on the window as the platform would deliver it; a failure here is one the
// event itself shows (a help call, a menu item, a window that does not close).
std::optional<Failure> Runner::apply(const Event& e) {
    Stream& s = *stream_;
    KurunWindow& k = win();
    ClientArea* client = k.client();
    const size_t helpBefore = w_->help->calls.size();
    // Events are drawn without knowing the window, so some do not fit its state when their turn
    // comes. Such an event is no failure: it is noted and counted, and execute() still checks the
    // window after it.
    const auto skip = [&](const QString& why) {
        note(QStringLiteral("skipped: ") + why);
        ++stats_["skipped"];
    };
    const QString mouseHeld = QStringLiteral("the left button is held down on the face");

    switch (e.kind) {
    case Kind::LeftPress: {
        const QPoint p = client->toWidget(QPoint(e.a, e.b));
        if (held_) {
            skip(QStringLiteral("the left button is already down"));
            break;
        }
        if (!client->rect().contains(p)) {
            skip(QStringLiteral("outside the window"));
            break;
        }
        QWidget* target = client;
        QPoint at = p;
        if (QWidget* child = client->childAt(p)) {
            note(QStringLiteral("it lands on ") + nameOf(child));
            target = child;
            at = child->mapFrom(client, p);
        }
        // A double click and a click on a control include their release, so held_ stays false.
        // Only a single press on the bare client area stays down, for later LeftMove and
        // LeftRelease events to carry on.
        if (e.c) {
            doubleClick(target, at);
        } else if (target != client) {
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(client, Qt::LeftButton, {}, p);
            held_ = true;
        }
        break;
    }
    case Kind::LeftMove: {
        if (!held_) {
            skip(QStringLiteral("no button is down"));
            break;
        }
        const QPointF p = client->toWidget(QPoint(e.a, e.b));
        // Sent straight to the client area, so points outside it arrive too, as they do while the
        // mouse is captured. A move changes no button, hence NoButton, but the left one is listed
        // as held.
        QMouseEvent move(QEvent::MouseMove, p, client->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(client, &move);
        break;
    }
    case Kind::LeftRelease:
        if (!held_) {
            skip(QStringLiteral("no button is down"));
            break;
        }
        held_ = false;
        if (e.c) {
            // Released over another window: the client area next sees a move with no button.
            const QPointF p = client->toWidget(QPoint(e.a, e.b));
            QMouseEvent move(QEvent::MouseMove, p, client->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(client, &move);
            break;
        }
        QTest::mouseRelease(client, Qt::LeftButton, {}, client->toWidget(QPoint(e.a, e.b)));
        break;
    case Kind::RightClick: {
        const QPoint p = client->toWidget(QPoint(e.a, e.b));
        if (!client->rect().contains(p)) {
            skip(QStringLiteral("outside the window"));
            break;
        }
        if (QWidget* child = client->childAt(p)) {
            note(QStringLiteral("it lands on ") + nameOf(child));
            const QPoint at = child->mapFrom(client, p);
            QTest::mouseClick(child, Qt::RightButton, {}, at);
            // QTest's click does not bring the context menu event that the platform sends along
            // with a right click, so the bar gets one by hand.
            if (auto* b = qobject_cast<ActionScrollBar*>(child)) {
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, b->mapToGlobal(at));
                QApplication::sendEvent(b, &menu);
            }
            break;
        }
        QTest::mouseClick(client, Qt::RightButton, {}, p);
        break;
    }
    case Kind::Click: {
        if (held_) {
            skip(mouseHeld);
            break;
        }
        QAbstractButton* b = kClickables[e.a].control(k);
        if (e.b)
            doubleClick(b, b->rect().center());
        else
            QTest::mouseClick(b, Qt::LeftButton);
        // A double click presses the help button twice, so two calls are expected.
        if (b == k.bhelp)
            if (auto f = helpCalled(helpBefore, HELP_INDEX, e.b ? 2 : 1)) return f;
        break;
    }
    case Kind::BarPart: {
        if (held_) {
            skip(mouseHeld);
            break;
        }
        ActionScrollBar* b = bar(e.a);
        const QRect r = barPart(b, kBarParts[e.b].part);
        if (r.isEmpty())
            note(QStringLiteral("that part has no room now; the click lands at its place"));
        QTest::mouseClick(b, Qt::LeftButton, {}, r.center());
        break;
    }
    case Kind::BarDrag: {
        if (held_) {
            skip(mouseHeld);
            break;
        }
        ActionScrollBar* b = bar(e.a);
        const QPoint from = barPoint(b, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(b, Qt::LeftButton, {}, from);
        // Up to two moves: first past the point on the way, if one was drawn, then to the end. e.d
        // shifts both sideways off the bar's middle line.
        if (e.c != INT_MIN) QTest::mouseMove(b, QPoint(from.x() + e.d, e.c));
        QTest::mouseMove(b, QPoint(from.x() + e.d, e.b));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(from.x() + e.d, e.b));
        break;
    }
    case Kind::BarWheel: {
        if (held_) {
            skip(mouseHeld);
            break;
        }
        ActionScrollBar* b = bar(e.a);
        const QPoint at = barPoint(b, QStyle::SC_ScrollBarSlider);
        QWheelEvent wheel(at, b->mapToGlobal(at), QPoint(), QPoint(0, e.b), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &wheel);
        break;
    }
    case Kind::BarKey: {
        ActionScrollBar* b = bar(e.a);
        // The key goes to the window, and Qt passes it on to whatever has the focus, so the bar
        // must have it first. Keys are not held back by a held mouse button.
        b->setFocus();
        QTest::keyClick(handle(), kBarKeys[e.b].key, kBarKeys[e.b].mods);
        break;
    }
    case Kind::BarHeldKey: {
        ActionScrollBar* b = bar(e.a);
        b->setFocus();
        const Qt::Key key = kBarKeys[e.b].key;
        QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(b, &first);
        // Each auto-repeat is a release and a press, both marked as repeated; only the release
        // after the loop is unmarked. With e.c = 3 the bar sees four presses in all.
        for (int i = 0; i < e.c; ++i) {
            if (timerRuns() && s.chance(8)) {
                note(QStringLiteral("a timer message while the key is held"));
                normalStep();
                deliverTick();
            }
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(b, &up);
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(b, &down);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(b, &release);
        break;
    }
    case Kind::Key: {
        if (QWidget* f = QApplication::focusWidget())
            note(QStringLiteral("the focus is on ") + nameOf(f));
        // The focus may be on any control, so a Space here can start a test or close the window;
        // execute() deals with a closed window after any kind of event.
        QTest::keyClick(handle(), kKeys[e.a].key, kKeys[e.a].mods);
        break;
    }
    case Kind::Tick:
        switch (e.a) {
        case Normal:
            if (!timerRuns())
                w_->clock->advance(1);
            else
                normalStep();
            break;
        case Late:
        case JumpOn:
            w_->clock->advance(e.b);
            break;
        case JumpBack:
            w_->clock->advance(-e.b);
            break;
        case Midnight:
            // e.b is the number of seconds left before midnight and must lie between 1 and 60: 5
            // gives 23:59:55.
            w_->clock->set(23, 59, 60 - e.b);
            break;
        }
        // The platform sends timer messages only for a timer that runs; time goes on anyway.
        if (timerRuns())
            deliverTick();
        else
            note(QStringLiteral("no timer runs: only the clock goes on"));
        break;
    case Kind::Burst:
        for (int i = 0; i < e.a; ++i) {
            if (!timerRuns()) {
                note(QStringLiteral("the timer stopped after %1 messages").arg(i));
                break;
            }
            normalStep();
            deliverTick();
            // Checked after each message, so a failure names the message that caused it. Only the
            // last one passes true; if the timer stops sooner, execute() still makes the check
            // with true afterwards.
            if (auto f = check(i + 1 == e.a)) {
                f->detail =
                    QStringLiteral("after timer message %1 of the burst: ").arg(i + 1) + f->detail;
                return f;
            }
        }
        break;
    case Kind::ClockChange:
        if (e.a == JumpOn) w_->clock->advance(e.b);
        if (e.a == JumpBack) w_->clock->advance(-e.b);
        if (e.a == Midnight) {
            // Counted back from the whole day, so more than a minute works too: e.b = 90 gives
            // 86310, which is 23:58:30.
            const int t = 86400 - e.b;
            w_->clock->set(t / 3600, t / 60 % 60, t % 60);
        }
        break;
    case Kind::Answer: {
        // Besides a running test and a missing answer, the question number must be 0 to 9, because
        // it is the index into toi below.
        if (k.state().quiz.test == 0 || k.state().quiz.answer != 0 || k.state().quiz.qno < 0 ||
            k.state().quiz.qno > 9) {
            skip(QStringLiteral("no question waits for its answer"));
            break;
        }
        const KurunWindow::Mondai& q = k.state().quiz.toi[k.state().quiz.qno];
        const ClockTime target = targetTime(q);
        ClockTime t = target;
        // No carry into the hour: 4:50 with 15 minutes off becomes 4:05. e.c must not be negative,
        // as % would then give a negative minute or hour.
        if (e.a == 1) t.minute = (t.minute + e.c) % 60;
        if (e.a == 2) t.hour = (t.hour + 12) % 24;
        if (e.a == 3) t.hour = (t.hour + e.c) % 24;
        note(QStringLiteral("question type %1, target %2:%3, set %4:%5")
                 .arg(q.type)
                 .arg(target.hour)
                 .arg(target.minute, 2, 10, QChar('0'))
                 .arg(t.hour)
                 .arg(t.minute, 2, 10, QChar('0')));
        // Only what this kind of question judges is set, the hands, the digits or both; the other
        // keeps its old time.
        if (handsJudged(kindOf(q))) setHands(k, t.hour, t.minute);
        if (digitsJudged(kindOf(q))) setDigits(k, t.hour, t.minute);
        if (e.b) {
            if (held_) {
                note(QStringLiteral("\"答え\" not clicked: ") + mouseHeld);
            } else {
                // Counted by what was drawn, not by the window's verdict.
                ++stats_[e.a == 0 ? "answered right" : "answered wrong"];
                QTest::mouseClick(k.bques, Qt::LeftButton);
            }
        }
        break;
    }
    case Kind::Menu: {
        if (held_) {
            skip(mouseHeld);
            break;
        }
        QAction* action = nullptr;
        for (QAction* a : k.findChildren<QAction*>())
            if (a->data().toInt() == e.a) action = a;
        if (!action)
            return Failure{QStringLiteral("menu"), QStringLiteral("no menu item %1").arg(e.a)};
        // A copy, because trigger() makes the list itself grow. The first dialog after the old
        // size is the one the menu item opened.
        const QStringList opened = w_->dialogs->opened;
        action->trigger();
        if (e.a == 996 || e.a == 997)
            if (auto f = helpCalled(helpBefore, e.a == 996 ? HELP_INDEX : HELP_HELPONHELP))
                return f;
        // Behind the About box a test may end and open the end dialog as well.
        if (e.a == 999 && (w_->dialogs->opened.size() <= opened.size() ||
                           w_->dialogs->opened[opened.size()] != QLatin1String("ABOUTDLG")))
            return Failure{QStringLiteral("about"), QStringLiteral("the About box did not open")};
        break;
    }
    case Kind::F1:
        QTest::keyClick(handle(), Qt::Key_F1);
        if (auto f = helpCalled(helpBefore, HELP_INDEX)) return f;
        break;
    case Kind::Cover:
        if (e.a == 0) {
            k.repaintAll();
        } else {
            // Painting again does no harm to a held press, but minimizing is kept for when no
            // button is down.
            if (held_) {
                skip(mouseHeld);
                break;
            }
            k.showMinimized();
            QCoreApplication::processEvents();
            k.showNormal();
            QCoreApplication::processEvents();
            k.activateWindow();
            (void)QTest::qWaitForWindowActive(&k);
        }
        break;
    case Kind::Resize:
        if (held_) {
            skip(mouseHeld);
            break;
        }
        k.resize(e.a, e.b);
        // Lets the new layout take hold before the check and before the next event looks for
        // controls at its points.
        QCoreApplication::processEvents();
        break;
    case Kind::Quit:
        // Space on the button needs no mouse, so this way of quitting is also played while the
        // left button is down.
        if (held_ && e.a != 3) {
            skip(mouseHeld);
            break;
        }
        if (e.a == 0) QTest::mouseClick(k.bend, Qt::LeftButton);
        if (e.a == 1)
            for (QAction* a : k.findChildren<QAction*>())
                if (a->data().toInt() == 1000) a->trigger();
        if (e.a == 2) k.close();
        if (e.a == 3) {
            k.bend->setFocus();
            QTest::keyClick(handle(), Qt::Key_Space);
        }
        // The end of a quit is a window that is hidden but still exists; execute() then replaces
        // it.
        if (k.isVisible())
            return Failure{QStringLiteral("quit"), QStringLiteral("the window is still open")};
        break;
    case Kind::TouchTap:
    case Kind::TouchDrag:
    case Kind::TouchHold: {
        const QPoint p(e.a, e.b);
        if (held_) {
            skip(mouseHeld);
            break;
        }
        if (!client->rect().contains(client->toWidget(p))) {
            skip(QStringLiteral("outside the window"));
            break;
        }
        // A finger on a control is the mouse clicking it, which the click events do already.
        if (QWidget* child = client->childAt(client->toWidget(p))) {
            skip(QStringLiteral("it would land on ") + nameOf(child));
            break;
        }
        touchDown(k, p);
        // The finger lifts where it was last: at p for a tap or a hold, at the end point for a
        // drag.
        QPoint last = p;
        if (e.kind == Kind::TouchHold) {
            const int before = k.gestures()->holdsTaken();
            // The delay was set out of reach in newWorld(), so the hold is made to run out here
            // instead of being waited for. The count shows whether it was really taken.
            k.gestures()->expireHold();
            if (k.gestures()->holdsTaken() > before) ++stats_["holds taken"];
        } else if (e.kind == Kind::TouchDrag) {
            // One stop halfway, so the drag is more than a single jump: from (10, 20) to (30, 60)
            // it passes (20, 40).
            touchMove(k, (p + QPoint(e.c, e.d)) / 2);
            touchMove(k, last = QPoint(e.c, e.d));
        }
        touchUp(k, last);
        ++stats_["touches"];
        break;
    }
    case Kind::HoldRunsOut: {
        if (!held_ || !k.gestures()->holdPending()) {
            skip(QStringLiteral("no press is held still"));
            break;
        }
        const int before = k.gestures()->holdsTaken();
        k.gestures()->expireHold();
        if (k.gestures()->holdsTaken() > before) ++stats_["holds taken"];
        break;
    }
    case Kind::FaceKey:
        k.faceStop()->setFocus();
        holdKey(k, kFaceKeys[e.a].key, e.b);
        ++stats_["keys on the face"];
        break;
    case Kind::Wheel:
        wheelAt(k, QPoint(e.a, e.b), e.c);
        break;
    }
    return std::nullopt;
}

std::optional<Failure> Runner::execute(const Event& e, int index) {
    // Each event starts its own stream from its bits, so its answers do not depend on how many
    // numbers earlier events used up.
    Stream s(e.bits);
    stream_ = &s;
    settingsRuns_ = endRuns_ = 0;
    ++stats_["events"];
    KurunWindow& k = win();
    // Kept from before the event, since the statistics below count changes and not states: a test
    // that goes on is not counted as started again.
    const int16_t testBefore = k.state().quiz.test, moveBefore = k.state().modes.move,
                  rendoBefore = k.state().modes.rendo;
    const int16_t answerBefore = k.state().quiz.answer, qnoBefore = k.state().quiz.qno;
    const std::optional<Failure> failed = apply(e);
    stream_ = nullptr;
    if (failed) return failed;

    if (k.state().quiz.test && !testBefore) ++stats_["tests started"];
    // A question is new if the test has just begun, the one before had been answered, or the
    // number has changed. Going from an answered question 2 to an open question 3 counts once.
    if (k.state().quiz.test && k.state().quiz.answer == 0 &&
        (!testBefore || answerBefore || qnoBefore != k.state().quiz.qno)) {
        ++stats_["questions put"];
        if (k.state().quiz.qmax > 0) ++stats_["timed questions put"];
    }
    if (k.state().modes.move && !moveBefore) ++stats_["live clock started"];
    if (k.state().modes.rendo && !rendoBefore) ++stats_["linked mode on"];

    // Qt still calls a minimized window visible, so a Cover event does not lead in here.
    if (!k.isVisible()) {
        // Closed ("終り", "終了(&X)", the close box, or a key on "終り"): no timer may run on.
        if (k.tid() != 0 || k.timers().runningCount() != 0)
            return Failure{QStringLiteral("timer after quit"),
                           QStringLiteral("tid %1, %2 timers running after the window closed")
                               .arg(k.tid())
                               .arg(k.timers().runningCount())};
        ++stats_["quits"];
        const WorldStart start = startAfter(e);
        note(QStringLiteral("the window closed; ") + start.text());
        // The index of the event that closed the window, counted from 0, unlike failedAt.
        outcome_->freshWindows.push_back(index);
        // k refers to the old window and must not be used from here on; the check below looks at
        // the new one.
        newWorld(start);
    }
    return check(true);
}

} // namespace randomevents
