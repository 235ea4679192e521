// Tells what the Windows build does on this Windows, for scripts/test-windows.sh:
//   winprobe speech   the Japanese voices SAPI lists, whether one was taken and spoke, and how
//                     long letting go of it took
//   winprobe style    the style the program draws with, and how tall a check box's indicator is
//                     drawn at scale 3
//   winprobe folders  the teacher's folder and the class's defaults' folder, and whether a start
//                     would use a saved settings file
#include "core/settingsfile.h"
#include "platform/Platform.h"
#include "widgets/Scale.h"
#include "platform/Services.h"
#include "platform/windows/SapiVoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStyle>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int speech() {
    auto voice = std::make_unique<SapiVoice>();
    const bool opened = voice->open();
    std::printf("voices %d\n", int(voice->voices().size()));
    for (const QString& v : voice->voices())
        std::printf("voice %s\n", v.toUtf8().constData());
    std::printf("opened %d\n", opened ? 1 : 0);
    std::printf("spoke %d\n", voice->speak(QStringLiteral("ごぜん 3じ 13ぷん")) ? 1 : 0);
    QElapsedTimer t;
    t.start();
    voice.reset();
    std::printf("closed in %lld ms\n", static_cast<long long>(t.elapsed()));
    return 0;
}

// The rows in which the indicator's columns differ from the background.
int style(int argc, char** argv) {
    QApplication app(argc, argv);
    Services services;
    preparePlatform(services);
    constexpr double kScale = 3.0;
    ScaledStyle scaled(kScale, true);
    QCheckBox box(QStringLiteral("じどう"));
    box.setStyle(&scaled);
    box.setFont(scaledFont(kScale));
    box.adjustSize();
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    const int indicator = scaled.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box);
    const QRgb background = image.pixel(image.width() - 1, 0);
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(indicator, image.width()); ++x)
            if (image.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::printf("style %s\n", qPrintable(QApplication::style()->name()));
    std::printf("indicator %d drawn %d\n", indicator, bottom >= top ? bottom - top + 1 : 0);
    return 0;
}

int folders(int argc, char** argv) {
    QApplication app(argc, argv);
    Services services;
    preparePlatform(services);
    bool used = false;
    readStartupSettings(services.settingsDir, services.classSettingsDir, &used);
    std::printf("settings %s\n", qPrintable(QDir::toNativeSeparators(services.settingsDir)));
    std::printf("class %s\n", qPrintable(QDir::toNativeSeparators(services.classSettingsDir)));
    std::printf("used %d\n", used ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "speech") == 0) return speech();
    if (argc > 1 && std::strcmp(argv[1], "style") == 0) return style(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "folders") == 0) return folders(argc, argv);
    std::fputs("winprobe speech|style|folders\n", stderr);
    return 2;
}
