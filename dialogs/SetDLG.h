// The teacher's settings dialog "SETDLG": question types, time limit, unit, save as defaults.
#pragma once
#include "idioms/TemplateDialog.h"

class KurunWindow;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class SetDLG : public TemplateDialog {
    Q_OBJECT
public:
    // Edits Parent's settings record `tb` in place: the controls are bound in the record's
    // word order, so the transfer moves its 17 words one to one.
    SetDLG(KurunWindow* Parent, const QString& szName);
    // A line under the controls for the teacher (the dialog grows to hold it).
    void showNotice(const QString& text);
    QLabel* notice = nullptr;

    QCheckBox* qtype[6] = {};
    QGroupBox* GRP = nullptr;
    QRadioButton* sec[6] = {};
    QGroupBox* GRP2 = nullptr;
    QRadioButton* unit[4] = {};
    QCheckBox* touroku = nullptr;
    QPushButton* CAB = nullptr;
    QPushButton* OKB = nullptr;
};
