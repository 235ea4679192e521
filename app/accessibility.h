// The window's controls, face and read-out named for assistive technology.
#pragma once

class KurunWindow;

// Names every control by what it is for (the help's own words), and gives the face, the
// read-out and the two bars the time as the child sees it.
void describeForAssistiveTechnology(KurunWindow& k);
