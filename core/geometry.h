// The layout's rectangles and points, in layout pixels. Drawing, hit tests and tests all take
// them from here. Rectangles exclude their right and bottom edges, as the drawing surface does.
#pragma once
#include <cstdint>

struct Rect16 {
    int16_t left, top, right, bottom;
    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr int width() const { return right - left; }
};

struct Point16 {
    int16_t x, y;
};

namespace layout {

// The face: dial centre, the disc a press sets the hands on, the numerals' circle.
constexpr int kDialX = 190;
constexpr int kDialY = 190;
constexpr double kDialRadius = 180.0;
constexpr double kNumeralRadius = 150.0;

// Frames round the face and the read-out, and the panel behind the controls and questions.
constexpr Rect16 kFaceFrame{5, 5, 376, 376};
constexpr Rect16 kReadoutFrame{391, 5, 635, 75};
constexpr Rect16 kPanel{390, 79, 640, 380};

// Pictures: the face, the two captions over the transfer switches.
constexpr Point16 kFacePicture{10, 10};
constexpr Point16 kHandsCaption{400, 105};
constexpr Point16 kDigitsCaption{570, 105};

// Plates of the half of the day: where they are drawn and where a press turns them.
constexpr Point16 kHandsPlate{10, 10};
constexpr Point16 kReadoutPlate{400, 25};
constexpr Rect16 kHandsPlateHit{10, 10, 64, 40};
constexpr Rect16 kReadoutPlateHit{400, 30, 454, 60};

// The read-out: boxes of the hour and the minute, the centres of their digits, the units.
constexpr Rect16 kHourBox{470, 20, 510, 60};
constexpr Rect16 kMinuteBox{555, 20, 595, 60};
constexpr Point16 kHourDigits{490, 40};
constexpr Point16 kMinuteDigits{575, 40};
constexpr Point16 kHourUnit{527, 40};
constexpr Point16 kMinuteUnit{612, 40};

// The question panel: the progress marks, the time bar, the question's and answer's text.
constexpr Rect16 markRect(int i) {
    return {static_cast<int16_t>(445 + 19 * i), 200, static_cast<int16_t>(461 + 19 * i), 216};
}
constexpr Rect16 kTimeBar{445, 220, 635, 225};
constexpr Rect16 kQuestionArea{395, 230, 635, 340}; // wiped before the texts are drawn
constexpr Rect16 kQuestionText{400, 235, 630, 300};
constexpr Rect16 kAnswerText{400, 300, 630, 335};
// The name a child picked, right of 「だい N もん」 on the question's first line.
constexpr Rect16 kPickedName{510, 235, 630, 252};
// After a wrong answer that has a name: the result line and the mistake's two lines, smaller,
// in the answer's room down to the panel's frame.
constexpr Rect16 kResultAndMistake{400, 300, 630, 339};

// The time in words when no test runs: a block for the hands and one for the digits, each its
// label and, from kReadingColumn on, the hour over the minutes.
constexpr Rect16 kHandsReading{400, 238, 630, 284};
constexpr Rect16 kDigitsReading{400, 290, 630, 336};
constexpr int kReadingColumn = 452;

} // namespace layout
