// Remakes the program's pictures, cursor and icons: makepictures [RES_FOLDER]
#include "tools/picturemaker.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Fonts are read from their files; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString dir = args.size() > 1 ? args[1] : QStringLiteral(KURUN_SOURCE_DIR "/res");
    QString error;
    if (!pictures::writeAll(dir, &error)) {
        std::fprintf(stderr, "makepictures: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("pictures written to %s\n", qPrintable(dir));
    return 0;
}
