// The question panel: the ten progress marks, the time bar and the question with its verdict,
// the right time and the named mistake; with no test, the time of the hands and of the digits in
// words.
#pragma once
#include "core/phrases.h"
#include "views/LayoutView.h"

#include <QString>
#include <array>

class PanelView : public LayoutView {
    Q_OBJECT
public:
    PanelView(const State& state, const Phrases& phrases, PictureSet& pictures, ClientArea* area);
    void follow();
    // The name a child picked for this test, drawn right of 「だい N もん」 while a test runs;
    // empty for none (なまえなし, or no class list), which leaves the picture as it is.
    void setPickedName(const QString& name);
    // The teacher's choice: a ◯ on each right mark and a × on each wrong one, over their
    // colours, for a child who cannot tell red from cyan and for the back of a class.
    void setMarksShaped(bool on);

protected:
    void paintContent(Hdc& hdc, const QRect& dirty) override;

private:
    struct Shown {
        // What the panel last drew: its own copy, compared with the state's at each follow().
        bool testRuns = false, judged = false, lit = false;
        int present = -1; // the present question's number
        std::array<int8_t, 10> marks{};
        int bar = -1; // the time bar's used width, -1 without a limit
        QString texts;
        bool operator==(const Shown&) const = default;
    };
    Shown fromState() const;
    QString textsOf() const;

    const Phrases& phrases_;
    Shown shown_;
    QString pickedName_;
    bool marksShaped_ = false;
};

// The time bar's width used up: -1 when the bar shows no limit.
int timeBarUsed(const State& s);
