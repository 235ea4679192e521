/*
 * Reads the command line by exact string matches into a CommandLine, and supplies the help and
 * version texts and the application's names. Parsing and both texts use neither an application
 * object nor shared state, so they can run before QApplication exists. The names are set through
 * Qt's static application properties.
 */
#include "app/startup.h"

#include <QGuiApplication>

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine c;
    for (const QString& a : arguments) {
        // The first help or version option wins: for --version --help the action is Version, and
        // nothing after it is read.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            c.action = CommandLine::Action::Help;
            break;
        }
        if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            c.action = CommandLine::Action::Version;
            break;
        }
        if (a == QLatin1String("--original-size")) c.originalSize = true;
    }
    return c;
}

QString helpText() {
    return QStringLiteral(
        "Usage: kurun [OPTION]...\n"
        "ポポラン: learn to read an analog clock.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "  --original-size\n"
        "                 show the window's picture at its original size (645 x 390)\n"
        "                 instead of as large as the window allows\n"
        "\n"
        "The options of Qt programs (-platform, -style, ...) are also accepted.\n"
        "The teacher's settings are kept in NOBARIK.SET and NOBARIK2.SET in the current folder;\n"
        "without them, the class's are read from /etc/kurun. See kurun(1).\n");
}

QString versionText() {
    // KURUN_VERSION must be a string literal, as it is joined to its neighbours at compile time.
    return QStringLiteral("kurun " KURUN_VERSION "\n");
}

void nameApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("kurun"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ポポラン"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KURUN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.popolan.kurun"));
}
