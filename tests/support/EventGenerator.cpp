/*
 * Turns a seed into a starting state and a list of random events, and puts both into words for a
 * report. generate() draws the start from one stream and the events from another. For each event
 * it weighs the rows of kKinds by the phase and the supposed state of the left button, and the
 * chosen row fills in the values. describe() goes back to the same row, so what a, b, c and d mean
 * for a kind is settled in one place. The same seed gives the same sequence only as long as the
 * order of the draws and the tables stay as they are.
 */
#include "tests/support/EventGenerator.h"

#include <QPoint>
#include <cmath>

namespace randomevents {
namespace {

// Integer division peels off the parts: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds,
// written 1:02:05. The hour is not padded.
QString hms(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

QString point(const Event& e) {
    return QStringLiteral("(%1, %2)").arg(e.a).arg(e.b);
}

// Points the mouse goes to: mostly the dial and its edge, the two plates, anywhere.
QPoint dialPoint(Stream& r) {
    // One time in 40 the exact centre, where the pointer has no direction and so gives no angle
    // for a hand.
    if (r.chance(40)) return {190, 190};
    // The angle is drawn in hundredths of a degree and turned into radians. Sine for x and minus
    // cosine for y make 0 point straight up and let the angle grow clockwise: 9000 with radius 100
    // gives (290, 190), at a quarter past.
    const double a = r.below(36000) / 36000.0 * 6.28318530718;
    // One draw in six falls in a narrow ring around the dial's edge, where a point just inside and
    // one just outside can be treated differently.
    const int radius = r.chance(6) ? r.between(176, 186) : r.between(0, 180);
    return {static_cast<int>(std::lround(190 + radius * std::sin(a))),
            static_cast<int>(std::lround(190 - radius * std::cos(a)))};
}
QPoint pressPoint(Stream& r) {
    // Of ten equal chances one goes to each plate, two to any point of a 700 by 460 area and the
    // other six to the dial.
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
        // A drag can leave the window, and these values also go beyond 32767, the most a signed
        // 16-bit coordinate can hold.
        return {r.between(-40000, 40000), r.between(-40000, 40000)}; // far outside the window
    case 1:
        return {r.between(-300, 1000), r.between(-300, 800)};
    default: {
        const double a = r.below(36000) / 36000.0 * 6.28318530718;
        // Reaches well past the dial's edge, so that a drag crosses it in both directions.
        const int radius = r.between(0, 260);
        return {static_cast<int>(std::lround(190 + radius * std::sin(a))),
                static_cast<int>(std::lround(190 - radius * std::cos(a)))};
    }
    }
}
void setPoint(Event& e, QPoint p) {
    e.a = p.x();
    e.b = p.y();
}

// What the generator knows while it draws: its own idea of the left button, and the phase.
struct Drawing {
    // Set by a press that is not a double click and cleared only by a LeftRelease. Other kinds,
    // Quit among them, leave it alone, so it may differ from what the window believes; the
    // dragging weights stay in force until a release is drawn.
    bool pressed = false;
    // The kind of phase being drawn, which only selects weights. It does not say whether the
    // window really has a test running.
    bool inTest = true;
};

struct TickModeSpec {
    const char* text; // %1: the seconds
    int weight;
};
// Indexed by the tick mode kept in e.a, so the rows have to stay in the order Normal, Late,
// JumpOn, JumpBack, Midnight.
const TickModeSpec kTickModes[] = {
    {"a normal step", 80},          {"late by %1 s", 8},         {"the clock put on %1 s", 3},
    {"the clock put back %1 s", 3}, {"%1 s before midnight", 4},
};
// Runs parallel to kAnswerTexts: the index picked here is stored in the event and chooses the
// text. The right answer comes up 6 times in 10.
const int kAnswerWeights[] = {6, 2, 1, 1};
const char* const kAnswerTexts[] = {"the right answer", "an answer %1 minutes off",
                                    "the answer on the wrong half of the day",
                                    "an answer %1 hours off"};
struct MenuCommand {
    int command;
    const char* text;
    int weight;
};
const MenuCommand kMenuCommands[] = {{1001, "問題設定(&S)", 12},
                                     {999, "バージョン情報(&A)...", 4},
                                     {996, "「ポポラン」の使い方(&C)", 3},
                                     {997, "ヘルプの使い方(&H)", 3}};
const char* const kQuitTexts[] = {"click \"終り\"", "menu \"終了(&X)\"", "the close box",
                                  "Space on \"終り\""};

// Every kind of event, in the order of Kind: its weights per thousand in a test, at free play
// and while the left button is held; how it draws its values; how the report reads it.
struct KindRow {
    Kind kind;
    // A weight of 0 keeps a kind out of that state: HoldRunsOut can be drawn only with the button
    // held, Click only without.
    int testing, playing, dragging;
    // Fills in the values from the stream. Adding, dropping or reordering a draw in one row shifts
    // everything drawn after it, and so changes the sequences that known seeds give.
    void (*draw)(Stream&, Event&, Drawing&);
    QString (*describe)(const Event&);
};
// The lambdas capture nothing, so they become plain function pointers and the table can be
// constexpr, which lets its order be tested at compile time.
constexpr KindRow kKinds[] = {
    {Kind::LeftPress, 60, 90, 5,
     [](Stream& r, Event& e, Drawing& g) {
         setPoint(e, pressPoint(r));
         e.c = r.chance(8) ? 1 : 0; // a double click
         // A double click ends with the button up again, so only the plain press starts a drag.
         g.pressed = e.c == 0;
     },
     [](const Event& e) {
         return (e.c ? QStringLiteral("double click at ")
                     : QStringLiteral("left button pressed at ")) +
                point(e);
     }},
    {Kind::LeftMove, 4, 4, 400, [](Stream& r, Event& e, Drawing&) { setPoint(e, movePoint(r)); },
     [](const Event& e) { return QStringLiteral("mouse moved to ") + point(e); }},
    {Kind::LeftRelease, 4, 4, 90,
     [](Stream& r, Event& e, Drawing& g) {
         setPoint(e, movePoint(r));
         // Cleared even when the window is not told of the release (c is 1): the button is up in
         // fact, and the window has to find that out from the move that follows.
         g.pressed = false;
         e.c = r.chance(10) ? 1 : 0;
     },
     [](const Event& e) {
         return e.c ? QStringLiteral("left button released where the window does not see it, "
                                     "then the mouse moves to ") +
                          point(e)
                    : QStringLiteral("left button released at ") + point(e);
     }},
    {Kind::RightClick, 30, 40, 20,
     [](Stream& r, Event& e, Drawing&) {
         setPoint(e, r.chance(4) ? QPoint(r.between(0, 699), r.between(0, 459)) : dialPoint(r));
     },
     [](const Event& e) { return QStringLiteral("right click at ") + point(e); }},
    {Kind::Click, 210, 220, 0,
     [](Stream& r, Event& e, Drawing& g) {
         // e.a is an index into kClickables and the weights depend on the phase, so that a test
         // phase can favour other buttons than free play.
         e.a = pickWeighted(r, static_cast<int>(std::size(kClickables)), [&](int i) {
             return g.inTest ? kClickables[i].inTest : kClickables[i].atPlay;
         });
         e.b = r.chance(12) ? 1 : 0; // a double click
     },
     [](const Event& e) {
         return QStringLiteral("%1 \"%2\"")
             .arg(e.b ? QStringLiteral("double click") : QStringLiteral("click"),
                  QString::fromUtf8(kClickables[e.a].name));
     }},
    {Kind::BarPart, 80, 90, 0,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(2);
         e.b = r.below(static_cast<int>(std::size(kBarParts)));
     },
     [](const Event& e) {
         return QStringLiteral("click the %1's %2").arg(kBarNames[e.a], kBarParts[e.b].name);
     }},
    {Kind::BarDrag, 30, 35, 0,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(2);
         // Three times in four within 0 to 59, otherwise beyond an end: half of those from -80 to
         // 0, the rest from 60 to 140.
         e.b = r.chance(4) ? (r.chance(2) ? -r.between(0, 80) : 60 + r.between(0, 80))
                           : r.between(0, 59);
         // INT_MIN marks a drag with no stop on the way. It cannot be mistaken for a real
         // position, since those lie between -20 and 80, and the description leaves that part out.
         e.c = r.chance(3) ? r.between(-20, 80) : INT_MIN;
         e.d = r.chance(4) ? r.between(-60, 60) : 0;
     },
     [](const Event& e) {
         return QStringLiteral("drag the %1's thumb to y %2%3, x offset %4")
             .arg(kBarNames[e.a])
             .arg(e.b)
             .arg(e.c == INT_MIN ? QString() : QStringLiteral(" by way of y %1").arg(e.c))
             .arg(e.d);
     }},
    {Kind::BarWheel, 8, 8, 0,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(2);
         // 120 is one notch of a wheel, so this is one notch or, one time in four, two, in either
         // direction.
         e.b = (r.chance(2) ? 1 : -1) * (r.chance(4) ? 240 : 120);
     },
     [](const Event& e) {
         return QStringLiteral("wheel %1 on the %2").arg(e.b).arg(kBarNames[e.a]);
     }},
    {Kind::BarKey, 50, 55, 0,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(2);
         e.b = r.below(static_cast<int>(std::size(kBarKeys)));
     },
     [](const Event& e) {
         return QStringLiteral("key %1 on the %2").arg(kBarKeys[e.b].name, kBarNames[e.a]);
     }},
    {Kind::BarHeldKey, 15, 15, 0,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(2);
         e.b = r.below(static_cast<int>(std::size(kBarKeys)));
         // 70 repeats are more than the 60 values of the minute bar, so a held key can run into
         // the bar's end and go on pressing there.
         e.c = r.between(1, 70);
     },
     [](const Event& e) {
         return QStringLiteral("key %1 held on the %2 (%3 repeats)")
             .arg(kBarKeys[e.b].name, kBarNames[e.a])
             .arg(e.c);
     }},
    {Kind::Key, 50, 50, 30,
     [](Stream& r, Event& e, Drawing&) {
         e.a = pickWeighted(r, static_cast<int>(std::size(kKeys)),
                            [](int i) { return kKeys[i].weight; });
     },
     [](const Event& e) {
         return QStringLiteral("key %1 to the focused control").arg(kKeys[e.a].name);
     }},
    {Kind::Tick, 150, 150, 100,
     [](Stream& r, Event& e, Drawing&) {
         e.a = pickWeighted(r, static_cast<int>(std::size(kTickModes)),
                            [](int i) { return kTickModes[i].weight; });
         // A jump forward is at least a minute, so the time shown has to change, and less than a
         // day. A jump back may be as small as one second. Late steps skip 2 to 9 seconds, and
         // Midnight stops up to 5 seconds short of it so that the date turns over soon.
         e.b = e.a == Late       ? r.between(2, 9)
               : e.a == JumpOn   ? r.between(60, 86399)
               : e.a == JumpBack ? r.between(1, 86399)
               : e.a == Midnight ? r.between(1, 5)
                                 : 0;
     },
     [](const Event& e) {
         QString how = QString::fromLatin1(kTickModes[e.a].text);
         // The text of a normal step has no place marker, and QString::arg() warns when it finds
         // none to replace.
         if (e.a != Normal) how = how.arg(e.b);
         return QStringLiteral("timer message, ") + how;
     }},
    {Kind::Burst, 45, 20, 20,
     [](Stream& r, Event& e, Drawing&) {
         // Mostly short runs. One in eight is long: 60 or more one-second steps carry the live
         // clock over a minute, and 260 exceeds 240, the largest time limit a question can have.
         e.a = r.chance(8) ? r.between(60, 260) : r.between(2, 45);
     },
     [](const Event& e) { return QStringLiteral("%1 timer messages, normal steps").arg(e.a); }},
    {Kind::ClockChange, 8, 12, 2,
     [](Stream& r, Event& e, Drawing&) {
         // Takes in JumpOn, JumpBack and Midnight, which have to stay next to each other in the
         // enumeration.
         e.a = r.between(JumpOn, Midnight);
         e.b = e.a == Midnight ? r.between(1, 90) : r.between(1, 86399);
     },
     [](const Event& e) {
         // Indexed by the tick mode. The two empty texts fill the places of Normal and Late, which
         // are not drawn for this kind.
         static const char* const modes[] = {"", "", "on %1 s", "back %1 s",
                                             "to %1 s before midnight"};
         return QStringLiteral("the computer's clock is put ") +
                QString::fromLatin1(modes[e.a]).arg(e.b);
     }},
    {Kind::Answer, 120, 10, 10,
     [](Stream& r, Event& e, Drawing&) {
         e.a = pickWeighted(r, kAnswerWeights);
         // One time in five the answer is set but not handed in, so the question goes on waiting
         // with it.
         e.b = r.chance(5) ? 0 : 1;
         // Neither range holds 0 or a whole turn of 60 minutes or 24 hours, so a shifted answer
         // cannot land on the right time again.
         e.c = e.a == 1 ? r.between(1, 59) : e.a == 3 ? r.between(1, 23) : 0;
     },
     [](const Event& e) {
         QString s = QStringLiteral("set %1 on the judged side(s)")
                         .arg(QString::fromLatin1(kAnswerTexts[e.a]).arg(e.c));
         if (e.b) s += QStringLiteral(", then click \"答え\"");
         return s;
     }},
    {Kind::Menu, 22, 15, 0,
     [](Stream& r, Event& e, Drawing&) {
         // The event keeps the command number, not the row, so the description has to search the
         // table for it.
         e.a = kMenuCommands[pickWeighted(r, static_cast<int>(std::size(kMenuCommands)), [](int i) {
                   return kMenuCommands[i].weight;
               })].command;
     },
     [](const Event& e) {
         for (const MenuCommand& m : kMenuCommands)
             if (m.command == e.a)
                 return QStringLiteral("menu \"%1\"").arg(QString::fromUtf8(m.text));
         return QStringLiteral("menu command %1").arg(e.a);
     }},
    {Kind::F1, 3, 3, 2, [](Stream&, Event&, Drawing&) {},
     [](const Event&) { return QStringLiteral("key F1"); }},
    {Kind::Cover, 18, 22, 6, [](Stream& r, Event& e, Drawing&) { e.a = r.chance(6) ? 1 : 0; },
     [](const Event& e) {
         return e.a == 0 ? QStringLiteral("the window is covered and uncovered (canvas made anew)")
                         : QStringLiteral("the window is minimized and restored");
     }},
    {Kind::Resize, 5, 5, 1,
     [](Stream& r, Event& e, Drawing&) {
         // The range spans sizes both smaller and larger than the 700 by 460 area from which
         // points are drawn.
         e.a = r.between(645, 1000);
         e.b = r.between(420, 800);
     },
     [](const Event& e) {
         return QStringLiteral("the window is resized to %1 x %2").arg(e.a).arg(e.b);
     }},
    {Kind::Quit, 2, 2, 1, [](Stream& r, Event& e, Drawing&) { e.a = r.below(4); },
     [](const Event& e) {
         return QStringLiteral("quit by ") + QString::fromUtf8(kQuitTexts[e.a]);
     }},
    {Kind::TouchTap, 20, 25, 0, [](Stream& r, Event& e, Drawing&) { setPoint(e, pressPoint(r)); },
     [](const Event& e) { return QStringLiteral("a finger taps ") + point(e); }},
    {Kind::TouchDrag, 15, 20, 0,
     [](Stream& r, Event& e, Drawing&) {
         setPoint(e, pressPoint(r));
         // The start is in a and b, the end in c and d. The end is drawn like a mouse move, so the
         // finger may slide far out of the window.
         const QPoint to = movePoint(r);
         e.c = to.x();
         e.d = to.y();
     },
     [](const Event& e) {
         return QStringLiteral("a finger goes down at %1 and slides to (%2, %3)")
             .arg(point(e))
             .arg(e.c)
             .arg(e.d);
     }},
    {Kind::TouchHold, 10, 12, 0, [](Stream& r, Event& e, Drawing&) { setPoint(e, pressPoint(r)); },
     [](const Event& e) { return QStringLiteral("a finger is held still at ") + point(e); }},
    {Kind::HoldRunsOut, 0, 0, 30, [](Stream&, Event&, Drawing&) {},
     [](const Event&) { return QStringLiteral("the left button stays still until it is a hold"); }},
    {Kind::FaceKey, 25, 25, 5,
     [](Stream& r, Event& e, Drawing&) {
         e.a = r.below(static_cast<int>(std::size(kFaceKeys)));
         // Three times in four a single press with no repeats.
         e.b = r.chance(4) ? r.between(1, 40) : 0;
     },
     [](const Event& e) {
         return QStringLiteral("key %1 on the face (%2 repeats)").arg(kFaceKeys[e.a].name).arg(e.b);
     }},
    {Kind::Wheel, 15, 15, 3,
     [](Stream& r, Event& e, Drawing&) {
         switch (r.below(4)) {
         case 0:
             setPoint(e, {r.between(465, 514), r.between(15, 64)}); // the hour box and its edges
             break;
         case 1:
             setPoint(e, {r.between(550, 599), r.between(15, 64)}); // the minute box
             break;
         case 2:
             setPoint(e, {r.between(0, 699), r.between(0, 459)});
             break;
         default:
             setPoint(e, dialPoint(r));
         }
         // 120 is a full notch. The smaller values are parts of one, as finely stepped wheels and
         // touchpads send them: two of 60 or eight of 15 make a notch. 360 is three notches at
         // once.
         static const int deltas[] = {120, -120, 60, -60, 240, -240, 360, -360, 15};
         e.c = deltas[r.below(static_cast<int>(std::size(deltas)))];
     },
     [](const Event& e) { return QStringLiteral("wheel %1 at %2").arg(e.c).arg(point(e)); }},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// rowOf() uses the kind as an index without searching, so row i has to hold the kind with value i.
