// The licence page of About: the notices of the program and of everything built into it.
#pragma once
#include <QDialog>

class QPlainTextEdit;

// The notices as the build put them in the resources (":/licenses/LICENSES.txt").
QString licenseNotices();

// Opened window-modally over About (no loop of its own, so the browser shows it too); Esc or
// とじる closes it.
class LicenseViewer : public QDialog {
    Q_OBJECT
public:
    explicit LicenseViewer(QWidget* parent);
    static constexpr QSize kSize{600, 480};
    QPlainTextEdit* text() const { return text_; }

private:
    QPlainTextEdit* text_ = nullptr;
};

// Opens the licence page over `owner` at its scale; it deletes itself when closed.
LicenseViewer* showLicenses(QWidget* owner);
