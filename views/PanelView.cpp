#include "views/PanelView.h"

#include "core/geometry.h"
#include "core/reading.h"
#include "core/state.h"
#include "idioms/Hdc.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
constexpr int kSmallText = 12; // pixels
// Inside the panel's frame: the frame itself is drawn with the frames.
const QRect kPanelArea(390, 79, 250, 301);

QRect boxOf(const Rect16& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The label, and beside it the hour over the minutes, so that no word is broken.
void block(Hdc& hdc, const Rect16& r, const QString& label, int hour, int minute, bool h24,
           const CourseSettings& c) {
    hdc.drawTextWrapped(r.left, r.top, layout::kReadingColumn, r.bottom, label);
    const ReadingStyle style = readingStyle(c, h24);
    hdc.drawTextWrapped(layout::kReadingColumn, r.top, r.right, r.bottom,
                        hourPartReading(hour, style) + QLatin1Char('\n') +
                            minuteReading(minute, style));
}

bool markLit(const TestRun& q, int i) {
    // The waiting question's mark keeps the blink phase the last tick gave it.
    return !q.answer && i == q.qno && q.qon && q.ques[i] == 0;
}

// The mark's shape in black over its colour: a ring for right, a cross for wrong. Drawn as
// lines and an ellipse, so that they stay sharp at any scale. At one device pixel per layout
// pixel a wide pen's pixels fall half a pixel up and left: one more there keeps them centred.
void paintShape(Hdc& hdc, const Rect16& m, int8_t mark) {
    const Selected<Pen> ink(hdc, Pen{QColor(0, 0, 0), 2});
    const int e = hdc.exact() ? 1 : 0;
    if (mark == 2) {
        const Selected<Brush> hollow(hdc, Brush{QColor(), true});
        hdc.ellipse(m.left + 4, m.top + 4, m.right - 4 + e, m.bottom - 4 + e);
    } else if (mark == 1) {
        hdc.moveTo(m.left + 4, m.top + 4);
        hdc.lineTo(m.right - 5 + e, m.bottom - 5 + e);
        hdc.moveTo(m.right - 5 + e, m.top + 4);
        hdc.lineTo(m.left + 4, m.bottom - 5 + e);
    }
}

void paintMarks(Hdc& hdc, const TestRun& q, const QRect& dirty, bool shaped) {
    const Brush red{QColor(255, 0, 0)};
    const Brush cyan{QColor(0, 255, 255)};
    const Brush black{QColor(0, 0, 0)};
    const Brush yellow{QColor(255, 255, 0)};
    for (int i = 0; i < 10; ++i) {
        if (!dirty.intersects(boxOf(layout::markRect(i)))) continue;
        const Brush& b = markLit(q, i)    ? yellow
                         : q.ques[i] == 1 ? red
                         : q.ques[i] == 2 ? cyan
                                          : black;
        {
            const Selected<Brush> fill(hdc, b);
            hdc.ellipse(layout::markRect(i));
        }
        if (shaped && !markLit(q, i)) paintShape(hdc, layout::markRect(i), q.ques[i]);
    }
}

void paintTimeBar(Hdc& hdc, const State& s) {
    using layout::kTimeBar;
    const int used = timeBarUsed(s);
    if (used < 0) {
        hdc.rectangle(kTimeBar);
        return;
    }
    {
        const Selected<Brush> green(hdc, Brush{QColor(0, 255, 0)});
        hdc.rectangle(kTimeBar);
    }
    if (used > 0) {
        const Selected<Brush> black(hdc, Brush{QColor(0, 0, 0)});
        hdc.rectangle(kTimeBar.right - used, kTimeBar.top, kTimeBar.right, kTimeBar.bottom);
    }
}
} // namespace

int timeBarUsed(const State& s) {
    const TestRun& q = s.quiz;
    if (!q.test || q.qmax <= 0) return -1;
    if (q.qtime <= 0) return 0;
    // Past the limit the bar stays whole black rather than running out of its place.
    return std::min(q.qtime * layout::kTimeBar.width() / q.qmax, layout::kTimeBar.width());
}

PanelView::PanelView(const State& state, const Phrases& phrases, PictureSet& pictures,
                     ClientArea* area)
    : LayoutView(kPanelArea, state, pictures, area), phrases_(phrases) {
    setObjectName(QStringLiteral("panelView"));
}

QString PanelView::textsOf() const {
    const State& s = state_;
    const TestRun& q = s.quiz;
    if (q.test) return q.qtxt + QChar(1) + q.atxt + QChar(1) + q.ktxt + QChar(1) + q.mtxt;
    if (!s.modes.yomi) return {};
    // The reading's style is part of what the words show.
    return QStringLiteral("%1:%2 %3:%4 %5 %6%7")
        .arg(s.hands.ji)
        .arg(s.hands.fun)
        .arg(s.readout.now.hour)
        .arg(s.readout.now.minute)
        .arg(s.readout.go2 == 0)
        .arg(s.course.anyHalfOfDay)
        .arg(readsHan(s.course));
}

