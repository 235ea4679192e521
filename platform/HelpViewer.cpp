#include "platform/HelpViewer.h"

HelpViewerService::~HelpViewerService() = default;

void HelpViewerService::help(QWidget*, const QString&, int, uint32_t) {
    // The viewer window is added with the help pages.
}
