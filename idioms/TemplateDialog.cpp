/*
 * Turns a JSON resource into a modal dialog of Qt widgets, placed in units taken from the font.
 * The constructor loads the template, settles font and scale, then builds the controls and indexes
 * them by id in byId_, on which lookups, data transfer and accessibility texts rely. The buffer
 * and the bound controls must be in place before prepareRun() fills the controls. The OK and
 * Cancel buttons, accept() and reject() all end in endDialog(), which copies states back only for
 * IDOK. An event filter on the radio buttons handles Tab and arrow keys by group.
 */
#include "idioms/TemplateDialog.h"

#include "widgets/Scale.h"

#include "idioms/Hdc.h"
#include "idioms/Message.h"
#include "platform/Services.h"

#include <algorithm>

#include <QButtonGroup>
#include <QStringList>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

std::optional<ControlKind> kindFromName(const QString& s) {
    static const std::map<QString, ControlKind> kinds = {
        {"static", ControlKind::Static},     {"button", ControlKind::PushButton},
        {"checkbox", ControlKind::CheckBox}, {"radio", ControlKind::RadioButton},
        {"groupbox", ControlKind::GroupBox}, {"frame", ControlKind::Frame},
        {"spinbox", ControlKind::SpinBox}};
    auto it = kinds.find(s);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// A missing or non-array value becomes an empty array and fails the size test; an element that is
// not a number reads as 0.
std::optional<QRect> rectFrom(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    if (a.size() != 4) return std::nullopt;
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

} // namespace

// Fails as a whole: one control with an unknown kind or a bad rectangle rejects the template, so a
// dialog is never built with controls left out.
std::optional<DialogTemplate> loadDialogTemplate(const QString& name) {
    QFile f(QStringLiteral(":/res/dialogs/%1.json").arg(name));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    DialogTemplate t;
    t.name = name;
    t.caption = o.value("caption").toString();
    auto r = rectFrom(o.value("rect"));
    if (!r) return std::nullopt;
    t.du = *r;
    for (const QJsonValue& cv : o.value("controls").toArray()) {
        const QJsonObject c = cv.toObject();
        ControlTemplate ct;
        // -1 marks a control without an id: build() still creates it, but control() cannot find
        // it.
        ct.id = c.value("id").toInt(-1);
        auto k = kindFromName(c.value("kind").toString());
        auto cr = rectFrom(c.value("rect"));
        if (!k || !cr) return std::nullopt;
        ct.kind = *k;
        ct.du = *cr;
        ct.text = c.value("text").toString();
        for (const QJsonValue& m : c.value("marks").toArray()) {
            if (m.toString() == "tab") ct.tabStop = true;
            if (m.toString() == "group") ct.group = true;
        }
        t.controls.push_back(ct);
    }
    return t;
}

TemplateDialog::TemplateDialog(QWidget* parent, const QString& templateName) : QDialog(parent) {
    auto setUnits = [this](const QFont& font) {
        setFont(font);
        const QFontMetrics fm(font);
        // Qt's check and radio indicators and button frames take more room than the old
        // platform's did at the same font, so the units are a fifth larger than the font's own;
        // both grow alike, which keeps the templates' layout.
        constexpr double kRoom = 1.2;
        unitX_ = fm.averageCharWidth() / 4.0 * kRoom;
        unitY_ = fm.height() / 8.0 * kRoom;
    };
    // The first pass uses the unscaled font, because dialogScale() is given the template's size at
    // scale 1. Only then can the units be taken again from the scaled font.
    setUnits(defaultFont());
    if (auto t = loadDialogTemplate(templateName)) {
        tmpl_ = *t;
        valid_ = true;
        // At the owner's scale (dialog units come from the font), as far as the screen allows.
        const double s = dialogScale(
            parent, QSize(qRound(tmpl_.du.width() * unitX_), qRound(tmpl_.du.height() * unitY_)));
        scale_ = s;
        if (s != 1.0) setUnits(scaledFont(s));
        // build() turns units into pixels once, so the units must be final by now.
        build();
        applyScale(this, s);
    }
}

void TemplateDialog::build() {
    setWindowTitle(tmpl_.caption);
    setModal(true);
    // Position and size are rounded separately, so adjoining edges can differ by a pixel: at 2.4
    // pixels a unit, x 1 and width 1 give 2 + 2 = 4, while a control at x 2 starts at 5.
    auto px = [this](const QRect& du) {
        return QRect(qRound(du.x() * unitX_), qRound(du.y() * unitY_), qRound(du.width() * unitX_),
                     qRound(du.height() * unitY_));
    };
    setFixedSize(px(tmpl_.du).size());
    QButtonGroup* radios = nullptr;
    for (const ControlTemplate& c : tmpl_.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Static:
            w = new QLabel(c.text, this);
            break;
        case ControlKind::PushButton: {
            auto* b = new QPushButton(c.text, this);
            // Qt makes push buttons in a dialog auto-default; with that off, keyPressEvent() alone
            // decides what Enter does.
            b->setAutoDefault(false);
            const int id = c.id;
            connect(b, &QPushButton::clicked, this, [this, id] { press(id); });
            w = b;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(c.text, this);
            break;
        case ControlKind::RadioButton: {
            auto* rb = new QRadioButton(c.text, this);
            // Its group keeps it exclusive; auto-exclusive too so that assistive technology
            // meets a radio button, not a check box (Qt's role follows this flag).
            rb->setAutoExclusive(true);
            rb->installEventFilter(this);
            // A radio button joins the group of those before it unless it carries the group mark
            // or no group is open.
            if (c.group || !radios) {
                radios = new QButtonGroup(this);
                radios->setExclusive(true);
            }
            radios->addButton(rb);
            w = rb;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(c.text, this);
            break;
        case ControlKind::SpinBox:
            w = new QSpinBox(this);
            break;
        case ControlKind::Frame: {
            auto* f = new QFrame(this);
            f->setFrameShape(QFrame::Box);
            f->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; }"));
            w = f;
            break;
        }
        }
        // A marked control of another kind closes the open radio group, so the next radio button
        // starts a new one even without a mark of its own.
        if (c.kind != ControlKind::RadioButton && c.group) radios = nullptr;
        w->setGeometry(px(c.du));
        // Later siblings stack above earlier ones, so a box listed after the controls it surrounds
        // would otherwise cover them and take their clicks.
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame) w->lower();
        if (c.kind == ControlKind::PushButton || c.kind == ControlKind::CheckBox ||
            c.kind == ControlKind::RadioButton || c.kind == ControlKind::SpinBox)
            w->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        else
            w->setFocusPolicy(Qt::NoFocus);
        w->setProperty("controlId", c.id);
        // With a repeated id the later control replaces the earlier one in the map.
        if (c.id != -1) byId_[c.id] = w;
    }
    describeForAssistiveTechnology();
    // The first tab stop takes the focus when the dialog opens.
    for (const ControlTemplate& c : tmpl_.controls)
        if (c.tabStop && byId_.count(c.id)) {
            byId_[c.id]->setFocus();
            break;
        }
}

