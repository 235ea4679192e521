// Program entry.
#include "app/Kurun.h"
#include "app/startup.h"
#include "idioms/Hdc.h"
#include "platform/Platform.h"
#include "widgets/Scale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv) {
    // Before the application object, so that --help and --version need no display.
    QStringList arguments;
    // Converted by hand, since QCoreApplication::arguments() needs the application object;
    // argv[0], the program's name, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = parseCommandLine(arguments);
    if (options.action != CommandLine::Action::Run) {
        const QString text =
            options.action == CommandLine::Action::Help ? helpText() : versionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Gets the full argv, since QApplication then removes the options it recognises; on false the
    // program ends with status 1 before the application object is made.
    if (!prepareStart(argc, argv)) return 1;
    QApplication app(argc, argv);
    nameApplication();
    Services services;
    preparePlatform(services);
    QApplication::setFont(defaultFont());
    installFocusFrameStyle();
    // Qt's own texts (standard buttons, the file dialog) in Japanese.
    QTranslator qtJapanese;
    // installTranslator does not take ownership, so the translator is a local of main that lives
    // until WinMain returns. If the load fails, Qt's texts stay untranslated.
    if (qtJapanese.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    if (options.originalSize) services.fixedScale = 1.0;
    return WinMain(services);
}
