// The application object: opens the main window and runs the loop.
#pragma once
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

struct Accelerator {
    QKeySequence key;
    int command;
};

// Accelerator tables of the program's resources, by name; empty when there is none.
std::vector<Accelerator> loadAccelerators(const QString& name);
// Translates the table's keys for `window` into commands handed to `deliver`.
void installAccelerators(QWidget* window, const std::vector<Accelerator>& table,
                         const std::function<void(int)>& deliver);

class Application {
public:
    Application(const QString& name, int16_t nCmdShow);
    virtual ~Application();

    virtual void InitMainWindow() = 0;
    // Creates and shows the main window, runs the loop until it is gone; returns Status.
    int16_t Run();

    QString Name;
    int16_t nCmdShow;
    QPointer<QWidget> MainWindow;
    std::vector<Accelerator> HAccTable;
    int16_t Status = 0;

protected:
    // Delivers an accelerator's command to the main window.
    virtual void translateAccelerator(int command) = 0;
};
