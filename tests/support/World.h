// Test fixture: a main window on a fixed, steppable time of day, with scripted answers.
#pragma once
#include "app/KurunWindow.h"
#include "idioms/Message.h"
#include "platform/Services.h"
#include "idioms/TemplateDialog.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class FakeClock : public Clock {
public:
    dostime_t t{};
    int64_t calendar = 1700000000;
    void set(int h, int m, int s = 0) {
        t.hour = static_cast<uint8_t>(h);
        t.minute = static_cast<uint8_t>(m);
        t.second = static_cast<uint8_t>(s);
        t.hsecond = 0;
    }
    // Steps the time of day by `seconds` (negative goes back), wrapping at midnight.
    void advance(int seconds);
    dostime_t timeOfDay() override { return t; }
    int64_t calendarSeconds() override { return calendar; }
};

struct BoxCall {
    QString text;
    QString caption;
    unsigned flags;
};

class ScriptedBoxes : public MessageBoxes {
public:
    std::vector<BoxCall> calls;
    std::deque<int> answers; // taken in turn; when empty, IDOK (or IDYES for Yes/No boxes)
    std::function<void(const BoxCall&)> onShow; // runs while the box would be open
    int show(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;
};

class ScriptedDialogs : public DialogRunner {
public:
    // Each script gets the open dialog and ends it (press(IDOK), press(IDCANCEL), ...).
    // A script that does not end the dialog cancels it; with no script left, IDCANCEL.
    std::deque<std::function<void(TemplateDialog&)>> scripts;
    // Used when no script is queued; without one, the dialog is cancelled.
    std::function<void(TemplateDialog&)> fallback;
    QStringList opened; // template names, in order
    int run(TemplateDialog& dialog) override;
};

class FakePictures : public PictureLoader {
public:
    QStringList missing;
    QStringList loaded;
    std::optional<QImage> picture(const QString& name) override;
    std::optional<QCursor> cursor(const QString& name) override;
};

class CountingSound : public Sound {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Speech that a test can watch: what was said, and whether a voice is there once asked for.
class RecordingSpeech : public Speech {
public:
    bool voice = true;
    int prepared = 0;
    QStringList said;
    void prepare() override { ++prepared; }
    bool available() const override { return voice && prepared > 0; }
    void say(const QString& text) override { said << text; }
};

// What the page around the program would hear: the texts announced and the test's state.
class RecordingAnnouncer : public Announcer {
public:
    QStringList said;
    QList<bool> running; // each change of whether a test runs
    // The latest only: a soak of a day of tests must not grow with what was said.
    void announce(const QString& text) override {
        said << text;
        if (said.size() > 500) said.removeFirst();
    }
    void setTestRunning(bool on) override {
        if (running.isEmpty() || running.last() != on) running << on;
    }
};

// The program's own choices, kept in memory only.
class MemoryPreferences : public Preferences {
public:
    bool reading = true;
    int writes = 0;
    bool record = false;
    bool readQuestions = false;
    bool shapes = false;
    QString classes;
    bool readingShown() const override { return reading; }
    void setReadingShown(bool on) override {
        reading = on;
        ++writes;
    }
    bool questionsRead() const override { return readQuestions; }
    void setQuestionsRead(bool on) override { readQuestions = on; }
    bool marksShaped() const override { return shapes; }
    void setMarksShaped(bool on) override { shapes = on; }
    bool recordKept() const override { return record; }
    void setRecordKept(bool on) override { record = on; }
    QString classList() const override { return classes; }
    void setClassList(const QString& names) override { classes = names; }
};

// Answers the name picker as a test says (なまえなし when told nothing).
class ScriptedNames : public NamePicker {
public:
    struct Answer {
        QString name;
        bool back = false; // the child goes back without a name
    };
    std::deque<Answer> answers;
    QList<QStringList> asked;
    std::optional<QString> pick(QWidget*, const QStringList& names, double) override {
        asked << names;
        if (answers.empty()) return QString();
        const Answer a = answers.front();
        answers.pop_front();
        if (a.back) return std::nullopt;
        return a.name;
    }
};

struct HelpCall {
    QString file;
    int command;
    uint32_t data;
};

class RecordingHelp : public HelpService {
public:
    std::vector<HelpCall> calls;
    void help(QWidget*, const QString& file, int command, uint32_t data) override {
        calls.push_back({file, command, data});
    }
};

// One world per test: services, a private settings folder and the window.
struct World {
    explicit World(int h = 10, int m = 8, int s = 0, std::function<void(World&)> before = {});
    ~World();

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<Random> random = std::make_shared<Random>();
    std::shared_ptr<ScriptedBoxes> boxes = std::make_shared<ScriptedBoxes>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<FakePictures> pictures = std::make_shared<FakePictures>();
    std::shared_ptr<CountingSound> sound = std::make_shared<CountingSound>();
    std::shared_ptr<RecordingHelp> help = std::make_shared<RecordingHelp>();
    std::shared_ptr<RecordingSpeech> speech = std::make_shared<RecordingSpeech>();
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::shared_ptr<ScriptedNames> names = std::make_shared<ScriptedNames>();
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    QTemporaryDir dir;
    bool timersAvailable = true;
    // The layout's scale; none follows the window, as the program does.
    std::optional<double> scale = 1.0;
    std::unique_ptr<KurunWindow> win;

    Services services();
    // Shows the window at its layout size and waits until it is exposed.
    void show();
    // What the views show now: the window's picture without its controls, at the layout's
    // device size (see KurunWindow::picture).
    QImage canvas();
    // What a whole repaint from the present state draws: the views paint from the state alone,
    // so this is the same picture.
    QImage freshPaint();
    // What the screen shows of the views after the pending repaints, where no control covers
    // them (the controls' places are taken from freshPaint()); a null image while the window
    // is not exposed.
    QImage screen();
    // Runs one timer message as the platform would deliver it.
    void tick();
    QString settingsPath() const;
    // Stands for /etc/kurun: missing unless a test makes it.
    QString classSettingsDir() const;
};

// Pixels that differ between two images of one size (-1 if the sizes differ).
int differingPixels(const QImage& a, const QImage& b, QRect* bounds = nullptr);
// Pixels of `img` inside `r` that have colour `c`.
int countColour(const QImage& img, const QRect& r, QRgb c);
// Writes `img` into the build folder's renders/ as NAME.png; returns the path.
QString saveRender(const QImage& img, const QString& name);
