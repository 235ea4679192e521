// A main window set up for the quiz tests: chosen settings, a seeded generator, and scripted
// answers to the test's questions.
#pragma once
#include "core/rules.h"
#include "core/wording.h"
#include "tests/questions.h"
#include "tests/support/World.h"

#include <QAbstractButton>
#include <QTest>
#include <initializer_list>

// Plain stand-ins for pictures this tree may not hold, so that no failure box mixes with the
// boxes a test scripts. Real pictures are used whenever they exist.
class StandInPictures : public FakePictures {
public:
    std::optional<QImage> picture(const QString& name) override {
        if (auto p = FakePictures::picture(name)) return p;
        if (missing.contains(name)) return std::nullopt;
        QImage img(name == QLatin1String("BAN") ? QSize(361, 361) : QSize(14, 24),
                   QImage::Format_RGB32);
        img.fill(name == QLatin1String("BAN") ? Qt::white : Qt::lightGray);
        return img;
    }
};

struct QuizWorld : World {
    // `types` enabled; `sec` and `unit` are the indices of the time limit and the unit.
    explicit QuizWorld(std::initializer_list<int> types = {0, 1, 2, 3, 4, 5}, int sec = 0,
                       int unit = 2, uint32_t seed = 1234, std::function<void(World&)> before = {})
        : World(10, 8, 0, [before](World& w) {
              w.pictures = std::make_shared<StandInPictures>();
              if (before) before(w);
          }) {
        KurunWindow::TrunsferBuffer& tb = win->stateForTests().tb;
        tb = {};
        for (int t : types)
            tb.qtype[t] = 1;
        tb.sec[sec] = 1;
        tb.unit[unit] = 1;
        random->randomize(seed);
    }

    KurunWindow::Mondai& current() {
        return win->stateForTests().quiz.toi[win->stateForTests().quiz.qno];
    }

    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void pressTest() { click(win->bques); }
    void pressStop() { click(win->bans); }

    // Sets the sides that are judged, by hand, to the current question's target, or one minute
    // off it.
    void setAnswer(bool right) {
        const KurunWindow::Mondai& q = current();
        ClockTime t = targetTime(q);
        if (!right) t = ClockTime{t.hour, (t.minute + 1) % 60};
        if (handsJudged(kindOf(q))) setHands(t.hour, t.minute);
        if (digitsJudged(kindOf(q))) setDigits(t.hour, t.minute);
    }
    void setHands(int h, int m) {
        win->stateForTests().hands.ji = static_cast<int16_t>(h);
        win->stateForTests().hands.fun = static_cast<int16_t>(m);
        win->stateForTests().hands.go = h < 12 ? Morning : Afternoon;
    }
    void setDigits(int h, int m) {
        win->stateForTests().readout.now.hour = static_cast<uint8_t>(h);
        win->stateForTests().readout.now.minute = static_cast<uint8_t>(m);
    }
    // Answers the current question (right or wrong) and presses "答え".
    void answerWith(bool right) {
        setAnswer(right);
        pressTest();
    }
};

// Dialog scripts for the end of a test.
inline std::function<void(TemplateDialog&)> choose(int radio) {
    return [radio](TemplateDialog& d) {
        d.button(radio)->click();
        d.press(IDOK);
    };
}
inline std::function<void(TemplateDialog&)> stopTests() {
    return [](TemplateDialog& d) { d.press(IDCANCEL); };
}