QWidget* TemplateDialog::control(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Gives null both for an unknown id and for a control that is no button, such as a label or spin
// box.
QAbstractButton* TemplateDialog::button(int id) const {
    return qobject_cast<QAbstractButton*>(control(id));
}

// The order of calls fixes the buffer layout: the n-th accepted id owns the n-th word. An id that
// is not a check box or radio button is passed over and takes no word.
void TemplateDialog::bindTransfer(int id) {
    if (auto* b = button(id); b && (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
        transfer_.push_back(id);
}

// The buffer must hold at least as many words as there are bound ids. Only the value 1 checks a
// button; 0, 2 or another value unchecks it.
void TemplateDialog::transferIn() {
    if (!buffer_) return;
    for (size_t i = 0; i < transfer_.size(); ++i) {
        // Not null, since bindTransfer() took in only ids that button() could find.
        QAbstractButton* b = button(transfer_[i]);
        auto* group = b->group();
        // An exclusive group refuses to uncheck its checked button directly.
        if (group) group->setExclusive(false);
        b->setChecked(buffer_[i] == 1);
        if (group) group->setExclusive(true);
    }
}

void TemplateDialog::transferOut() {
    if (!buffer_) return;
    for (size_t i = 0; i < transfer_.size(); ++i)
        buffer_[i] = button(transfer_[i])->isChecked() ? 1 : 0;
}

// The copy comes before done(), which hides the dialog and lets a waiting caller go on to read the
// buffer. Calling QDialog::done() rather than accept() or reject() matters too, as those overrides
// lead back here.
void TemplateDialog::endDialog(int code) {
    endCode_ = code;
    if (code == IDOK) transferOut();
    QDialog::done(code == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

void TemplateDialog::press(int id) {
    if (id == IDOK)
        endDialog(IDOK);
    else if (id == IDCANCEL)
        endDialog(IDCANCEL);
}

bool TemplateDialog::prepareRun() {
    if (!valid_) return false;
    // Preset so that a run ending without endDialog() counts as cancelled, and a second run does
    // not report the first one's code.
    endCode_ = IDCANCEL;
    transferIn();
    // Where the keyboard has moved the focus in the owner's window, the dialog shows its focus
    // from the start, not from the first Tab; after the mouse alone it looks as it did.
    if (const QWidget* owner = parentWidget();
        owner && owner->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        setAttribute(Qt::WA_KeyboardFocusChange);
    return true;
}

int TemplateDialog::execute(DialogRunner& runner) {
    if (!prepareRun()) return IDCANCEL;
    return runner.run(*this);
}

void TemplateDialog::describeForAssistiveTechnology() {
    // The question and the group names are drawn beside the controls, not round them: a
    // screen reader hears the texts outside every group as the dialog's description, and each
    // group's name as its radio buttons' description.
    QStringList said;
    for (const ControlTemplate& c : tmpl_.controls) {
        if (c.kind != ControlKind::Static || c.text.isEmpty()) continue;
        // Membership goes by the text's centre, in dialog units: a text at 20,15 sized 40 by 8 has
        // its centre at 39,18, inside a group box at 10,10 sized 100 by 40.
        const bool inGroup = std::any_of(tmpl_.controls.begin(), tmpl_.controls.end(),
                                         [&c](const ControlTemplate& g) {
                                             return g.kind == ControlKind::GroupBox &&
                                                    g.du.contains(c.du.center());
                                         });
        if (!inGroup) said << c.text;
    }
    if (!said.isEmpty()) setAccessibleDescription(said.join(u' '));
    for (const ControlTemplate& c : tmpl_.controls) {
        if (c.kind != ControlKind::RadioButton || !byId_.count(c.id)) continue;
        // There is no break, so where group boxes overlap the last one listed gives the
        // description. The ampersand removed is Qt's mnemonic marker, which would otherwise be
        // read out.
        for (const ControlTemplate& g : tmpl_.controls)
            if (g.kind == ControlKind::GroupBox && g.du.contains(c.du.center()))
                byId_[c.id]->setAccessibleDescription(QString(g.text).remove(u'&'));
    }
}

// Installed on the radio buttons by build(). Returning false lets the button handle the event as
// usual; true swallows it.
bool TemplateDialog::eventFilter(QObject* o, QEvent* e) {
    auto* rb = qobject_cast<QRadioButton*>(o);
    QButtonGroup* group = rb ? rb->group() : nullptr;
    if (!group || group->buttons().size() < 2) return QDialog::eventFilter(o, e);
    const QList<QAbstractButton*> buttons = group->buttons();
    if (e->type() == QEvent::FocusIn) {
        // Tab enters a group on its chosen button.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        QAbstractButton* chosen = group->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen &&
            chosen != rb && chosen->isEnabled() && chosen->isVisible()) {
            // Queued so that the focus change under way finishes first. The chosen button's own
            // FocusIn then finds chosen equal to rb and moves nothing further.
            QMetaObject::invokeMethod(chosen, [chosen, reason] { chosen->setFocus(reason); },
                                      Qt::QueuedConnection);
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int at = int(buttons.indexOf(rb));
    int step = 0;
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab leaves the group: the group's other buttons are not stops of their own.
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        // The focus chain is a ring, so the walk ends at the latest back on rb, which means there
        // is no other stop.
        QWidget* w = rb;
        do {
            w = back ? w->previousInFocusChain() : w->nextInFocusChain();
        } while (w != rb && (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) ||
                             !w->isVisible() || !w->isEnabled() ||
                             buttons.contains(qobject_cast<QAbstractButton*>(w))));
        if (w == rb) return false;
        w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    default:
        return false;
    }
    // The arrows choose as they move, skipping buttons that cannot be chosen, round the group.
    for (int i = 1; i < buttons.size(); ++i) {
        // Adding size * i keeps the dividend from going negative, since % keeps its sign. With
        // three buttons, at 0 and step -1, i = 1 gives (0 - 1 + 3) % 3 = 2, the last button.
        QAbstractButton* b =
            buttons[(at + step * i + buttons.size() * i) % buttons.size()];
        if (!b->isEnabled() || !b->isVisible()) continue;
        // The reason must not be a Tab one: the old button is still checked here, and the FocusIn
        // branch would send the focus back to it.
        b->setFocus(Qt::OtherFocusReason);
        b->click();
        return true;
    }
    // The key is swallowed even when no other button can be chosen, so Qt's own arrow handling
    // does not move the focus.
    return true;
}

void TemplateDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses the focused push button, otherwise it acts as OK.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
        } else {
            press(IDOK);
        }
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e); // Escape rejects
}

// QDialog calls this for Escape and for closing the window, so both record IDCANCEL as the end
// code and leave the buffer untouched.
void TemplateDialog::reject() {
    endDialog(IDCANCEL);
}
void TemplateDialog::accept() {
    endDialog(IDOK);
}
