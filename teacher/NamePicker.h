// Who is answering: the class's names on large buttons, and なまえなし.
#pragma once
#include "platform/Services.h"

#include <QDialog>
#include <QList>

class QPushButton;

class NamePickerDialog : public QDialog {
    Q_OBJECT
public:
    NamePickerDialog(QWidget* owner, const QStringList& names, double scale);
    // The name pressed, "" for なまえなし; only after the dialog was accepted.
    QString picked() const { return picked_; }
    const QList<QPushButton*>& buttons() const { return buttons_; }
    // Columns of the grid the names stand in.
    int columns() const { return columns_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The arrows reach the focused button first (a button would step through the list).
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Moves the focus, or presses, for an arrow, Enter or Return; false for any other key.
    bool navigate(int key);
    QString picked_;
    QList<QPushButton*> buttons_;
    int columns_ = 1;
};

class QtNamePicker : public NamePicker {
public:
    std::optional<QString> pick(QWidget* owner, const QStringList& names, double scale) override;
};
