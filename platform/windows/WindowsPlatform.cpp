// Windows, run from a folder that may be on a USB stick: the IPA fonts travel in its "fonts"
// folder, and the teacher's file and the program's choices are kept beside kurun.exe so that
// they go with the stick from one computer to the next.
#include "platform/Platform.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

void preparePlatform(Services& services) {
    const QDir dir(QCoreApplication::applicationDirPath());
    const QDir fonts(dir.filePath(QStringLiteral("fonts")));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    services.settingsDir = dir.absolutePath();
    services.classSettingsDir.clear();
    services.preferences =
        std::make_shared<Preferences>(dir.filePath(QStringLiteral("kurun.ini")), true);
}

bool nestedLoopsAvailable() { return true; }
