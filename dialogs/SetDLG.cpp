#include "dialogs/SetDLG.h"

#include "app/KurunWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstddef>
#include <type_traits>

using TB = KurunWindow::TrunsferBuffer;
// The transfer walks the record as one run of 16-bit words.
static_assert(std::is_standard_layout_v<TB> && sizeof(TB) == 17 * sizeof(uint16_t));
static_assert(offsetof(TB, sec) == 6 * 2 && offsetof(TB, unit) == 12 * 2 &&
              offsetof(TB, touroku) == 16 * 2);

SetDLG::SetDLG(KurunWindow* Parent, const QString& szName) : TemplateDialog(Parent, szName) {
    auto bind = [this]<typename W>(W*& field, int id) {
        field = qobject_cast<W*>(control(id));
        bindTransfer(id);
    };
    for (int i = 0; i < 6; ++i)
        bind(qtype[i], 201 + i);
    GRP = qobject_cast<QGroupBox*>(control(300));
    for (int i = 0; i < 6; ++i)
        bind(sec[i], 301 + i);
    GRP2 = qobject_cast<QGroupBox*>(control(400));
    for (int i = 0; i < 4; ++i)
        bind(unit[i], 401 + i);
    bind(touroku, 500);
    CAB = qobject_cast<QPushButton*>(control(IDCANCEL));
    OKB = qobject_cast<QPushButton*>(control(IDOK));
    GRP3 = qobject_cast<QGroupBox*>(control(600));
    for (int i = 0; i < 3; ++i)
        level[i] = qobject_cast<QRadioButton*>(control(601 + i));
    anyHalf = qobject_cast<QCheckBox*>(control(610));
    hidePlates = qobject_cast<QCheckBox*>(control(611));
    han = qobject_cast<QCheckBox*>(control(612));
    grade1 = qobject_cast<QCheckBox*>(control(613));
    stepUp = qobject_cast<QCheckBox*>(control(614));
    stepUpRun = qobject_cast<QSpinBox*>(control(615));
    minuteNumerals = qobject_cast<QCheckBox*>(control(616));
    nearestNumeral = qobject_cast<QCheckBox*>(control(617));
    byEar = qobject_cast<QCheckBox*>(control(618));
    byEarReason = qobject_cast<QLabel*>(control(619));
    if (stepUpRun) {
        stepUpRun->setRange(1, 50);
        stepUpRun->setValue(10);
        stepUpRun->setSuffix(QStringLiteral(" もん れんぞく"));
    }
    if (anyHalf) connect(anyHalf, &QCheckBox::toggled, this, [this] { followChoices(); });
    if (stepUp) connect(stepUp, &QCheckBox::toggled, this, [this] { followChoices(); });
    if (byEar && Parent) {
        // The kind needs a voice: asking for one here lets it come while the teacher chooses.
        Speech& speech = *Parent->services().speech;
        speech.prepare();
        if (!speech.available()) {
            byEar->setEnabled(false);
            if (byEarReason) byEarReason->setText(QStringLiteral("（音声がありません）"));
        }
    }
    if (Parent) course_ = &Parent->courseForDialog();
    followChoices();
    // The template starts 時間制限's frame at the dialog's top edge. At scale 1 that is the
    // template's own look; off it the enlarged title touches the edge, so everything moves
    // down by a margin as wide as the left one.
    if (valid() && scale() != 1.0) {
        const int margin = qRound(4 * unitY());
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->move(w->x(), w->y() + margin);
        setFixedSize(width(), height() + margin);
    }
    // A template that lacks a control would shift every later word: leave the record alone.
    if (Parent && transferIds().size() == sizeof(TB) / sizeof(uint16_t))
        setTransferBuffer(reinterpret_cast<uint16_t*>(&Parent->settingsForDialog()));
}

void SetDLG::showNotice(const QString& text) {
    int top = height();
    if (notice) {
        top = notice->y(); // shown before: the new text takes its place
    } else {
        notice = new QLabel(this);
        notice->setWordWrap(true);
        notice->setFocusPolicy(Qt::NoFocus);
    }
    notice->setText(text);
    const int margin = qRound(4 * unitX());
    const int w = width() - 2 * margin;
    const int h = notice->heightForWidth(w);
    notice->setGeometry(margin, top, w, h);
    notice->show();
    setFixedSize(width(), top + h + qRound(4 * unitY()));
}

namespace {
// The level radio buttons 601-603 in their order.
constexpr Level kLevelOrder[3] = {Level::WholeHours, Level::HalfHours, Level::Units};
} // namespace

void SetDLG::transferIn() {
    TemplateDialog::transferIn();
    if (!course_ || !GRP3) return;
    const CourseSettings& c = *course_;
    for (int i = 0; i < 3; ++i)
        if (level[i]) level[i]->setChecked(kLevelOrder[i] == c.level);
    auto set = [](QCheckBox* b, bool on) {
        if (b) b->setChecked(on);
    };
    set(anyHalf, c.anyHalfOfDay);
    set(hidePlates, c.platesHidden);
    set(han, c.hanReading);
    set(grade1, c.grade1Words);
    set(stepUp, c.stepUpRun > 0);
    // Unticked keeps the spin box at the usual run, ready to be ticked.
    if (stepUpRun) stepUpRun->setValue(c.stepUpRun > 0 ? std::clamp<int>(c.stepUpRun, 1, 50) : 10);
    set(minuteNumerals, c.minuteNumerals);
    set(nearestNumeral, c.nearestNumeral);
    set(byEar, c.byEar);
    followChoices();
}

void SetDLG::transferOut() {
    TemplateDialog::transferOut();
    if (!course_ || !GRP3) return;
    CourseSettings& c = *course_;
    for (int i = 0; i < 3; ++i)
        if (level[i] && level[i]->isChecked()) c.level = kLevelOrder[i];
    auto get = [](QCheckBox* b, bool was) { return b ? b->isChecked() : was; };
    c.anyHalfOfDay = get(anyHalf, c.anyHalfOfDay);
    // The plates can be hidden only where they are not asked.
    c.platesHidden = c.anyHalfOfDay && get(hidePlates, c.platesHidden);
    c.hanReading = get(han, c.hanReading);
    c.grade1Words = get(grade1, c.grade1Words);
    if (stepUp && stepUpRun)
        c.stepUpRun = static_cast<int16_t>(stepUp->isChecked() ? stepUpRun->value() : 0);
    c.minuteNumerals = get(minuteNumerals, c.minuteNumerals);
    c.nearestNumeral = get(nearestNumeral, c.nearestNumeral);
    // Greyed out for want of a voice, the teacher's choice is kept as it was.
    if (byEar && byEar->isEnabled()) c.byEar = byEar->isChecked();
}

void SetDLG::followChoices() {
    if (hidePlates && anyHalf) hidePlates->setEnabled(anyHalf->isChecked());
    if (stepUpRun && stepUp) stepUpRun->setEnabled(stepUp->isChecked());
}
