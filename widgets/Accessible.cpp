#include "widgets/Accessible.h"

#include <QAccessibleWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <utility>

namespace {

const char* const kDrawingOnly = "kurunDrawingOnly";
const char* const kSpokenName = "kurunSpokenName";
const char* const kCornerMenu = "kurunCornerMenu";

// Held by the widget it describes, so that it goes with it.
class ValueSource : public QObject {
public:
    ValueSource(QWidget* w, std::function<QString()> text, std::function<int()> number)
        : QObject(w), text(std::move(text)), number(std::move(number)) {
        setObjectName(QStringLiteral("kurunAccessibleValue"));
    }
    std::function<QString()> text;
    std::function<int()> number;
    QString announced;
};

// A value in words on a part that takes the keyboard's focus (the face): Orca reads neither its
// text's changes nor a value with no number (nor a new description, which Qt 6.4's bridge
// sends without its text), only a new name of the part in focus.
bool spokenOnChange(const ValueSource& s);

ValueSource* sourceOf(const QObject* o) {
    return o ? o->findChild<ValueSource*>(QStringLiteral("kurunAccessibleValue"),
                                          Qt::FindDirectChildrenOnly)
             : nullptr;
}

QAccessible::Role roleOf(QWidget* w) {
    if (auto* area = qobject_cast<AccessibleArea*>(w)) return area->role();
    if (qobject_cast<QScrollBar*>(w)) return QAccessible::ScrollBar;
    return QAccessible::Graphic;
}

// A value in words is served as the part's text too: AT-SPI's value is a number only, and a
// screen reader reads a part's text after its name.
class ValueAccessible : public QAccessibleWidget,
                        public QAccessibleValueInterface,
                        public QAccessibleTextInterface {
public:
    explicit ValueAccessible(QWidget* w) : QAccessibleWidget(w, roleOf(w)) {}

    // The text: the value in words, read only, with no cursor to move. On a part the keyboard
    // moves it is all selected: Orca 43 speaks a new text of the part in focus only when the
    // text inserted is the selection, as after a change it did not type.
    QString text(int start, int end) const override { return valueText().mid(start, end - start); }
    int characterCount() const override { return int(valueText().size()); }
    void selection(int, int* start, int* end) const override {
        *start = 0;
        *end = selectedWhole() ? characterCount() : 0;
    }
    int selectionCount() const override { return selectedWhole() ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString text(QAccessible::Text t) const override {
        ValueSource* s = sourceOf(object());
        if (t == QAccessible::Value && s) return s->text();
        // A part the keyboard moves says its value in its name, which a screen reader reads
        // again when it changes on the part in focus.
        // So does a bar: Qt 6.4's bridge serves AT-SPI's value as a number only (3 for
        // 「3 ごご」), so the words the screen shows go in the name.
        if (t == QAccessible::Name && s && (spokenOnChange(*s) || s->number)) {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? s->text() : name + QStringLiteral("、") + s->text();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        ValueSource* s = sourceOf(object());
        if (t == QAccessible::ValueInterface && s && s->number)
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface && s && !s->number)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override {
        ValueSource* s = sourceOf(object());
        return s && s->number ? QVariant(s->number()) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {} // the child moves the bar itself
    QVariant maximumValue() const override { return bar() ? bar()->maximum() : QVariant(); }
    QVariant minimumValue() const override { return bar() ? bar()->minimum() : QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QScrollBar* bar() const { return qobject_cast<QScrollBar*>(object()); }
    bool selectedWhole() const {
        const ValueSource* s = sourceOf(object());
        return s && spokenOnChange(*s);
    }
    QString valueText() const {
        ValueSource* s = sourceOf(object());
        return s ? s->text() : QString();
    }
};

std::function<void(QAccessibleEvent*)>& testListener() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

bool listening() {
    return QAccessible::isActive() || testListener();
}

void tell(QAccessibleEvent& e) {
    if (testListener()) testListener()(&e);
    QAccessible::updateAccessibility(&e);
}

bool spokenOnChange(const ValueSource& s) {
    auto* w = qobject_cast<QWidget*>(s.parent());
    return !s.number && w && w->focusPolicy() != Qt::NoFocus;
}

bool drawingOnly(const QWidget* w) {
    return w->property(kDrawingOnly).toBool();
}

// A widget whose children include layers that only draw: a screen reader meets its controls
// and accessible areas, never the layers under them.
class LayeredAccessible : public QAccessibleWidget {
public:
    explicit LayeredAccessible(QWidget* w) : QAccessibleWidget(w) {}
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> c = shown();
        return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c[index])
                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QWidget*> c = shown();
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(*it);
                i && i->rect().contains(x, y))
                return i;
        return nullptr;
    }

private:
    QList<QWidget*> shown() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !drawingOnly(w))
                out << w;
        return out;
    }
};

