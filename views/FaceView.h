// The clock face: the dial (with the minute numerals when the course asks for that hint), the
// hands' plate (framed when the right answer lies on the other half of the day; none when the
// course hides the plates), the faint right-answer hands, the hour and minute hands and, while
// the live clock runs, the second hand inverted over the finished face.
#pragma once
#include "views/LayoutView.h"

// The hands' pens and lengths, the faint ones thinner and paler so that the child's own answer
// always lies on top and stays the clearer.
struct HandLook {
    int length;
    int width;
    QRgb colour;
};
inline constexpr HandLook kMinuteHand{160, 4, qRgb(0, 0, 255)};
inline constexpr HandLook kHourHand{120, 8, qRgb(255, 0, 0)};
inline constexpr HandLook kSecondHand{160, 2, qRgb(0, 0, 0)};
inline constexpr HandLook kFaintMinuteHand{160, 2, qRgb(150, 150, 255)};
inline constexpr HandLook kFaintHourHand{120, 4, qRgb(255, 170, 170)};
// The same, stronger: still lighter and thinner than the child's hands, which stay on top.
inline constexpr HandLook kStrongFaintMinuteHand{160, 3, qRgb(80, 80, 255)};
inline constexpr HandLook kStrongFaintHourHand{120, 6, qRgb(255, 90, 90)};

class FaceView : public LayoutView {
    Q_OBJECT
public:
    FaceView(const State& state, PictureSet& pictures, ClientArea* area);
    // Asks for what differs between the state and what was last asked for to be painted.
    void follow();
    // The teacher's choice: the faint right-answer hands darker and wider, to be seen from the
    // back of a class.
    void setFaintStrong(bool on);

protected:
    void paintContent(Hdc& hdc, const QRect& dirty) override;

private:
    // What the face shows, as far as a repaint must know it.
    struct Shown {
        int minute = -1, hour = -1; // the hands' time (hour 0-23)
        int second = -1;            // the second hand's second, -1 without it
        int faintHour = -1, faintMinute = 0;
        int plate = -1; // -1 also while the plates are hidden
        bool framed = false;
        bool minuteNumerals = false; // the face picture with the minute numerals
        bool operator==(const Shown&) const = default;
    };
    Shown fromState() const;
    // The plate is drawn (not hidden by the course).
    bool plateShown() const;
    const HandLook& faintHour() const;
    const HandLook& faintMinute() const;
    Shown shown_;
    bool faintStrong_ = false;
};

// The second hand's angle at second `s`.
double secondAngle(int s);
// The layout pixels a hand at angle `rad` can cover.
QRect handBox(const HandLook& hand, double rad);
