/*
 * Ties the end-of-test dialog's three choices to the window's record through the inherited
 * transfer, and asks in kana when the course uses the grade-1 words.
 */
#include "dialogs/EndDLG.h"

#include "app/KurunWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

EndDLG::EndDLG(KurunWindow* Parent, const QString& szName) : TemplateDialog(Parent, szName) {
    for (int i = 0; i < 3; ++i) {
        RB[i] = qobject_cast<QRadioButton*>(control(401 + i));
        // Bound in ascending order, so that 401 to 403 meet rb's words in turn.
        bindTransfer(401 + i);
    }
    YESB = qobject_cast<QPushButton*>(control(1));
    CANB = qobject_cast<QPushButton*>(control(2));
    if (Parent) setTransferBuffer(Parent->endChoiceForDialog().rb);
    // The grade-1 words ask in kana, in the template's place.
    if (Parent && Parent->state().course.grade1Words)
        for (QLabel* l : findChildren<QLabel*>())
            if (l->text() == QStringLiteral("もう一ど，やりますか？"))
                l->setText(QStringLiteral("もう いちど やる？"));
}