// A new kind needs its row at the same place as in Kind.
constexpr bool kindsInOrder() {
    for (int i = 0; i < kKindCount; ++i)
        if (static_cast<int>(kKinds[i].kind) != i) return false;
    return true;
}

const KindRow& rowOf(Kind kind) {
    return kKinds[static_cast<int>(kind)];
}

} // namespace

WorldStart WorldStart::draw(Stream& r) {
    WorldStart s;
    // One start in six lies within two minutes of midnight, half of these before it (86280 to
    // 86399) and half after it (0 to 120), so that the change of day comes up often.
    s.second = r.chance(6) ? (r.chance(2) ? 86400 - r.between(1, 120) : r.between(0, 120))
                           : r.below(86400);
    s.timers = !r.chance(12);
    // Two starts in three have settings; in the others the optional stays empty.
    if (!r.chance(3)) {
        KurunWindow::TrunsferBuffer tb{};
        // The six lower bits are the six question types: 5 is binary 101 and enables types 0 and
        // 2. Starting at 1 leaves at least one type enabled.
        const int types = r.between(1, 63);
        for (int t = 0; t < 6; ++t)
            tb.qtype[t] = (types >> t) & 1;
        // Exactly one entry of sec and one of unit is set. Index 0 of sec is drawn one time in
        // four, the other five share the rest.
        tb.sec[r.chance(4) ? 0 : r.between(1, 5)] = 1;
        tb.unit[r.below(4)] = 1;
        s.settings = tb;
    }
    return s;
}