PanelView::Shown PanelView::fromState() const {
    const TestRun& q = state_.quiz;
    const bool lit = q.test && q.qno >= 0 && q.qno < 10 && markLit(q, q.qno);
    return Shown{q.test,   q.answer, lit, q.qno, q.test ? q.ques : Marks{}, timeBarUsed(state_),
                 textsOf()};
}

void PanelView::follow() {
    const Shown now = fromState();
    if (now == shown_) return;
    const Shown was = std::exchange(shown_, now);
    if (was.testRuns != now.testRuns || was.judged != now.judged || was.texts != now.texts)
        updateLayout(boxOf(layout::kQuestionArea));
    for (int i = 0; i < 10; ++i) {
        const bool litWas = was.testRuns && i == was.present && was.lit;
        const bool litNow = now.testRuns && i == now.present && now.lit;
        if (was.testRuns != now.testRuns || was.marks[i] != now.marks[i] || litWas != litNow)
            updateLayout(boxOf(layout::markRect(i)));
    }
    if (was.bar != now.bar) updateLayout(boxOf(layout::kTimeBar));
}

void PanelView::setPickedName(const QString& name) {
    if (name == pickedName_) return;
    pickedName_ = name;
    if (state_.quiz.test) updateLayout(boxOf(layout::kQuestionArea));
}

void PanelView::setMarksShaped(bool on) {
    if (on == marksShaped_) return;
    marksShaped_ = on;
    if (!state_.quiz.test) return; // the marks stand empty
    for (int i = 0; i < 10; ++i)
        updateLayout(boxOf(layout::markRect(i)));
}

void PanelView::paintContent(Hdc& hdc, const QRect& dirty) {
    const State& s = state_;
    const TestRun& q = s.quiz;
    const QRect text = boxOf(layout::kQuestionArea);
    if (dirty.intersects(text)) {
        hdc.rectangle(layout::kQuestionArea); // the texts' white room
        if (!q.test && s.modes.yomi) {
            block(hdc, layout::kHandsReading, phrases_.kurun, s.hands.ji, s.hands.fun, false,
                  s.course);
            block(hdc, layout::kDigitsReading, phrases_.moji, s.readout.now.hour,
                  s.readout.now.minute, s.readout.go2 == 0, s.course);
        } else if (q.test) {
            // qno is a valid index whenever a question has been judged; anything else reads as
            // not correct rather than outside the marks.
            const bool correct = q.qno >= 0 && q.qno < 10 && q.ques[q.qno] == 2;
            const bool kotae = q.answer && !correct && !q.ktxt.isEmpty();
            // The right time goes on the line under the question, which its three lines leave
            // free.
            hdc.drawTextWrapped(layout::kQuestionText,
                                kotae ? q.qtxt + QLatin1Char('\n') + q.ktxt : q.qtxt);
            if (!pickedName_.isEmpty()) {
                // Who is answering, so that a child at a shared PC sees the test is theirs.
                const Rect16 room = layout::kPickedName;
                const QFontMetrics fm(hdc.font());
                const QString name = fm.elidedText(pickedName_, Qt::ElideRight, room.width());
                const int width = std::min<int>(room.width(), fm.horizontalAdvance(name) + 1);
                hdc.setTextColor(QColor(0, 0, 0));
                hdc.drawTextWrapped(room.right - width, room.top, room.right, room.bottom, name);
            }
            if (q.answer) {
                hdc.setTextColor(correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
                if (kotae && !q.mtxt.isEmpty()) {
                    // The result and the named mistake share the result's room in a smaller
                    // size: one line of result, two of mistake.
                    QFont small = hdc.font();
                    small.setPixelSize(kSmallText);
                    const Selected<QFont> font(hdc, small);
                    const Rect16 r = layout::kResultAndMistake;
                    const int line = QFontMetrics(small).lineSpacing();
                    hdc.drawTextWrapped(r.left, r.top, r.right, r.top + line, q.atxt);
                    hdc.setTextColor(QColor(0, 0, 0));
                    hdc.drawTextWrapped(r.left, r.top + line, r.right, r.bottom, q.mtxt);
                } else {
                    hdc.drawTextWrapped(layout::kAnswerText, q.atxt);
                }
                hdc.setTextColor(QColor(0, 0, 0));
            }
        }
    }
    if (q.test) {
        paintMarks(hdc, q, dirty, marksShaped_);
    } else {
        for (int i = 0; i < 10; ++i)
            if (dirty.intersects(boxOf(layout::markRect(i)))) hdc.ellipse(layout::markRect(i));
    }
    if (dirty.intersects(boxOf(layout::kTimeBar))) paintTimeBar(hdc, s);
}
