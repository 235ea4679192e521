// The program's own command-line options (everything else is left to Qt) and the names by which
// the desktop knows the application.
#pragma once
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    // --original-size: the layout at scale 1 in the window's top-left corner, as the old
    // program showed it, instead of the largest scale that fits.
    bool originalSize = false;
};

// Reads the arguments after the program's name. Unknown ones are left for Qt, which takes
// its own (-platform, -style, ...) and ignores the rest, as the program always has.
CommandLine parseCommandLine(const QStringList& arguments);
// What --help and --version print (the manual page says the same).
QString helpText();
QString versionText();

// The application's names: the class of its windows ("kurun", the menu entry's StartupWMClass)
// and its desktop file name ("app.popolan.kurun", the Wayland app id).
void nameApplication();
