// The digital read-out: the hour's box with its plate of the half of the day (none in the
// 24-hour display) and the minute's box, each number drawn with the digits' pictures.
#pragma once
#include "views/LayoutView.h"

class ReadoutView : public LayoutView {
    Q_OBJECT
public:
    ReadoutView(const State& state, PictureSet& pictures, ClientArea* area);
    void follow();

protected:
    void paintContent(Hdc& hdc, const QRect& dirty) override;

private:
    struct Shown {
        int hour = -1, minute = -1, plate = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

// The hour the read-out shows for `hour`, and its plate: 12-hour numbers under a plate of
// the half of the day, 24-hour numbers (Plate24) under none. With `anyHalfOfDay` noon and
// midnight show 12 on the twelve-hour read-out.
struct ReadoutHour {
    int number;
    int plate;
};
ReadoutHour readoutHour(int hour, int plate, bool anyHalfOfDay = false);
// Draws number 0-99 centred at (x, y) with the digits' pictures; the names of those that are
// missing are left out.
void drawNumber(Hdc& hdc, PictureSet& pictures, int num, int x, int y);
