// The teacher's settings dialog "SETDLG": question types, time limit, unit, save as defaults;
// in a column of its own, the choices of the second settings file (core/course.h).
#pragma once
#include "idioms/TemplateDialog.h"

class KurunWindow;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct CourseSettings;

class SetDLG : public TemplateDialog {
    Q_OBJECT
public:
    // Edits Parent's settings record `tb` in place: the controls are bound in the record's
    // word order, so the transfer moves its 17 words one to one.
    // The new column edits Parent's course copy (courseForDialog), apart from the transfer.
    SetDLG(KurunWindow* Parent, const QString& szName);
    void transferIn() override;
    void transferOut() override;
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

    // The course's column: レベル (ちょうど, はん, 単位時間のとおり), the half of the day, はん,
    // the grade-1 words, the step up and its run, the two hints, 「きいて あわせる」 and why it
    // cannot be chosen.
    QGroupBox* GRP3 = nullptr;
    QRadioButton* level[3] = {};
    QCheckBox* anyHalf = nullptr;
    QCheckBox* hidePlates = nullptr;
    QCheckBox* han = nullptr;
    QCheckBox* grade1 = nullptr;
    QCheckBox* stepUp = nullptr;
    QSpinBox* stepUpRun = nullptr;
    QCheckBox* minuteNumerals = nullptr;
    QCheckBox* nearestNumeral = nullptr;
    QCheckBox* byEar = nullptr;
    QLabel* byEarReason = nullptr;

private:
    void followChoices();
    CourseSettings* course_ = nullptr;
};
