#include "idioms/TemplateDialog.h"

#include "widgets/Scale.h"

#include "idioms/Hdc.h"
#include "idioms/Message.h"
#include "platform/Services.h"

#include <QButtonGroup>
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

std::optional<QRect> rectFrom(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    if (a.size() != 4) return std::nullopt;
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

} // namespace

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
    setUnits(defaultFont());
    if (auto t = loadDialogTemplate(templateName)) {
        tmpl_ = *t;
        valid_ = true;
        // At the owner's scale (dialog units come from the font), as far as the screen allows.
        const double s = dialogScale(
            parent, QSize(qRound(tmpl_.du.width() * unitX_), qRound(tmpl_.du.height() * unitY_)));
        scale_ = s;
        if (s != 1.0) setUnits(scaledFont(s));
        build();
        applyScale(this, s);
    }
}

void TemplateDialog::build() {
    setWindowTitle(tmpl_.caption);
    setModal(true);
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
            rb->setAutoExclusive(false);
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
        if (c.kind != ControlKind::RadioButton && c.group) radios = nullptr;
        w->setGeometry(px(c.du));
        if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame) w->lower();
        if (c.kind == ControlKind::PushButton || c.kind == ControlKind::CheckBox ||
            c.kind == ControlKind::RadioButton || c.kind == ControlKind::SpinBox)
            w->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        else
            w->setFocusPolicy(Qt::NoFocus);
        w->setProperty("controlId", c.id);
        if (c.id != -1) byId_[c.id] = w;
    }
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

QAbstractButton* TemplateDialog::button(int id) const {
    return qobject_cast<QAbstractButton*>(control(id));
}

void TemplateDialog::bindTransfer(int id) {
    if (auto* b = button(id); b && (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
        transfer_.push_back(id);
}

void TemplateDialog::transferIn() {
    if (!buffer_) return;
    for (size_t i = 0; i < transfer_.size(); ++i) {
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
    endCode_ = IDCANCEL;
    transferIn();
    return true;
}

int TemplateDialog::execute(DialogRunner& runner) {
    if (!prepareRun()) return IDCANCEL;
    return runner.run(*this);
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

void TemplateDialog::reject() {
    endDialog(IDCANCEL);
}
void TemplateDialog::accept() {
    endDialog(IDOK);
}
