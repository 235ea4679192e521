// The help viewer: a window of our own showing the help pages of the program's resources.
#pragma once
#include "platform/Services.h"

#include <QPointer>
#include <QWidget>

// Filled in with the help pages.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr) : QWidget(parent) {}
};

class HelpViewerService : public HelpService {
public:
    ~HelpViewerService() override;
    void help(QWidget* owner, const QString& file, int command, uint32_t data) override;
    HelpViewer* viewer() const { return viewer_; }

private:
    QPointer<HelpViewer> viewer_;
};
