// The Linux desktop: the system's fonts, the current folder, Qt's settings store; a plain word
// where Qt would abort for want of a display, and nothing kept where there is no home.
#include "platform/Platform.h"
#include "platform/Services.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>

namespace {

// The choices of this run only.
class RunPreferences : public Preferences {
public:
    bool readingShown() const override { return reading_; }
    void setReadingShown(bool on) override { reading_ = on; }
    bool questionsRead() const override { return questionsRead_; }
    void setQuestionsRead(bool on) override { questionsRead_ = on; }
    bool marksShaped() const override { return marksShaped_; }
    void setMarksShaped(bool on) override { marksShaped_ = on; }
    bool recordKept() const override { return record_; }
    void setRecordKept(bool on) override { record_ = on; }
    QString classList() const override { return classList_; }
    void setClassList(const QString& names) override { classList_ = names; }

private:
    bool reading_ = true;
    bool questionsRead_ = false;
    bool marksShaped_ = false;
    bool record_ = false;
    QString classList_;
};

bool platformNamed(int argc, char** argv, QByteArray* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) {
            *name = argv[i + 1];
            return true;
        }
    *name = qgetenv("QT_QPA_PLATFORM");
    return !name->isEmpty();
}

} // namespace

bool prepareStart(int argc, char** argv) {
    // With no locale at all the C locale would give older window managers a title of question
    // marks (WM_NAME); the program's texts are UTF-8.
    if (qEnvironmentVariableIsEmpty("LC_ALL") && qEnvironmentVariableIsEmpty("LC_CTYPE") &&
        qEnvironmentVariableIsEmpty("LANG"))
        qputenv("LC_CTYPE", "C.UTF-8");
    // Qt aborts (exit 134, "Reinstalling the application may fix this problem") when it finds
    // no display for its default platforms.
    QByteArray platform;
    const bool named = platformNamed(argc, argv, &platform);
    const bool needsDisplay =
        !named || platform.startsWith("xcb") || platform.startsWith("wayland");
    if (needsDisplay && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(
            "kurun: 画面（ディスプレイ）が見つかりません。デスクトップの中で始めてください。\n"
            "kurun: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
            "it from a desktop.\n",
            stderr);
        return false;
    }
    return true;
}

void preparePlatform(Services& services) {
    // Without a home Qt's store would be /.config/kurun/kurun.conf, for root too: nothing is
    // kept, and that is said once.
    if (!services.preferences && !qgetenv("HOME").startsWith('/')) {
        std::fputs("kurun: HOME が決まっていないので、選んだことは 保存しません。\n"
                   "kurun: HOME is not set: the choices made are kept for this run only.\n",
                   stderr);
        services.preferences = std::make_shared<RunPreferences>();
    }
}

bool nestedLoopsAvailable() {
    return true;
}

int wheelNotch() {
    return 120;
}
