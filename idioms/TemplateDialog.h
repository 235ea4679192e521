// Modal dialogs built from templates in the resources, with the old data transfer.
#pragma once
#include <QDialog>
#include <QRect>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class DialogRunner;

enum class ControlKind { Static, PushButton, CheckBox, RadioButton, GroupBox, Frame, SpinBox };

struct ControlTemplate {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    QString text;
    QRect du; // x, y, width, height in dialog units
    bool tabStop = false;
    bool group = false;
};

struct DialogTemplate {
    QString name;
    QString caption;
    QRect du;
    std::vector<ControlTemplate> controls; // template order, which is the tab order
};

// Reads ":/res/dialogs/NAME.json"; nothing if it is missing or malformed.
std::optional<DialogTemplate> loadDialogTemplate(const QString& name);

// A dialog made from its template. Subclasses bind the controls that take part in the data
// transfer, in the order of their control objects; each check box and radio button bound
// moves one 16-bit word (1 checked, 0 not) of the transfer buffer.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    TemplateDialog(QWidget* parent, const QString& templateName);

    bool valid() const { return valid_; }
    const DialogTemplate& dialogTemplate() const { return tmpl_; }
    QWidget* control(int id) const;
    QAbstractButton* button(int id) const;
    std::vector<int> transferIds() const { return transfer_; }

    // One dialog unit in pixels, horizontally and vertically, from the dialog's font.
    double unitX() const { return unitX_; }
    double unitY() const { return unitY_; }
    // The scale the dialog is shown at: 1 keeps the template's own layout.
    double scale() const { return scale_; }

    void setTransferBuffer(uint16_t* words) { buffer_ = words; }
    // A subclass moves the choices it keeps outside the buffer here too.
    virtual void transferIn();
    virtual void transferOut();

    // Ends the dialog with IDOK (after copying the controls into the buffer) or IDCANCEL.
    void endDialog(int code);
    int endCode() const { return endCode_; }
    // Presses the push button `id` as a click would.
    void press(int id);

    // Fills the controls from the buffer, lets the runner run the dialog, returns its end code.
    int execute(DialogRunner& runner);
    // What `execute` does before the dialog runs; false for a dialog that cannot be shown.
    bool prepareRun();

protected:
    void bindTransfer(int id);
    void keyPressEvent(QKeyEvent* e) override;
    // The radio buttons: Tab enters a group on its chosen button, the arrows choose in it.
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void accept() override;

private:
    void build();
    void describeForAssistiveTechnology();
    DialogTemplate tmpl_;
    bool valid_ = false;
    std::map<int, QWidget*> byId_;
    std::vector<int> transfer_;
    uint16_t* buffer_ = nullptr;
    int endCode_ = 2;
    double unitX_ = 2.0;
    double unitY_ = 2.0;
    double scale_ = 1.0;
};
