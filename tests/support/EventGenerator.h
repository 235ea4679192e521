// The random event test's events, and how a seed draws them: which kinds come, with what
// weights in each phase (in a test, at free play, while the left button is held), with what
// points, keys and times. The runner (EventRunner.h) plays them on a real window.
//
// A new kind of event: a value at the end of Kind, a row at the end of the generator's table
// of kinds (EventGenerator.cpp: its weights, how it draws its values, how it reads), and a case
// in the runner's apply() (EventRunner.cpp). A seed keeps its events only while the weights of
// every phase stay as they are: a new kind with weight 0 in a phase leaves that phase's draws
// alone.
#pragma once
#include "app/KurunWindow.h"

#include <QString>
#include <QStyle>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace randomevents {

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

// An index below n, each with the weight weightOf(i) gives it.
template <typename WeightOf> int pickWeighted(Stream& r, int n, WeightOf weightOf) {
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += weightOf(i);
    int x = r.below(total);
    for (int i = 0; i < n; ++i) {
        if (x < weightOf(i)) return i;
        x -= weightOf(i);
    }
    return n - 1;
}
template <size_t N> int pickWeighted(Stream& r, const int (&weights)[N]) {
    return pickWeighted(r, static_cast<int>(N), [&](int i) { return weights[i]; });
}

enum class Kind : uint8_t {
    LeftPress,   // a, b: client point, where a control may be; c: 1 for a double click
    LeftMove,    // a, b: client point, anywhere (the mouse is captured)
    LeftRelease, // a, b: client point; c: 1 when the window never sees it (a move follows)
    RightClick,  // a, b: client point
    Click,       // a: index into kClickables; b: 1 for a double click
    BarPart,     // a: bar, b: index into kBarParts
    BarDrag,     // a: bar, b: end y, c: y passed on the way (INT_MIN: none), d: x offset
    BarWheel,    // a: bar, b: angle delta
    BarKey,      // a: bar, b: index into kBarKeys
    BarHeldKey,  // a: bar, b: index into kBarKeys, c: auto-repeat presses
    Key,         // a: index into kKeys, to whatever has the focus
    Tick,        // a: TickMode, b: seconds
    Burst,       // a: timer messages, each a normal step
    ClockChange, // a: TickMode (JumpOn, JumpBack, Midnight), b: seconds; no message
    Answer,      // a: how (right, minute off, half day off, hour off), b: press "答え" after,
                 // c: minutes or hours off
    Menu,        // a: command (1001, 999, 996, 997)
    F1,
    Cover,       // a: 0 every view painted whole again, 1 minimized and restored
    Resize,      // a, b: window size
    Quit,        // a: "終り", "終了(&X)", the close box, Space on "終り"
    TouchTap,    // a, b: client point where no control is
    TouchDrag,   // a, b: where the finger goes down (no control there); c, d: where it lifts
    TouchHold,   // a, b: where the finger is held still until the hold is taken, then lifted
    HoldRunsOut, // the left press held still on the client area lasts until it counts as a hold
    FaceKey,     // a: index into kFaceKeys, to the face; b: auto-repeat presses
    Wheel,       // a, b: client point; c: angle delta
};

struct Event {
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;
    uint32_t bits = 0; // the event's own randomness: answers to its boxes and dialogs
};

// How a timer message finds the computer's clock (Tick), or how the clock is changed.
enum TickMode { Normal, Late, JumpOn, JumpBack, Midnight };

// The controls a click may hit, with their weights in a test and at free play (where the
// test button is seldom pressed and "やめ" often). "終り" is left to the quit events.
struct Clickable {
    const char* name;
    QAbstractButton* (*control)(KurunWindow&);
    int inTest, atPlay;
};
inline const Clickable kClickables[] = {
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

struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int weight = 1; // how often the key comes among its table's keys
};
// Keys on a scroll bar that has the focus, all equally often.
inline const NamedKey kBarKeys[] = {
    {"Up", Qt::Key_Up, {}},          {"Down", Qt::Key_Down, {}},
    {"Page Up", Qt::Key_PageUp, {}}, {"Page Down", Qt::Key_PageDown, {}},
    {"Home", Qt::Key_Home, {}},      {"End", Qt::Key_End, {}},
};
// Keys to whatever has the focus: Tab, Shift+Tab and Space come most often.
inline const NamedKey kKeys[] = {
    {"Tab", Qt::Key_Tab, {}, 8},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 5},
    {"Space", Qt::Key_Space, {}, 10},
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

// Keys on the face when it has the focus.
inline const NamedKey kFaceKeys[] = {
    {"Right", Qt::Key_Right, {}},    {"Left", Qt::Key_Left, {}},
    {"Page Up", Qt::Key_PageUp, {}}, {"Page Down", Qt::Key_PageDown, {}},
    {"Up", Qt::Key_Up, {}},          {"Down", Qt::Key_Down, {}},
    {"Space", Qt::Key_Space, {}},
};

inline const char* const kBarNames[] = {"hour bar", "minute bar"};
struct BarPartName {
    const char* name;
    QStyle::SubControl part;
};
inline const BarPartName kBarParts[] = {
    {"up arrow", QStyle::SC_ScrollBarSubLine},
    {"down arrow", QStyle::SC_ScrollBarAddLine},
    {"page area above the thumb", QStyle::SC_ScrollBarSubPage},
    {"page area below the thumb", QStyle::SC_ScrollBarAddPage},
    {"thumb (clicked)", QStyle::SC_ScrollBarSlider},
};

// How a window starts: the time of day, whether timers can be had, a settings file.
struct WorldStart {
    int second = 10 * 3600 + 8 * 60;
    bool timers = true;
    std::optional<KurunWindow::TrunsferBuffer> settings;

    static WorldStart draw(Stream& r);
    QString text() const;
};

struct Sequence {
    WorldStart start;
    std::vector<Event> events;
};

// The first window and `count` events of one seed.
Sequence generate(uint64_t seed, int count);
// The window that starts after `quit` closed the last one.
WorldStart startAfter(const Event& quit);
// One line for the report: what the event does.
QString describe(const Event& e);

} // namespace randomevents
