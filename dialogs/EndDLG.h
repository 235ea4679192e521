// The end-of-test dialog: retry the wrong questions, the same ones, new ones, or stop.
#pragma once
#include "idioms/TemplateDialog.h"

class KurunWindow;
class QPushButton;
class QRadioButton;

class EndDLG : public TemplateDialog {
    Q_OBJECT
public:
    // Transfers radio buttons 401-403 to and from Parent's eb.
    EndDLG(KurunWindow* Parent, const QString& szName);

    QRadioButton* RB[3] = {};
    QPushButton* YESB = nullptr; // 1 "やる"
    QPushButton* CANB = nullptr; // 2 "やめる"
};
