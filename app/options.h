// The program's command-line options that choose how the window shows its layout.
#pragma once
#include "platform/Services.h"

class QCommandLineParser;

// Adds --original-size to `parser`.
void addLayoutOptions(QCommandLineParser& parser);
// What the options given ask of the main window.
void applyLayoutOptions(const QCommandLineParser& parser, Services& services);
