// Program entry.
#include "app/Kurun.h"
#include "platform/Hdc.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurun"));
    QApplication::setApplicationDisplayName(QStringLiteral("ポポラン"));
    QApplication::setApplicationVersion(QStringLiteral(KURUN_VERSION));
    QApplication::setFont(defaultFont());
    // Qt's own texts (standard buttons, the file dialog) in Japanese.
    QTranslator qtJapanese;
    if (qtJapanese.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    return WinMain(1);
}
