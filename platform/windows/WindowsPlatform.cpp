// Windows. Installed (Program Files, by the MSI), each account keeps its choices and the
// teacher's file in %APPDATA%\kurun, unless a class folder is named: KURUN_HOME, else the
// ClassFolder that the installer wrote in the registry (its CLASSFOLDER property), else
// ClassFolder in %PROGRAMDATA%\kurun\kurun.ini. The class's defaults, read when that folder has
// no NOBARIK.SET, are %PROGRAMDATA%\kurun\NOBARIK.SET, as /etc/kurun on Linux.
// Run from a folder that holds PORTABLE.txt (the zip, a USB stick), everything stays beside
// kurun.exe, so that it goes with the stick from one computer to the next.
// The IPA fonts travel in the "fonts" folder beside kurun.exe either way.
#include "platform/Platform.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSettings>
#include <QStringDecoder>
#include <QStyleFactory>

namespace {

QString fromEnvironment(const char* name) {
    return QDir::fromNativeSeparators(qEnvironmentVariable(name)).trimmed();
}

// The machine's own folder of the program (%PROGRAMDATA%\kurun), or nothing.
QString machineFolder() {
    const QString data = fromEnvironment("PROGRAMDATA");
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("kurun"));
}

// ClassFolder=... of the machine's kurun.ini as IT wrote it, in UTF-8 or the system's code page:
// QSettings would take the backslashes of a Windows path for escapes ("C:\temp" a tab).
QString iniClassFolder(const QString& file) {
    // Only a plain file of sensible size, as every file the program reads.
    const QFileInfo info(file);
    QFile f(file);
    if (!info.isFile() || info.isSymLink() || info.size() > 16 * 1024 ||
        !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLocal8Bit(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.left(eq).trimmed().compare(QLatin1String("ClassFolder"), Qt::CaseInsensitive))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return {};
}

// A class folder named by the school, or nothing; a \\server\share path is taken as it is.
QString classFolder() {
    QString home = fromEnvironment("KURUN_HOME");
    if (home.isEmpty()) {
        const QSettings installed(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Popolan\\kurun"),
                                  QSettings::NativeFormat);
        home = QDir::fromNativeSeparators(installed.value("ClassFolder").toString()).trimmed();
    }
    const QString machine = machineFolder();
    if (home.isEmpty() && !machine.isEmpty())
        home = QDir::fromNativeSeparators(
            iniClassFolder(QDir(machine).filePath(QStringLiteral("kurun.ini"))));
    return home.isEmpty() ? QString() : QDir::cleanPath(home);
}

// The account's own folder, %APPDATA%\kurun, made when missing.
QString accountFolder() {
    QString appData = fromEnvironment("APPDATA");
    if (appData.isEmpty()) appData = QDir::home().filePath(QStringLiteral("AppData/Roaming"));
    const QString dir = QDir(appData).filePath(QStringLiteral("kurun"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

void preparePlatform(Services& services) {
    // The style the program draws with everywhere: its check boxes and radio buttons grow
    // with the window's scale, which the Windows style's theme parts do not.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QDir dir(QCoreApplication::applicationDirPath());
    const QDir fonts(dir.filePath(QStringLiteral("fonts")));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    services.classSettingsDir = machineFolder();
    if (QFileInfo(dir.filePath(QStringLiteral("PORTABLE.txt"))).isFile()) {
        services.settingsDir = dir.absolutePath();
        services.preferences =
            std::make_shared<Preferences>(dir.filePath(QStringLiteral("kurun.ini")), true);
        return;
    }
    const QString own = accountFolder();
    const QString home = classFolder();
    services.settingsDir = home.isEmpty() ? own : home;
    services.preferences =
        std::make_shared<Preferences>(QDir(own).filePath(QStringLiteral("kurun.ini")), true);
}

bool prepareStart(int, char**) { return true; }

bool nestedLoopsAvailable() { return true; }

int wheelNotch() { return 120; }
