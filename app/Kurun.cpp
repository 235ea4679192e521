/*
 * WinMain runs the application object, which hands its main window the services and accelerator
 * commands.
 */
#include "app/Kurun.h"

#include "app/KurunWindow.h"

Kurun::Kurun(const QString& szName, int16_t nCmdShow, Services services)
    : Application(szName, nCmdShow), services_(std::move(services)) {
    HAccTable = loadAccelerators(QStringLiteral("ACCTABLE"));
}

void Kurun::InitMainWindow() {
    MainWindow = new KurunWindow(QStringLiteral("ポポラン"), services_);
}

// With no KurunWindow the cast gives null and the command is dropped.
void Kurun::translateAccelerator(int command) {
    if (auto* w = qobject_cast<KurunWindow*>(MainWindow.data())) w->performCommand(command);
}

int16_t WinMain(Services services) {
    // Outlives the block, whose end destroys the application before the return.
    int16_t status;
    {
        Kurun hcKurun(QStringLiteral("Kurun"), 3, std::move(services));
        hcKurun.Run();
        status = hcKurun.Status;
    }
    return status;
}
