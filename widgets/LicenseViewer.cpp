/*
 * Builds a read-only text dialog from a notices resource and opens it over an owner window without
 * blocking, laying it out at scale 1 first and then scaling the finished widgets, so the caller
 * gets the dialog back while it is still on screen.
 */
#include "widgets/LicenseViewer.h"
#include "idioms/Hdc.h"
#include "widgets/Scale.h"
#include "idioms/TemplateDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString licenseNotices() {
    QFile f(QStringLiteral(":/licenses/LICENSES.txt"));
    // A resource that cannot be opened gives a null string, and the dialog then shows an empty
    // text.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

LicenseViewer::LicenseViewer(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ライセンス"));
    setFont(defaultFont());
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // The notices keep their own line breaks; a long line wraps rather than scrolls sideways.
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setPlainText(licenseNotices());
    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    // Otherwise Enter in the dialog could press this button and close it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(bar);
    resize(kSize);
}

LicenseViewer* showLicenses(QWidget* owner) {
    auto* v = new LicenseViewer(owner);
    v->setAttribute(Qt::WA_DeleteOnClose);
    // Over a template dialog (About), at that dialog's scale: it is a window of its own.
    const auto* dialog = qobject_cast<const TemplateDialog*>(owner ? owner->window() : nullptr);
    const double s = dialog ? fitScreen(owner, dialog->scale(), LicenseViewer::kSize)
                            : dialogScale(owner, LicenseViewer::kSize);
    if (s != 1.0) {
        applyScale(v, s);
        // applyScale changes only fonts and style, so the window is sized here: at 1.5, 600 by 480
        // becomes 900 by 720.
        v->resize((QSizeF(LicenseViewer::kSize) * s).toSize());
    }
    v->setWindowModality(Qt::WindowModal);
    v->open();
    v->text()->setFocus();
    return v;
}
