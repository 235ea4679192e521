// Seeded random events on the whole program: after every event the window's mode flags, its
// timers, its two times, the scroll bars and the canvas must be what they may be. A failure
// prints the seed and the shortest run of events found that still shows it.
//
// KURUN_RANDOM_SEEDS   seeds to run: "7", "1-4" or "1,5,9-12" (default 1-4)
// KURUN_RANDOM_EVENTS  events per seed (default 10,000)
// KURUN_RANDOM_SHRINK  seconds the search for a shorter failing run may take (default 120)
// (Many seeds in one run need QTEST_FUNCTION_TIMEOUT raised above its 300,000 ms.)
#include "controls/scrollbars.h"
#include "face/placement.h"
#include "platform/Application.h"
#include "quiz/flow.h"
#include "quiz/wording.h"
#include "settings/settingsfile.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <map>
#include <optional>

namespace {

// Events per seed unless KURUN_RANDOM_EVENTS says otherwise. The CTest entries together run
// sixteen seeds: 160,000 events, about half a minute on four cores in a debug build and two
// minutes on two cores under AddressSanitizer.
constexpr int kDefaultEvents = 10000;

// ---------------------------------------------------------------------------------------------
// Random numbers: our own, so a seed means the same events with every standard library.

struct Stream {
    uint64_t s;
    explicit Stream(uint64_t seed) : s(seed) { s = next() ^ 0x632BE59BD9B4E019ull; }
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int inN) { return below(inN) == 0; }
};

// ---------------------------------------------------------------------------------------------
// Events

enum class Kind : uint8_t {
    LeftPress,   // a, b: client point, where a control may be; c: 1 for a double click
    LeftMove,    // a, b: client point, anywhere (the mouse is captured)
    LeftRelease, // a, b: client point; c: 1 when the window never sees it (a move follows)
    RightClick,  // a, b: client point
    Click,       // a: index into the clickable controls; b: 1 for a double click
    BarPart,     // a: bar, b: part (up arrow, down arrow, page up, page down, thumb)
    BarDrag,     // a: bar, b: end y, c: y passed on the way (INT_MIN: none), d: x offset
    BarWheel,    // a: bar, b: angle delta
    BarKey,      // a: bar, b: key index
    BarHeldKey,  // a: bar, b: key index, c: auto-repeat presses
    Key,         // a: key index, to whatever has the focus
    Tick,        // a: clock step mode, b: seconds
    Burst,       // a: timer messages, each a normal step
    ClockChange, // a: mode, b: seconds (the computer's clock is changed, no message)
    Answer,      // a: how (right, minute off, half day off, hour off), b: press "答え" after
    Menu,        // a: command (1001, 999, 996, 997)
    F1,
    Cover,  // a: 0 the canvas made anew, 1 minimized and restored
    Resize, // a, b: window size
    Quit,   // a: "終り", "終了(&X)", the close box, Space on "終り"
};

struct Event {
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;
    uint32_t bits = 0; // the event's own randomness: answers to its boxes and dialogs
};

// The controls a click may hit, with their weights in a test and at free play (where the
// test button is seldom pressed and "やめ" often). "終り" is left to the quit events.
struct Clickable {
    const char* name;
    QAbstractButton* (*control)(KurunWindow&);
    int inTest, atPlay;
};
const Clickable kClickables[] = {
    {"24時せい", [](KurunWindow& k) -> QAbstractButton* { return k.c24; }, 15, 15},
    {"じどう", [](KurunWindow& k) -> QAbstractButton* { return k.cmove; }, 20, 20},
    {"れんどう", [](KurunWindow& k) -> QAbstractButton* { return k.crendo; }, 20, 40},
    {"←", [](KurunWindow& k) -> QAbstractButton* { return k.bmoji; }, 15, 25},
    {"→", [](KurunWindow& k) -> QAbstractButton* { return k.bkurun; }, 15, 25},
    {"は　り", [](KurunWindow& k) -> QAbstractButton* { return k.ckurun; }, 7, 7},
    {"←今→", [](KurunWindow& k) -> QAbstractButton* { return k.bnow; }, 15, 15},
    {"すうじ", [](KurunWindow& k) -> QAbstractButton* { return k.cmoji; }, 7, 7},
    {"test button", [](KurunWindow& k) -> QAbstractButton* { return k.bques; }, 90, 6},
    {"やめ", [](KurunWindow& k) -> QAbstractButton* { return k.bans; }, 6, 30},
    {"せつめい", [](KurunWindow& k) -> QAbstractButton* { return k.bhelp; }, 4, 4},
};
constexpr int kClickableCount = static_cast<int>(std::size(kClickables));

struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};
const NamedKey kBarKeys[] = {
    {"Up", Qt::Key_Up, {}},          {"Down", Qt::Key_Down, {}},
    {"Page Up", Qt::Key_PageUp, {}}, {"Page Down", Qt::Key_PageDown, {}},
    {"Home", Qt::Key_Home, {}},      {"End", Qt::Key_End, {}},
};
const NamedKey kKeys[] = {
    {"Tab", Qt::Key_Tab, {}},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Space", Qt::Key_Space, {}},
    {"Return", Qt::Key_Return, {}},
    {"Escape", Qt::Key_Escape, {}},
    {"Up", Qt::Key_Up, {}},
    {"Down", Qt::Key_Down, {}},
    {"Page Up", Qt::Key_PageUp, {}},
    {"Page Down", Qt::Key_PageDown, {}},
    {"Home", Qt::Key_Home, {}},
    {"End", Qt::Key_End, {}},
    {"Left", Qt::Key_Left, {}},
};
// Tab, Shift+Tab and Space come most often.
const int kKeyWeights[] = {8, 5, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const char* const kBarNames[] = {"hour bar", "minute bar"};
const char* const kBarParts[] = {"up arrow", "down arrow", "page area above the thumb",
                                 "page area below the thumb", "thumb (clicked)"};
enum TickMode { Normal, Late, JumpOn, JumpBack, Midnight };
const char* const kQuitNames[] = {"click \"終り\"", "menu \"終了(&X)\"", "the close box",
                                  "Space on \"終り\""};

QString hms(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

QString describe(const Event& e) {
    const auto pt = [&] { return QStringLiteral("(%1, %2)").arg(e.a).arg(e.b); };
    switch (e.kind) {
    case Kind::LeftPress:
        return (e.c ? QStringLiteral("double click at ")
                    : QStringLiteral("left button pressed at ")) +
               pt();
    case Kind::LeftMove:
        return QStringLiteral("mouse moved to ") + pt();
    case Kind::LeftRelease:
        return e.c ? QStringLiteral("left button released where the window does not see it, "
                                    "then the mouse moves to ") +
                         pt()
                   : QStringLiteral("left button released at ") + pt();
    case Kind::RightClick:
        return QStringLiteral("right click at ") + pt();
    case Kind::Click:
        return QStringLiteral("%1 \"%2\"")
            .arg(e.b ? QStringLiteral("double click") : QStringLiteral("click"),
                 QString::fromUtf8(kClickables[e.a].name));
    case Kind::BarPart:
        return QStringLiteral("click the %1's %2").arg(kBarNames[e.a], kBarParts[e.b]);
    case Kind::BarDrag:
        return QStringLiteral("drag the %1's thumb to y %2%3, x offset %4")
            .arg(kBarNames[e.a])
            .arg(e.b)
            .arg(e.c == INT_MIN ? QString() : QStringLiteral(" by way of y %1").arg(e.c))
            .arg(e.d);
    case Kind::BarWheel:
        return QStringLiteral("wheel %1 on the %2").arg(e.b).arg(kBarNames[e.a]);
    case Kind::BarKey:
        return QStringLiteral("key %1 on the %2").arg(kBarKeys[e.b].name, kBarNames[e.a]);
    case Kind::BarHeldKey:
        return QStringLiteral("key %1 held on the %2 (%3 repeats)")
            .arg(kBarKeys[e.b].name, kBarNames[e.a])
            .arg(e.c);
    case Kind::Key:
        return QStringLiteral("key %1 to the focused control").arg(kKeys[e.a].name);
    case Kind::Tick: {
        static const char* const modes[] = {"a normal step", "late by %1 s",
                                            "the clock put on %1 s", "the clock put back %1 s",
                                            "%1 s before midnight"};
        QString how = QString::fromLatin1(modes[e.a]);
        if (e.a != Normal) how = how.arg(e.b);
        return QStringLiteral("timer message, ") + how;
    }
    case Kind::Burst:
        return QStringLiteral("%1 timer messages, normal steps").arg(e.a);
    case Kind::ClockChange: {
        static const char* const modes[] = {"", "", "on %1 s", "back %1 s",
                                            "to %1 s before midnight"};
        return QStringLiteral("the computer's clock is put ") +
               QString::fromLatin1(modes[e.a]).arg(e.b);
    }
    case Kind::Answer: {
        static const char* const how[] = {"the right answer", "an answer %1 minutes off",
                                          "the answer on the wrong half of the day",
                                          "an answer %1 hours off"};
        QString s = QStringLiteral("set %1 on the judged side(s)")
                        .arg(QString::fromLatin1(how[e.a]).arg(e.c));
        if (e.b) s += QStringLiteral(", then click \"答え\"");
        return s;
    }
    case Kind::Menu: {
        static const std::map<int, const char*> names = {{1001, "問題設定(&S)"},
                                                         {999, "バージョン情報(&A)..."},
                                                         {996, "「ポポラン」の使い方(&C)"},
                                                         {997, "ヘルプの使い方(&H)"}};
        return QStringLiteral("menu \"%1\"").arg(QString::fromUtf8(names.at(e.a)));
    }
    case Kind::F1:
        return QStringLiteral("key F1");
    case Kind::Cover:
        return e.a == 0 ? QStringLiteral("the window is covered and uncovered (canvas made anew)")
                        : QStringLiteral("the window is minimized and restored");
    case Kind::Resize:
        return QStringLiteral("the window is resized to %1 x %2").arg(e.a).arg(e.b);
    case Kind::Quit:
        return QStringLiteral("quit by ") + QString::fromUtf8(kQuitNames[e.a]);
    }
    return QStringLiteral("?");
}

// Points the mouse goes to: mostly the dial and its edge, the two plates, anywhere.
QPoint dialPoint(Stream& r) {
    if (r.chance(40)) return {190, 190};
    const double a = r.below(36000) / 36000.0 * 6.28318530718;
    const int radius = r.chance(6) ? r.between(176, 186) : r.between(0, 180);
    return {static_cast<int>(std::lround(190 + radius * std::sin(a))),
            static_cast<int>(std::lround(190 - radius * std::cos(a)))};
}
QPoint pressPoint(Stream& r) {
    switch (r.below(10)) {
    case 0:
        return {r.between(8, 65), r.between(8, 41)}; // the hands' plate and its edges
    case 1:
        return {r.between(398, 455), r.between(28, 61)}; // the read-out's plate and its edges
    case 2:
    case 3:
        return {r.between(0, 699), r.between(0, 459)};
    default:
        return dialPoint(r);
    }
}
QPoint movePoint(Stream& r) {
    switch (r.below(10)) {
    case 0:
        return {r.between(-40000, 40000), r.between(-40000, 40000)}; // far outside the window
    case 1:
        return {r.between(-300, 1000), r.between(-300, 800)};
    default: {
        const double a = r.below(36000) / 36000.0 * 6.28318530718;
        const int radius = r.between(0, 260);
        return {static_cast<int>(std::lround(190 + radius * std::sin(a))),
                static_cast<int>(std::lround(190 - radius * std::cos(a)))};
    }
    }
}

int pickWeighted(Stream& r, const int* weights, int n) {
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += weights[i];
    int x = r.below(total);
    for (int i = 0; i < n; ++i) {
        if (x < weights[i]) return i;
        x -= weights[i];
    }
    return n - 1;
}

// Draws the events of one seed. The generator keeps only its own idea of the left button, so
// drags come as press, moves and release with other events between them.
std::vector<Event> generate(uint64_t seed, int count) {
    Stream r(seed);
    std::vector<Event> out;
    out.reserve(count);
    bool pressed = false;
    // Weights per thousand, in the order of Kind: in a test, at free play, while dragging.
    const int testing[] = {60, 4,   4,  30, 210, 80, 30, 8,  50, 15,
                           50, 150, 45, 8,  120, 22, 3,  18, 5,  2};
    const int playing[] = {90, 4,   4,  40, 220, 90, 35, 8,  55, 15,
                           50, 150, 20, 12, 10,  15, 3,  22, 5,  2};
    const int dragging[] = {5, 400, 90, 20, 0, 0, 0, 0, 0, 0, 30, 100, 20, 2, 10, 0, 2, 6, 1, 1};
    static_assert(std::size(testing) == static_cast<size_t>(Kind::Quit) + 1);
    static_assert(std::size(playing) == std::size(testing));
    static_assert(std::size(dragging) == std::size(testing));
    int testClicks[kClickableCount], playClicks[kClickableCount];
    for (int i = 0; i < kClickableCount; ++i) {
        testClicks[i] = kClickables[i].inTest;
        playClicks[i] = kClickables[i].atPlay;
    }
    int phaseLeft = 0;
    bool inTestPhase = true;
    for (int i = 0; i < count; ++i) {
        if (phaseLeft-- <= 0) {
            inTestPhase = !r.chance(3);
            phaseLeft = r.between(200, 1200);
        }
        const int* weights = pressed ? dragging : inTestPhase ? testing : playing;
        const int* clickWeights = inTestPhase ? testClicks : playClicks;
        Event e;
        e.kind = static_cast<Kind>(pickWeighted(r, weights, static_cast<int>(std::size(testing))));
        e.bits = static_cast<uint32_t>(r.next());
        switch (e.kind) {
        case Kind::LeftPress: {
            const QPoint p = pressPoint(r);
            e.a = p.x();
            e.b = p.y();
            e.c = r.chance(8) ? 1 : 0; // a double click
            pressed = e.c == 0;
            break;
        }
        case Kind::LeftMove:
        case Kind::LeftRelease: {
            const QPoint p = movePoint(r);
            e.a = p.x();
            e.b = p.y();
            if (e.kind == Kind::LeftRelease) {
                pressed = false;
                e.c = r.chance(10) ? 1 : 0;
            }
            break;
        }
        case Kind::RightClick: {
            const QPoint p =
                r.chance(4) ? QPoint(r.between(0, 699), r.between(0, 459)) : dialPoint(r);
            e.a = p.x();
            e.b = p.y();
            break;
        }
        case Kind::Click:
            e.a = pickWeighted(r, clickWeights, kClickableCount);
            e.b = r.chance(12) ? 1 : 0; // a double click
            break;
        case Kind::BarPart:
            e.a = r.below(2);
            e.b = r.below(5);
            break;
        case Kind::BarDrag:
            e.a = r.below(2);
            e.b = r.chance(4) ? (r.chance(2) ? -r.between(0, 80) : 60 + r.between(0, 80))
                              : r.between(0, 59);
            e.c = r.chance(3) ? r.between(-20, 80) : INT_MIN;
            e.d = r.chance(4) ? r.between(-60, 60) : 0;
            break;
        case Kind::BarWheel:
            e.a = r.below(2);
            e.b = (r.chance(2) ? 1 : -1) * (r.chance(4) ? 240 : 120);
            break;
        case Kind::BarKey:
            e.a = r.below(2);
            e.b = r.below(6);
            break;
        case Kind::BarHeldKey:
            e.a = r.below(2);
            e.b = r.below(6);
            e.c = r.between(1, 70);
            break;
        case Kind::Key:
            e.a = pickWeighted(r, kKeyWeights, static_cast<int>(std::size(kKeyWeights)));
            break;
        case Kind::Tick: {
            const int modes[] = {80, 8, 3, 3, 4};
            e.a = pickWeighted(r, modes, 5);
            e.b = e.a == Late       ? r.between(2, 9)
                  : e.a == JumpOn   ? r.between(60, 86399)
                  : e.a == JumpBack ? r.between(1, 86399)
                  : e.a == Midnight ? r.between(1, 5)
                                    : 0;
            break;
        }
        case Kind::Burst:
            e.a = r.chance(8) ? r.between(60, 260) : r.between(2, 45);
            break;
        case Kind::ClockChange:
            e.a = r.between(JumpOn, Midnight);
            e.b = e.a == Midnight ? r.between(1, 90) : r.between(1, 86399);
            break;
        case Kind::Answer: {
            const int how[] = {6, 2, 1, 1};
            e.a = pickWeighted(r, how, 4);
            e.b = r.chance(5) ? 0 : 1;
            e.c = e.a == 1 ? r.between(1, 59) : e.a == 3 ? r.between(1, 23) : 0;
            break;
        }
        case Kind::Menu: {
            const int commands[] = {1001, 999, 996, 997};
            const int w[] = {12, 4, 3, 3};
            e.a = commands[pickWeighted(r, w, 4)];
            break;
        }
        case Kind::Cover:
            e.a = r.chance(6) ? 1 : 0;
            break;
        case Kind::Resize:
            e.a = r.between(645, 1000);
            e.b = r.between(420, 800);
            break;
        case Kind::Quit:
            e.a = r.below(4);
            break;
        case Kind::F1:
            break;
        }
        out.push_back(e);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// How a window starts: the time of day, whether timers can be had, a settings file.

struct WorldStart {
    int second = 10 * 3600 + 8 * 60;
    bool timers = true;
    std::optional<KurunWindow::TrunsferBuffer> settings;

    static WorldStart draw(Stream& r) {
        WorldStart s;
        s.second = r.chance(6) ? (r.chance(2) ? 86400 - r.between(1, 120) : r.between(0, 120))
                               : r.below(86400);
        s.timers = !r.chance(12);
        if (!r.chance(3)) {
            KurunWindow::TrunsferBuffer tb{};
            const int types = r.between(1, 63);
            for (int t = 0; t < 6; ++t)
                tb.qtype[t] = (types >> t) & 1;
            tb.sec[r.chance(4) ? 0 : r.between(1, 5)] = 1;
            tb.unit[r.below(4)] = 1;
            s.settings = tb;
        }
        return s;
    }
    QString text() const {
        QString s = QStringLiteral("a fresh window at ") + hms(second);
        if (!timers) s += QStringLiteral(", no timers to be had");
        if (settings) {
            QString types;
            for (int t = 0; t < 6; ++t)
                if (settings->qtype[t]) types += QString::number(t);
            int sec = 0, unit = 0;
            for (int i = 0; i < 6; ++i)
                if (settings->sec[i]) sec = i;
            for (int i = 0; i < 4; ++i)
                if (settings->unit[i]) unit = i;
            s += QStringLiteral(", settings file: types %1, time limit %2, unit %3")
                     .arg(types)
                     .arg(sec)
                     .arg(unit);
        }
        return s;
    }
};

struct Sequence {
    WorldStart start;
    std::vector<Event> events;
};

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Running events on a real window

// Pictures decoded once for the whole run; the window asks for them on every drawing.
class CachedPictures : public FakePictures {
public:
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

std::shared_ptr<CachedPictures> sharedPictures() {
    static auto pictures = std::make_shared<CachedPictures>();
    return pictures;
}

// The platform's own timer messages are kept from the window: every timer message comes from
// the events, so that a seed always means the same run.
class TimerMessageFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Timer; }
};

struct Failure {
    QString id;     // which check; the shrinker keeps runs that fail the same one
    QString detail; // the values that broke it
};

using Stats = std::map<QString, long>;

const QString kTimeOut = QStringLiteral("時間切れ，ざんねんでした。");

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

QString stateOf(const KurunWindow& k) {
    QString s = QStringLiteral("hands %1:%2 go=%3  digits %4:%5 go2=%6  bars %7/%8  ")
                    .arg(k.ji)
                    .arg(k.fun, 2, 10, QChar('0'))
                    .arg(k.go)
                    .arg(k.now.hour)
                    .arg(k.now.minute, 2, 10, QChar('0'))
                    .arg(k.go2)
                    .arg(k.sji->value())
                    .arg(k.sfun->value());
    s += QStringLiteral("move=%1 rendo=%2 test=%3 answer=%4 tfix=%5 mfix=%6 bfix=%7 bdown=%8 "
                        "tid=%9")
             .arg(k.move)
             .arg(k.rendo)
             .arg(k.test)
             .arg(k.answer)
             .arg(k.tfix)
             .arg(k.mfix)
             .arg(k.bfix)
             .arg(k.bdown)
             .arg(k.tid);
    s += QStringLiteral(" timers running %1  boxes じどう=%2 れんどう=%3 24時せい=%4")
             .arg(const_cast<KurunWindow&>(k).timers().runningCount())
             .arg(k.cmove->isChecked())
             .arg(k.crendo->isChecked())
             .arg(k.c24->isChecked());
    if (k.test) {
        QString marks;
        for (int8_t m : k.ques)
            marks += QString::number(m);
        s += QStringLiteral("  qno=%1 type=%2 marks %3 qon=%4 qtime=%5/%6 caption %7")
                 .arg(k.qno)
                 .arg(k.qno >= 0 && k.qno < 10 ? k.toi[k.qno].type : -1)
                 .arg(marks)
                 .arg(k.qon)
                 .arg(k.qtime)
                 .arg(k.qmax)
                 .arg(k.bques->text());
    }
    return s;
}

// Equal pixels, compared a line at a time; `where` gets the box of the differences.
bool samePicture(const QImage& a, const QImage& b, int* count, QRect* where) {
    *count = 0;
    if (a.size() != b.size()) {
        *count = -1;
        return false;
    }
    if (a.format() == b.format() && a.depth() == 32) {
        const size_t bytes = static_cast<size_t>(a.width()) * 4;
        bool same = true;
        for (int y = 0; y < a.height() && same; ++y)
            same = std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) == 0;
        if (same) return true;
    }
    *count = differingPixels(a, b, where);
    return *count == 0;
}

class Runner {
public:
    struct Outcome {
        int failedAt = -1; // events run when a check failed (0: at the start), -1: none failed
        Failure failure;
        std::vector<QStringList> logs; // what each event met: boxes, dialogs, skips
        std::vector<int> freshWindows; // events after which a fresh window started
        Stats stats;
    };

    explicit Runner(bool logging) : logging_(logging) {}
    ~Runner() { w_.reset(); }

    Outcome run(const Sequence& seq) {
        Outcome out;
        outcome_ = &out;
        QStringList startLog;
        log_ = logging_ ? &startLog : nullptr;
        newWorld(seq.start);
        if (auto f = check(true)) {
            out.failedAt = 0;
            out.failure = *f;
            return out;
        }
        for (size_t i = 0; i < seq.events.size(); ++i) {
            QStringList log;
            log_ = logging_ ? &log : nullptr;
            const std::optional<Failure> f = execute(seq.events[i], static_cast<int>(i));
            if (logging_) out.logs.push_back(log);
            if (f) {
                out.failedAt = static_cast<int>(i) + 1;
                out.failure = *f;
                break;
            }
        }
        out.stats = stats_;
        log_ = nullptr;
        return out;
    }

private:
    KurunWindow& win() { return *w_->win; }
    void note(const QString& s) {
        if (log_) log_->append(s);
    }
    bool timerRuns() { return win().timers().runningCount() > 0; }

    void newWorld(const WorldStart& s) {
        w_.reset(); // the old window goes before the new one comes
        const int second = s.second;
        w_ = std::make_unique<World>(second / 3600, second / 60 % 60, second % 60, [&](World& x) {
            x.pictures = sharedPictures();
            x.timersAvailable = s.timers;
            x.clock->calendar = 1700000000 + second;
            if (s.settings) writeSettingsFile(x.settingsPath(), *s.settings);
        });
        timersAvailable_ = s.timers;
        held_ = false;
        wasLinked_ = linkedTogether_ = false;
        quarter_ = 0;
        KurunWindow& k = win();
        k.timers().installEventFilter(&filter_);
        // The application's accelerator table, as the application object installs it.
        installAccelerators(&k, loadAccelerators(QStringLiteral("ACCTABLE")),
                            [&k](int command) { k.performCommand(command); });
        w_->boxes->onShow = [this](const BoxCall& c) { answerBox(c); };
        w_->dialogs->fallback = [this](TemplateDialog& d) { runDialog(d); };
        k.resize(700, 480);
        k.show();
        (void)QTest::qWaitForWindowExposed(&k);
        k.activateWindow();
        (void)QTest::qWaitForWindowActive(&k);
        ++stats_["windows"];
    }

    // One timer message, with the computer's clock stepped as it goes on between messages.
    void normalStep() {
        if (win().tid == 1)
            w_->clock->advance(1);
        else if (++quarter_ % 4 == 0)
            w_->clock->advance(1); // four test ticks a second
    }
    void deliverTick() {
        const int beeps = w_->sound->beeps;
        const int16_t moveBefore = win().move;
        w_->tick();
        if (w_->sound->beeps > beeps) ++stats_[depth_ > 0 ? "time-outs behind a box" : "time-outs"];
        if (moveBefore) ++stats_["live ticks"];
    }

    // Inside an open box or dialog the platform's modal loop goes on: a timer message, or a
    // repaint of the uncovered window, may come.
    void meanwhile(const QString& where) {
        Stream& s = *stream_;
        if (depth_ < 2 && timerRuns() && s.chance(3)) {
            // Mostly one message; sometimes the box stays open for seconds.
            const int messages = s.chance(3) ? s.between(2, 90) : 1;
            ++depth_;
            int delivered = 0;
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
            win().client()->renewCanvas();
        }
    }

    void answerBox(const BoxCall& c) {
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
        w_->boxes->answers.push_back(answer);
    }

    void runDialog(TemplateDialog& d) {
        Stream& s = *stream_;
        const QString name = d.dialogTemplate().name;
        note(QStringLiteral("dialog ") + name);
        meanwhile(QStringLiteral("while the dialog is open"));
        const auto end = [&](int how) {
            // how: 0 OK button, 1 cancel button, 2 Escape, 3 Return
            static const char* const names[] = {"OK", "cancel", "Escape", "Return"};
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
            if (++settingsRuns_ > 3) {
                // The teacher gives in: one type ticked and OK.
                d.button(201 + s.below(6))->setChecked(true);
                note(QStringLiteral("  a type ticked"));
                return end(0);
            }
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
            const int how[] = {14, 4, 1, 1};
            return end(pickWeighted(s, how, 4));
        }
        if (name == QLatin1String("ENDDLG")) {
            ++stats_[depth_ > 0 ? "end dialogs behind a box" : "end dialogs"];
            if (++endRuns_ > 4) return end(1);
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
        const int how[] = {6, 1, 2, 1};
        end(pickWeighted(s, how, 4));
    }

    ActionScrollBar* bar(int which) { return which == 0 ? win().sji : win().sfun; }
    QWindow* handle() { return win().windowHandle(); }

    // Press, release, and the platform's double-click press and its release.
    static void doubleClick(QWidget* w, QPoint at) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }

    std::optional<Failure> helpCalled(size_t before, int command, size_t times = 1) {
        const auto& calls = w_->help->calls;
        if (calls.size() != before + times || calls.back().command != command ||
            calls.back().file != QLatin1String("NOBARIK.HLP"))
            return Failure{QStringLiteral("help"),
                           QStringLiteral("%1 help calls for one request, expected command %2")
                               .arg(calls.size() - before)
                               .arg(command)};
        return std::nullopt;
    }

    std::optional<Failure> execute(const Event& e, int index) {
        Stream s(e.bits);
        stream_ = &s;
        settingsRuns_ = endRuns_ = 0;
        inner_.reset();
        ++stats_["events"];
        KurunWindow& k = win();
        ClientArea* client = k.client();
        const int16_t testBefore = k.test, moveBefore = k.move, rendoBefore = k.rendo;
        const int16_t answerBefore = k.answer, qnoBefore = k.qno;
        const size_t helpBefore = w_->help->calls.size();
        const auto skip = [&](const QString& why) {
            note(QStringLiteral("skipped: ") + why);
            ++stats_["skipped"];
        };
        const QString mouseHeld = QStringLiteral("the left button is held down on the face");
        bool quitting = false;

        switch (e.kind) {
        case Kind::LeftPress: {
            const QPoint p(e.a, e.b);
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
            const QPointF p(e.a, e.b);
            QMouseEvent move(QEvent::MouseMove, p, client->mapToGlobal(p), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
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
                const QPointF p(e.a, e.b);
                QMouseEvent move(QEvent::MouseMove, p, client->mapToGlobal(p), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(client, &move);
                break;
            }
            QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(e.a, e.b));
            break;
        case Kind::RightClick: {
            const QPoint p(e.a, e.b);
            if (!client->rect().contains(p)) {
                skip(QStringLiteral("outside the window"));
                break;
            }
            if (QWidget* child = client->childAt(p)) {
                note(QStringLiteral("it lands on ") + nameOf(child));
                const QPoint at = child->mapFrom(client, p);
                QTest::mouseClick(child, Qt::RightButton, {}, at);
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
            if (b == k.bhelp)
                if (auto f = helpCalled(helpBefore, HELP_INDEX, e.b ? 2 : 1)) return f;
            break;
        }
        case Kind::BarPart: {
            if (held_) {
                skip(mouseHeld);
                break;
            }
            static const QStyle::SubControl parts[] = {
                QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage,
                QStyle::SC_ScrollBarSlider};
            ActionScrollBar* b = bar(e.a);
            const QRect r = barPart(b, parts[e.b]);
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
                if (auto f = check(i + 1 == e.a)) {
                    f->detail = QStringLiteral("after timer message %1 of the burst: ").arg(i + 1) +
                                f->detail;
                    return f;
                }
            }
            break;
        case Kind::ClockChange:
            if (e.a == JumpOn) w_->clock->advance(e.b);
            if (e.a == JumpBack) w_->clock->advance(-e.b);
            if (e.a == Midnight) {
                const int t = 86400 - e.b;
                w_->clock->set(t / 3600, t / 60 % 60, t % 60);
            }
            break;
        case Kind::Answer: {
            if (k.test == 0 || k.answer != 0 || k.qno < 0 || k.qno > 9) {
                skip(QStringLiteral("no question waits for its answer"));
                break;
            }
            const KurunWindow::Mondai& q = k.toi[k.qno];
            const ClockTime target = targetTime(q);
            ClockTime t = target;
            if (e.a == 1) t.minute = (t.minute + e.c) % 60;
            if (e.a == 2) t.hour = (t.hour + 12) % 24;
            if (e.a == 3) t.hour = (t.hour + e.c) % 24;
            note(QStringLiteral("question type %1, target %2:%3, set %4:%5")
                     .arg(q.type)
                     .arg(target.hour)
                     .arg(target.minute, 2, 10, QChar('0'))
                     .arg(t.hour)
                     .arg(t.minute, 2, 10, QChar('0')));
            if (handsJudged(q.type)) setHands(k, t.hour, t.minute);
            if (digitsJudged(q.type)) setDigits(k, t.hour, t.minute);
            if (e.b) {
                if (held_) {
                    note(QStringLiteral("\"答え\" not clicked: ") + mouseHeld);
                } else {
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
            const QStringList opened = w_->dialogs->opened;
            action->trigger();
            if (e.a == 996 || e.a == 997)
                if (auto f = helpCalled(helpBefore, e.a == 996 ? HELP_INDEX : HELP_HELPONHELP))
                    return f;
            // Behind the About box a test may end and open the end dialog as well.
            if (e.a == 999 && (w_->dialogs->opened.size() <= opened.size() ||
                               w_->dialogs->opened[opened.size()] != QLatin1String("ABOUTDLG")))
                return Failure{QStringLiteral("about"),
                               QStringLiteral("the About box did not open")};
            break;
        }
        case Kind::F1:
            QTest::keyClick(handle(), Qt::Key_F1);
            if (auto f = helpCalled(helpBefore, HELP_INDEX)) return f;
            break;
        case Kind::Cover:
            if (e.a == 0) {
                client->renewCanvas();
            } else {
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
            QCoreApplication::processEvents();
            break;
        case Kind::Quit:
            if (held_ && e.a != 3) {
                skip(mouseHeld);
                break;
            }
            quitting = true;
            if (e.a == 0) QTest::mouseClick(k.bend, Qt::LeftButton);
            if (e.a == 1)
                for (QAction* a : k.findChildren<QAction*>())
                    if (a->data().toInt() == 1000) a->trigger();
            if (e.a == 2) k.close();
            if (e.a == 3) {
                k.bend->setFocus();
                QTest::keyClick(handle(), Qt::Key_Space);
            }
            break;
        }
        stream_ = nullptr;

        if (k.test && !testBefore) ++stats_["tests started"];
        if (k.test && k.answer == 0 && (!testBefore || answerBefore || qnoBefore != k.qno)) {
            ++stats_["questions put"];
            if (k.qmax > 0) ++stats_["timed questions put"];
        }
        if (k.move && !moveBefore) ++stats_["live clock started"];
        if (k.rendo && !rendoBefore) ++stats_["linked mode on"];

        if (quitting && k.isVisible())
            return Failure{QStringLiteral("quit"), QStringLiteral("the window is still open")};
        if (!k.isVisible()) {
            // Closed ("終り", "終了(&X)", the close box, or a key on "終り"): no timer may run on.
            if (k.tid != 0 || k.timers().runningCount() != 0)
                return Failure{QStringLiteral("timer after quit"),
                               QStringLiteral("tid %1, %2 timers running after the window closed")
                                   .arg(k.tid)
                                   .arg(k.timers().runningCount())};
            ++stats_["quits"];
            Stream next(e.bits ^ 0x5EEDF00Dull);
            const WorldStart start = WorldStart::draw(next);
            note(QStringLiteral("the window closed; ") + start.text());
            outcome_->freshWindows.push_back(index);
            newWorld(start);
        }
        return check(true);
    }

    // The window's invariants and its mode table.
    std::optional<Failure> check(bool withCanvas) {
        KurunWindow& k = win();
        const auto fail = [&](const char* id, const QString& why) {
            return Failure{QString::fromUtf8(id), why + QStringLiteral("\n      ") + stateOf(k)};
        };
        const auto flag = [](int16_t v) { return v == 0 || v == 1; };
        if (!flag(k.move) || !flag(k.rendo) || !flag(k.test) || !flag(k.answer) || !flag(k.tfix) ||
            !flag(k.mfix) || !flag(k.bfix) || !flag(k.bdown) || !flag(k.qon))
            return fail("flags", QStringLiteral("a flag holds neither 0 nor 1"));
        if (k.ji < 0 || k.ji > 23 || k.fun < 0 || k.fun > 59)
            return fail("hands' time", QStringLiteral("the hands' time is out of range"));
        if (k.now.hour > 23 || k.now.minute > 59)
            return fail("digital time", QStringLiteral("the digital time is out of range"));
        if (k.go != halfOfDay(k.ji)) return fail("go", QStringLiteral("go does not match ji"));
        if (k.go2 < 0 || k.go2 > 2) return fail("go2", QStringLiteral("go2 is out of range"));
        if ((k.go2 == 0) != k.c24->isChecked())
            return fail("go2", QStringLiteral("go2 is 0 exactly when 24時せい is checked"));
        if (k.go2 != 0 && k.go2 != halfOfDay(k.now.hour))
            return fail("go2", QStringLiteral("the read-out's mark does not match its hour"));

        // Live clock.
        if (k.cmove->isChecked() != (k.move == 1))
            return fail("live clock", QStringLiteral("じどう is checked exactly while move is 1"));
        if (static_cast<bool>(k.byo) != (k.move == 1))
            return fail("live clock",
                        QStringLiteral("the second hand exists exactly while move is 1"));
        if (k.move) {
            if (timersAvailable_ &&
                (k.tid != 1 || !k.timers().isRunning(1) || k.timers().interval(1) != 1000))
                return fail("live clock", QStringLiteral("the live clock runs without timer 1"));
            if (k.tfix != 1 || k.bfix != 0)
                return fail("live clock", QStringLiteral("the live clock has tfix 1 and bfix 0"));
            if (k.mfix && !k.rendo)
                return fail("live clock",
                            QStringLiteral("the digits are locked outside linked mode"));
            // "←今→" reads the clock into tnow too, so only the last tick's second is known to
            // the hand: it stands on a whole second.
            const double second = k.byo->rad / 0.10471975512;
            if (second < -1e-9 || second > 59 + 1e-9 ||
                std::abs(second - std::round(second)) > 1e-9)
                return fail("live clock", QStringLiteral("the second hand is not on a second"));
        }
        if (k.test && k.move) return fail("test and live clock", QStringLiteral("both run"));
        if ((k.rendo == 1) != k.crendo->isChecked())
            return fail("linked mode",
                        QStringLiteral("れんどう is checked exactly while rendo is 1"));
        // Linked mode switched on with no test and no live clock keeps both times together for
        // as long as neither comes.
        if (!k.rendo || k.test || k.move)
            linkedTogether_ = false;
        else if (!wasLinked_)
            linkedTogether_ = true;
        wasLinked_ = k.rendo == 1;
        if (linkedTogether_ && (k.ji != k.now.hour || k.fun != k.now.minute))
            return fail("linked mode", QStringLiteral("the linked times have come apart"));

        // Timers.
        const int running = k.timers().runningCount();
        if (running > 1) return fail("timers", QStringLiteral("two timers run"));
        if ((k.tid == 0) != (running == 0) || (k.tid != 0 && !k.timers().isRunning(k.tid)))
            return fail("timers", QStringLiteral("tid does not name the running timer"));
        if (!timersAvailable_ && k.tid != 0)
            return fail("timers", QStringLiteral("a timer without timers"));

        if (!settingsValid(k.tb))
            return fail("settings", QStringLiteral("the settings record is not valid"));

        // Locks.
        if (!k.test && !k.move && (k.tfix || k.mfix || k.bfix))
            return fail("locks", QStringLiteral("a lock is set with no test and no live clock"));

        // Test.
        static const QString captions[] = {QStringLiteral("ﾃｽﾄ"), QStringLiteral("答え"),
                                           QStringLiteral("つぎ")};
        const QString& caption = captions[k.test == 0 ? 0 : k.answer == 0 ? 1 : 2];
        if (k.bques->text() != caption)
            return fail("test button", QStringLiteral("the test button reads \"%1\", not \"%2\"")
                                           .arg(k.bques->text(), caption));
        if (k.test) {
            if (k.qno < 0 || k.qno > 9) return fail("test", QStringLiteral("qno is out of range"));
            const int type = k.toi[k.qno].type;
            if (type < 0 || type > 5) return fail("test", QStringLiteral("a question of no type"));
            const bool hands = type == 0 || type == 3, digits = type == 1 || type == 4;
            if (k.tfix != hands || k.mfix != digits || k.bfix != (hands || digits))
                return fail("locks", QStringLiteral("the locks do not fit the question's type"));
            // The locked side keeps showing the question's given time.
            const KurunWindow::Mondai& q = k.toi[k.qno];
            if (hands && (k.ji != q.qh || k.fun != q.qm))
                return fail("given time", QStringLiteral("the hands left the given %1:%2")
                                              .arg(q.qh)
                                              .arg(q.qm, 2, 10, QChar('0')));
            if (digits && (k.now.hour != q.qh || k.now.minute != q.qm))
                return fail("given time", QStringLiteral("the digits left the given %1:%2")
                                              .arg(q.qh)
                                              .arg(q.qm, 2, 10, QChar('0')));
            // The settings cannot change during a test: its questions are of enabled types.
            for (const KurunWindow::Mondai& m : k.toi)
                if (m.type < 0 || m.type > 5 || k.tb.qtype[m.type] != 1)
                    return fail("test",
                                QStringLiteral("a question of type %1, not enabled").arg(m.type));
            static const int limits[] = {0, 20, 40, 80, 120, 240};
            if (std::find(std::begin(limits), std::end(limits), k.qmax) == std::end(limits))
                return fail("test", QStringLiteral("qmax is no time limit"));
            if (k.answer == 0) {
                if (timersAvailable_ &&
                    (k.tid != 2 || !k.timers().isRunning(2) || k.timers().interval(2) != 250))
                    return fail("test timer", QStringLiteral("a waiting question without timer 2"));
                if (k.ques[k.qno] != 0)
                    return fail("test", QStringLiteral("the waiting question has a mark"));
                if (k.qmax > 0 && (k.qtime < 0 || k.qtime >= k.qmax))
                    return fail("test", QStringLiteral("a waiting question past its time limit"));
            } else {
                if (k.tid != 0)
                    return fail("test timer",
                                QStringLiteral("a timer runs while the answer shows"));
                if (k.ques[k.qno] != 1 && k.ques[k.qno] != 2)
                    return fail("test", QStringLiteral("the judged question has no mark"));
                if (k.qon != 1) return fail("test", QStringLiteral("qon is not 1 once judged"));
            }
            for (int8_t m : k.ques)
                if (m < 0 || m > 2) return fail("test", QStringLiteral("a mark out of range"));
        }

        // The left button.
        if (k.bdown && !held_)
            return fail("bdown", QStringLiteral("bdown is 1 with no left button down"));
        // Without a drag: the arrow, or the pointing hand over a time in words that can speak.
        const Qt::CursorShape shape = k.client()->cursor().shape();
        const bool speakable = !k.test && k.yomi && k.services().speech->available();
        if (!k.bdown && shape != Qt::ArrowCursor &&
            !(shape == Qt::PointingHandCursor && speakable))
            return fail("cursor", QStringLiteral("the hand cursor stays after the drag"));

        // Scroll bars.
        for (ActionScrollBar* b : {k.sji, k.sfun})
            if (b->isSliderDown() || b->sliderPosition() != b->value())
                return fail("bars", QStringLiteral("a thumb is held after the event"));
        if (k.sji->value() != 24 - k.now.hour || k.sfun->value() != 60 - k.now.minute)
            return fail("bars", QStringLiteral("the thumbs are not at 24 - hour and 60 - minute"));

        // Hands and surfaces.
        if (k.cho->rad != minuteAngle(k.fun) || k.tan->rad != hourAngle(k.ji, k.fun))
            return fail("hands", QStringLiteral("the hands do not point at ji:fun"));
        if (Hdc::liveCount() != 0)
            return fail("surfaces", QStringLiteral("a drawing surface is left open"));
        if (hari::liveCount() != (k.byo ? 3 : 2))
            return fail("hands", QStringLiteral("%1 hand objects alive").arg(hari::liveCount()));

        if (withCanvas) {
            const QImage& canvas = k.canvas().image();
            if (canvas.size() != k.client()->size().expandedTo(ClientArea::kMinimum))
                return fail("canvas", QStringLiteral("the canvas is not the client area's size"));
            if (!scratch_ || scratch_->size() != canvas.size())
                scratch_ = std::make_unique<Canvas>(canvas.size());
            w_->freshPaintInto(*scratch_);
            const QImage& fresh = scratch_->image();
            int count = 0;
            QRect where;
            if (!samePicture(canvas, fresh, &count, &where))
                return fail("canvas",
                            QStringLiteral("%1 pixels differ from a whole repaint, within "
                                           "x %2-%3, y %4-%5")
                                .arg(count)
                                .arg(where.left())
                                .arg(where.right())
                                .arg(where.top())
                                .arg(where.bottom()));
        }
        return std::nullopt;
    }

    bool logging_;
    Outcome* outcome_ = nullptr;
    std::unique_ptr<World> w_;
    bool timersAvailable_ = true;
    bool held_ = false; // the left button is down on the client area
    bool wasLinked_ = false, linkedTogether_ = false;
    int quarter_ = 0;
    int depth_ = 0;
    int settingsRuns_ = 0, endRuns_ = 0;
    Stream* stream_ = nullptr;
    QStringList* log_ = nullptr;
    std::optional<Failure> inner_;
    TimerMessageFilter filter_;
    std::unique_ptr<Canvas> scratch_; // for the whole repaints the canvas is compared with
    Stats stats_;
};

// ---------------------------------------------------------------------------------------------
// Shrinking a failing run

struct Shrunk {
    Sequence seq;
    int replays = 0;
};

Shrunk shrink(const Sequence& failing, const Runner::Outcome& first, double seconds) {
    QElapsedTimer clock;
    clock.start();
    const QString id = first.failure.id;
    Shrunk out;
    // Events after the failure do not matter, nor those before the last fresh window.
    out.seq = failing;
    out.seq.events.resize(first.failedAt);
    const auto cutAtFreshWindow = [](Sequence& s, const std::vector<int>& fresh) {
        int last = -1;
        for (int i : fresh)
            if (i < static_cast<int>(s.events.size()) - 1) last = std::max(last, i);
        if (last < 0) return;
        Stream next(s.events[last].bits ^ 0x5EEDF00Dull);
        s.start = WorldStart::draw(next);
        s.events.erase(s.events.begin(), s.events.begin() + last + 1);
    };
    cutAtFreshWindow(out.seq, first.freshWindows);

    // Still failing the same check: returns the events run up to the failure, else -1.
    const auto fails = [&](Sequence& s) {
        ++out.replays;
        Runner r(false);
        const Runner::Outcome o = r.run(s);
        if (o.failedAt < 0 || o.failure.id != id) return false;
        s.events.resize(std::max(0, o.failedAt));
        cutAtFreshWindow(s, o.freshWindows);
        return true;
    };
    size_t chunk = std::max<size_t>(1, out.seq.events.size() / 2);
    for (;;) {
        bool removed = false;
        for (size_t i = 0; i < out.seq.events.size() && clock.elapsed() < seconds * 1000;) {
            Sequence candidate = out.seq;
            const auto from = candidate.events.begin() + static_cast<long>(i);
            candidate.events.erase(
                from, from + static_cast<long>(std::min(chunk, candidate.events.size() - i)));
            if (fails(candidate)) {
                out.seq = candidate;
                removed = true;
            } else {
                i += chunk;
            }
        }
        if (clock.elapsed() >= seconds * 1000) break;
        if (chunk == 1 && !removed) break;
        if (chunk > 1) chunk /= 2;
    }
    // Shorter bursts of timer messages read better.
    for (Event& e : out.seq.events) {
        if (clock.elapsed() >= seconds * 1000) break;
        if (e.kind != Kind::Burst) continue;
        for (int n : {1, 2, 4, e.a / 2}) {
            if (n >= e.a || n < 1) continue;
            Sequence candidate = out.seq;
            candidate.events[&e - out.seq.events.data()].a = n;
            if (fails(candidate)) {
                out.seq = candidate;
                break;
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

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

int eventsPerSeed() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KURUN_RANDOM_EVENTS", &ok);
    return ok && n > 0 ? n : kDefaultEvents;
}

QString report(int seed, const Runner::Outcome& first, const Shrunk& shrunk,
               const Runner::Outcome& last) {
    QString s = QStringLiteral("seed %1: check \"%2\" failed after event %3\n")
                    .arg(seed)
                    .arg(first.failure.id)
                    .arg(first.failedAt);
    s += QStringLiteral("  %1\n").arg(first.failure.detail);
    s += QStringLiteral("shortest run found (%1 events, %2 replays), from %3:\n")
             .arg(shrunk.seq.events.size())
             .arg(shrunk.replays)
             .arg(shrunk.seq.start.text());
    for (size_t i = 0; i < shrunk.seq.events.size(); ++i) {
        s += QStringLiteral("  %1. %2\n").arg(i + 1).arg(describe(shrunk.seq.events[i]));
        if (i < last.logs.size())
            for (const QString& line : last.logs[i])
                s += QStringLiteral("       %1\n").arg(line);
    }
    if (last.failedAt >= 0)
        s += QStringLiteral("it fails \"%1\" after event %2:\n  %3\n")
                 .arg(last.failure.id)
                 .arg(last.failedAt)
                 .arg(last.failure.detail);
    return s;
}

} // namespace

// The offscreen platform says this on every window shown; it would drown the report.
QtMessageHandler previousHandler = nullptr;
void quieterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, text);
}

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
        Stream startStream(static_cast<uint64_t>(seed) ^ 0xC10C4ull);
        const Sequence seq{WorldStart::draw(startStream),
                           generate(static_cast<uint64_t>(seed), eventsPerSeed())};
        const Runner::Outcome first = Runner(false).run(seq);
        QString summary;
        for (const auto& [what, n] : first.stats)
            summary += QStringLiteral("%1 %2, ").arg(what).arg(n);
        qInfo().noquote() << QStringLiteral("seed %1:").arg(seed) << summary;
        if (first.failedAt < 0) return;
        const double budget = qEnvironmentVariableIntValue("KURUN_RANDOM_SHRINK") > 0
                                  ? qEnvironmentVariableIntValue("KURUN_RANDOM_SHRINK")
                                  : 120;
        const Shrunk shrunk = shrink(seq, first, budget);
        const Runner::Outcome last = Runner(true).run(shrunk.seq);
        qInfo().noquote() << report(seed, first, shrunk, last);
        QFAIL(qPrintable(QStringLiteral("seed %1: %2 (the shortest run is printed above)")
                             .arg(seed)
                             .arg(first.failure.id)));
    }
};

QTEST_MAIN(TestRandomEvents)
#include "test_random_events.moc"
