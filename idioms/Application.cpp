#include "idioms/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QWidget>

std::vector<Accelerator> loadAccelerators(const QString& name) {
    // The program has one table: F1 alone gives the help contents, F2 speaks the time in words.
    if (name == QLatin1String("ACCTABLE"))
        return {{QKeySequence(Qt::Key_F1), 996}, {QKeySequence(Qt::Key_F2), 1003}};
    return {};
}

void installAccelerators(QWidget* window, const std::vector<Accelerator>& table,
                         const std::function<void(int)>& deliver) {
    // Window-wide: the key works whichever of the window's controls has the focus.
    for (const Accelerator& a : table) {
        auto* sc = new QShortcut(a.key, window, nullptr, nullptr, Qt::WindowShortcut);
        const int command = a.command;
        QObject::connect(sc, &QShortcut::activated, window,
                         [deliver, command] { deliver(command); });
    }
}

Application::Application(const QString& name, int16_t show) : Name(name), nCmdShow(show) {}

Application::~Application() = default;

int16_t Application::Run() {
    InitMainWindow();
    if (!MainWindow) {
        Status = -1;
        QMessageBox::critical(nullptr, Name, QStringLiteral("Window creation failed."));
        return Status;
    }
    MainWindow->setAttribute(Qt::WA_DeleteOnClose);
    installAccelerators(MainWindow, HAccTable,
                        [this](int command) { translateAccelerator(command); });
    // The loop ends with the main window, even while other windows (the help) are open; exit
    // rather than quit, which would first try to close those windows and give up if one
    // refused.
    const QMetaObject::Connection quitWithWindow =
        QObject::connect(MainWindow, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    if (nCmdShow == 3)
        MainWindow->showMaximized();
    else
        MainWindow->show();
    const int code = QApplication::exec();
    QObject::disconnect(quitWithWindow);
    Status = static_cast<int16_t>(code);
    // The window is gone before Run returns, also when the loop was ended some other way or
    // its deferred deletion had not come round yet.
    delete MainWindow.data();
    return Status;
}
