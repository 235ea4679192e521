#include "dialogs/SetDLG.h"

#include "app/KurunWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
