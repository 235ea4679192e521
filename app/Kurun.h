// The application object of ポポラン.
#pragma once
#include "idioms/Application.h"
#include "platform/Services.h"

class KurunWindow;

class Kurun : public Application {
public:
    Kurun(const QString& szName, int16_t nCmdShow, Services services = {});
    void InitMainWindow() override;

protected:
    void translateAccelerator(int command) override;

private:
    Services services_;
};

// The entry: builds the application object with the show state for a maximized window, runs
// it and returns its status. `services` are the computer's own unless a test hands in others.
int16_t WinMain(Services services = {});