QString WorldStart::text() const {
    QString s = QStringLiteral("a fresh window at ") + hms(second);
    if (!timers) s += QStringLiteral(", no timers to be had");
    if (settings) {
        QString types;
        for (int t = 0; t < 6; ++t)
            if (settings->qtype[t]) types += QString::number(t);
        // Turns the flags back into the index that was drawn. If several were set, the last would
        // be shown.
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

// The generator keeps only its own idea of the left button, so drags come as press, moves and
// release with other events between them. Phases of 200 to 1,200 events are a test two times
// in three, free play otherwise.
Sequence generate(uint64_t seed, int count) {
    static_assert(kindsInOrder(), "the table of kinds follows the order of Kind");
    // The start has its own stream, made from the same seed. A change to the number of draws in
    // WorldStart::draw() thus leaves the events of a seed as they were.
    Stream startStream(seed ^ 0xC10C4ull);
    Sequence seq{WorldStart::draw(startStream), {}};
    Stream r(seed);
    seq.events.reserve(count);
    Drawing g;
    int phaseLeft = 0;
    for (int i = 0; i < count; ++i) {
        // phaseLeft starts at 0, so the first event draws its phase and the default of inTest is
        // not used.
        if (phaseLeft-- <= 0) {
            g.inTest = !r.chance(3);
            phaseLeft = r.between(200, 1200);
        }
        const int pick = pickWeighted(r, kKindCount, [&](int k) {
            const KindRow& row = kKinds[k];
            // A held button outranks the phase, so moves and releases dominate until the drag
            // ends.
            return g.pressed ? row.dragging : g.inTest ? row.testing : row.playing;
        });
        Event e;
        e.kind = kKinds[pick].kind;
        // Drawn for every event, whether its kind uses it or not, and before the row's own draws.
        e.bits = static_cast<uint32_t>(r.next());
        kKinds[pick].draw(r, e, g);
        seq.events.push_back(e);
    }
    return seq;
}

// The window that follows a quit depends only on the bits of that event. It therefore stays the
// same when other events are taken out of the sequence.
WorldStart startAfter(const Event& quit) {
    Stream next(quit.bits ^ 0x5EEDF00Dull);
    return WorldStart::draw(next);
}

QString describe(const Event& e) {
    return rowOf(e.kind).describe(e);
}

} // namespace randomevents
