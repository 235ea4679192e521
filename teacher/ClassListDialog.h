// The teacher types the class list: names or attendance numbers, one a line.
#pragma once
#include <QDialog>

class QPlainTextEdit;

class ClassListDialog : public QDialog {
    Q_OBJECT
public:
    ClassListDialog(QWidget* owner, const QString& list, double scale);
    QString list() const;
    QPlainTextEdit* editor() const { return edit_; }

private:
    QPlainTextEdit* edit_ = nullptr;
};
