// Sizes of the main window's controls that depend on the font.
#pragma once
#include <QFont>

// The "24時せい" and "じどう" boxes are as wide as their captions in `font`, plus room for the
// check mark.
struct MeasuredWidths {
    int c24;
    int cmove;
};
MeasuredWidths measuredCheckBoxWidths(const QFont& font);
