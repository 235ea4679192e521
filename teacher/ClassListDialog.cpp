/*
 * Shows the teacher the class list in a plain text box and gives back what stands in it. OK and
 * Cancel only set the dialog's result; list() reads the box either way, so the caller has to look
 * at that result to honour a Cancel.
 */
#include "teacher/ClassListDialog.h"

#include "widgets/Scale.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ClassListDialog::ClassListDialog(QWidget* owner, const QString& list, double scale)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("クラスの名前"));
    setObjectName(QStringLiteral("classList"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(
        new QLabel(QStringLiteral("なまえ（または出席番号）を 1行に 1人ずつ 書いてください。\n"
                                  "ﾃｽﾄの前に，こどもが ここから じぶんの なまえを えらびます。\n"
                                  "空にすると，アカウントの名前で記録します。"),
                   this));
    edit_ = new QPlainTextEdit(list, this);
    edit_->setTabChangesFocus(true); // a name never holds a tab; Tab goes on to the buttons
    // Sizes at scale 1, multiplied and cut to whole pixels: at 1.5 the box is at least 480 x 390.
    edit_->setMinimumSize(static_cast<int>(320 * scale), static_cast<int>(260 * scale));
    column->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    applyScale(this, scale);
}

// The text as typed: blank lines and stray spaces are still in it.
QString ClassListDialog::list() const {
    return edit_->toPlainText();
}