// A menu item named in kana: as Qt's own item (its menu as its child, its place, its states, a
// press that opens or triggers it) with its spoken name.
class SpokenMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit SpokenMenuItem(QAction* a) : action_(a) {}
    bool isValid() const override { return action_ && owner(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        QWidget* w = owner();
        return w && w->window() ? w->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_->menu()
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    int childCount() const override { return action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && action_->menu() && c->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return action_->property(kSpokenName).toString();
        if (t == QAccessible::Accelerator) {
            if (!action_->shortcut().isEmpty())
                return action_->shortcut().toString(QKeySequence::NativeText);
            const QKeySequence key = QKeySequence::mnemonic(action_->text());
            return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QRect r;
        QWidget* w = owner();
        if (auto* bar = qobject_cast<QMenuBar*>(w)) r = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(w)) r = menu->actionGeometry(action_);
        return w && r.isValid() ? QRect(w->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }
    QAccessible::Role role() const override {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* w = owner();
        if (!w) return s;
        s.focusable = true;
        s.disabled = !action_->isEnabled();
        s.invisible = !action_->isVisible() || !w->isVisible();
        s.offscreen = s.invisible;
        s.hasPopup = action_->menu() != nullptr;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        QAction* active = nullptr;
        if (auto* bar = qobject_cast<QMenuBar*>(w)) active = bar->activeAction();
        else if (auto* menu = qobject_cast<QMenu*>(w)) active = menu->activeAction();
        s.focused = s.active = active == action_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override {
        return action_->isEnabled() && !action_->isSeparator()
                   ? QStringList{action_->menu() ? showMenuAction() : pressAction()}
                   : QStringList();
    }
    void doAction(const QString& name) override {
        if (!action_->isEnabled()) return;
        QWidget* w = owner();
        if (name == pressAction() || name == showMenuAction()) {
            if (auto* bar = qobject_cast<QMenuBar*>(w)) bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(w); menu && action_->menu())
                menu->setActiveAction(action_);
            else action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The menu bar or menu that shows the item.
    QWidget* owner() const {
        if (!action_) return nullptr;
        for (QObject* o : action_->associatedObjects())
            if (qobject_cast<QMenuBar*>(o) || qobject_cast<QMenu*>(o))
                return static_cast<QWidget*>(o);
        return nullptr;
    }
    QPointer<QAction> action_;
};

// A main window that lists its menu bar's corner menu bar among its parts, after the menu bar.
class CornerMenuWindow : public QAccessibleWidget {
public:
    explicit CornerMenuWindow(QMainWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}
    int childCount() const override { return QAccessibleWidget::childCount() + (corner() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index == own && corner()) return QAccessible::queryAccessibleInterface(corner());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (c && corner() && c->object() == corner()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(c);
    }

private:
    QWidget* corner() const {
        auto* w = static_cast<QMainWindow*>(widget());
        return w->menuWidget() ? qobject_cast<QMenuBar*>(w->menuWidget())
                                     ? static_cast<QMenuBar*>(w->menuWidget())
                                           ->cornerWidget(Qt::TopRightCorner)
                                     : nullptr
                               : nullptr;
    }
};

QAccessibleInterface* factory(const QString&, QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o); a && a->property(kSpokenName).isValid())
        return new SpokenMenuItem(a);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->property(kCornerMenu).toBool())
        return new CornerMenuWindow(mw);
    if (sourceOf(w)) return new ValueAccessible(w);
    if (auto* area = qobject_cast<AccessibleArea*>(w)) return new QAccessibleWidget(w, area->role());
    for (QObject* c : w->children())
        if (auto* cw = qobject_cast<QWidget*>(c); cw && drawingOnly(cw))
            return new LayeredAccessible(w);
    return nullptr;
}

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void setAccessibleValue(QWidget* w, std::function<QString()> text, std::function<int()> number) {
    installFactory();
    delete sourceOf(w);
    new ValueSource(w, std::move(text), std::move(number));
    // An interface made before (a widget's construction can ask for one) is made anew, by
    // the factory above.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
        made && !dynamic_cast<ValueAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setSpokenName(QAction* a, const QString& spoken) {
    installFactory();
    a->setProperty(kSpokenName, spoken);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(a);
        made && !dynamic_cast<SpokenMenuItem*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void exposeCornerMenuBar(QWidget* w) {
    installFactory();
    w->setProperty(kCornerMenu, true);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
        made && !dynamic_cast<CornerMenuWindow*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void markDrawingOnly(QWidget* w) {
    installFactory();
    w->setProperty(kDrawingOnly, true);
    // The parent's interface, if made before, is made anew by the factory, without the layer.
    if (QWidget* parent = w->parentWidget())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(parent);
            made && !dynamic_cast<LayeredAccessible*>(made) && !dynamic_cast<ValueAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

AccessibleArea::AccessibleArea(QAccessible::Role role, QWidget* parent)
    : QWidget(parent), role_(role) {
    installFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resizeEvent(nullptr);
}

void AccessibleArea::resizeEvent(QResizeEvent*) {
    // Over the views, repainted with them at one pixel only, so that drawing there stays cheap.
    setMask(QRegion(0, 0, 1, 1));
}

void notifyAccessibleValues(QWidget* root) {
    if (!listening()) return;
    for (ValueSource* s :
         root->findChildren<ValueSource*>(QStringLiteral("kurunAccessibleValue"))) {
        const QString now = s->text();
        if (now == s->announced) continue;
        const QString was = std::exchange(s->announced, now);
        if (s->number) {
            // The name first, which Orca reads on the bar in focus; then the number.
            QAccessibleEvent named(s->parent(), QAccessible::NameChanged);
            tell(named);
            QAccessibleValueChangeEvent e(s->parent(), s->number());
            tell(e);
        } else {
            if (spokenOnChange(*s)) {
                // The new text alone: Orca says "Selection deleted" for the old one's removal.
                QAccessibleTextInsertEvent e(s->parent(), 0, now);
                tell(e);
            } else {
                QAccessibleTextUpdateEvent e(s->parent(), 0, was, now);
                tell(e);
            }
            if (spokenOnChange(*s)) {
                QAccessibleEvent named(s->parent(), QAccessible::NameChanged);
                tell(named);
            }
        }
    }
}

AccessibleNotice::AccessibleNotice(QWidget* parent)
    : AccessibleArea(QAccessible::Notification, parent) {
    setObjectName(QStringLiteral("notice"));
}

void AccessibleNotice::say(const QString& text) {
    setAccessibleName(text);
    if (!listening()) return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    if (testListener()) testListener()(&named); // Qt told the bridge itself
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    tell(shown);
}

void setAccessibleListenerForTests(std::function<void(QAccessibleEvent*)> listener) {
    testListener() = std::move(listener);
}
