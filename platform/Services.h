// What the program asks of the computer and the user, behind interfaces that tests replace.
#pragma once
#include "core/Random.h"
#include "core/dostime.h"

#include <QCursor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TemplateDialog;

// The time of day and the calendar time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual dostime_t timeOfDay() = 0;
    virtual int64_t calendarSeconds() = 0;
};

class SystemClock : public Clock {
public:
    dostime_t timeOfDay() override;
    int64_t calendarSeconds() override;
};

// Message boxes: returns IDOK, IDYES or IDNO.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(QWidget* owner, const QString& text, const QString& caption,
                     unsigned flags) = 0;
    // Shows the box and hands its answer to `then` (which may be empty). Here `then` gets the
    // answer of `show` before this returns, the box's own loop having run meanwhile; where
    // there are no nested loops (the browser) the box is opened window-modally and `then` is
    // called when it is answered.
    virtual void ask(QWidget* owner, const QString& text, const QString& caption, unsigned flags,
                     std::function<void(int)> then);
};

class QtMessageBoxes : public MessageBoxes {
public:
    int show(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;
    void ask(QWidget* owner, const QString& text, const QString& caption, unsigned flags,
             std::function<void(int)> then) override;
};

// Runs a dialog modally and returns its end code (IDOK, IDCANCEL).
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int run(TemplateDialog& dialog) = 0;
    // Runs the dialog (filled from its buffer) and hands its end code to `then` (which may be
    // empty), the dialog deleted first. As `ask` of the message boxes: here through `run`
    // before this returns, in the browser window-modally and when the dialog ends.
    virtual void open(std::unique_ptr<TemplateDialog> dialog, std::function<void(int)> then);
};

class QtDialogRunner : public DialogRunner {
public:
    int run(TemplateDialog& dialog) override;
    void open(std::unique_ptr<TemplateDialog> dialog, std::function<void(int)> then) override;
};

// Pictures and cursors of the program's resources, by name. A missing one gives nothing.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual std::optional<QImage> picture(const QString& name);
    // The picture drawn at `resolution` times its size, for screens of more pixels; nothing
    // when there is none at that resolution.
    virtual std::optional<QImage> pictureAt(const QString& name, int resolution);
    // The picture `name` (`atOne` at its own size) for the device pixels that layout rectangle
    // `r` covers at `deviceScale` (see deviceRect). Above scale 1 the face is drawn from its
    // vectors at that scale, with the numerals' own pictures on it (BANFUN, the face with the
    // hint of the minute numerals, with those drawn too); the others (and the faces below
    // scale 1) are the smallest finer set at or above the scale, reduced (pictureForDevice).
    virtual QImage devicePicture(const QString& name, const QImage& atOne, const QRect& r,
                                 double deviceScale);
    virtual std::optional<QCursor> cursor(const QString& name);
};

// The help viewer.
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void help(QWidget* owner, const QString& file, int command, uint32_t data) = 0;
};

// The standard beep.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep();
};

// Speaking a text aloud in a Japanese voice. The base speaks nothing and has no voice.
class Speech {
public:
    virtual ~Speech() = default;
    // Connects to the voice; until then none is available. Called when speaking may be wanted,
    // so that a window that never speaks starts no speech service.
    virtual void prepare() {}
    // Whether a Japanese voice is there to speak; it may come some time after `prepare`.
    virtual bool available() const { return false; }
    // Whether the voice is still being looked for; what is said meanwhile is spoken if one comes.
    virtual bool pending() const { return false; }
    // Returns at once; a new text cuts off one still being spoken.
    virtual void say(const QString& text);
};

// The speech of the platform, where the program was built with it.
std::shared_ptr<Speech> makeSystemSpeech();

// The program's own choices kept between runs (apart from the teacher's settings file).
class Preferences {
public:
    // `file` empty: kurun.conf in the account's configuration folder (~/.config/kurun).
    // `iniFile`: the file in Qt's INI format on every platform (where the native store is not
    // a file: the registry on Windows, the browser's own storage).
    explicit Preferences(QString file = {}, bool iniFile = false);
    virtual ~Preferences() = default;
    // Whether the question panel shows the time in words when no test runs.
    virtual bool readingShown() const;
    virtual void setReadingShown(bool on);
    // Whether the program's own speech reads each question and its verdict during a test
    // (off unless the teacher turns it on).
    virtual bool questionsRead() const;
    virtual void setQuestionsRead(bool on);
    // Whether the progress marks show a shape as well as their colour and the faint right-answer
    // hands are drawn stronger, for a class looking from afar (off unless the teacher turns it
    // on, so that every picture stays as it was).
    virtual bool marksShaped() const;
    virtual void setMarksShaped(bool on);
    // Whether the teacher's record is kept (off unless the teacher turns it on), and the class
    // list as the teacher typed it.
    virtual bool recordKept() const;
    virtual void setRecordKept(bool on);
    virtual QString classList() const;
    virtual void setClassList(const QString& names);

private:
    int format_; // a QSettings::Format
    QString file_;
};

// What the page around the program hears of it. In the browser: a live region that a screen
// reader reads out, and whether a test runs (the page holds back anything that would end it,
// such as an update's reload). Elsewhere nothing: the desktop has its own accessibility.
class Announcer {
public:
    virtual ~Announcer() = default;
    // A text said once, as it appears (a question, a verdict, a box's message).
    virtual void announce(const QString&) {}
    virtual void setTestRunning(bool) {}
};

// Asks who is answering: one of `names`, "" for なまえなし, or nothing when the child goes back.
class NamePicker {
public:
    virtual ~NamePicker() = default;
    virtual std::optional<QString> pick(QWidget* owner, const QStringList& names, double scale) = 0;
};

// Everything the main window uses of the outside world. Unset members get the real ones.
struct Services {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;
    std::shared_ptr<MessageBoxes> boxes;
    std::shared_ptr<DialogRunner> dialogs;
    std::shared_ptr<PictureLoader> pictures;
    std::shared_ptr<HelpService> help;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<Speech> speech;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<Announcer> announcer;
    // Unset: the program's own picker of large buttons (where the record is built).
    std::shared_ptr<NamePicker> namePicker;
    // Folder of the settings file; empty means the current directory.
    QString settingsDir;
    // Folder of the class's settings file, read (never written) when the own folder has no
    // settings file; empty means there is none.
    QString classSettingsDir = QStringLiteral("/etc/kurun");
    // The account whose record file is written; empty means the login name.
    QString account;
    // When false, starting a window timer fails (returns 0), as a platform short of timers does.
    bool timersAvailable = true;
    // The layout's scale, with the layout in the window's top-left corner; none: the largest
    // scale that fits the window, in its middle.
    std::optional<double> fixedScale;

    void fillDefaults();
};
