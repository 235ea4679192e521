#include "app/options.h"

#include <QCommandLineParser>

namespace {
const QString kOriginalSize = QStringLiteral("original-size");
}

void addLayoutOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        kOriginalSize, QStringLiteral("まどの大きさに合わせず、もとの大きさ（645 × 390）で表示します。")));
}

void applyLayoutOptions(const QCommandLineParser& parser, Services& services) {
    // The layout at scale 1 in the top-left corner, as the old program showed it.
    if (parser.isSet(kOriginalSize)) services.fixedScale = 1.0;
}
