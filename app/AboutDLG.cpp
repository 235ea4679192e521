#include "app/AboutDLG.h"

#include <QLabel>

AboutDLG::AboutDLG(QWidget* Parent, const QString& szName) : TemplateDialog(Parent, szName) {
    // The template names the version by a placeholder; the build supplies it.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text().contains(QLatin1String("%VERSION%")))
            l->setText(
                l->text().replace(QLatin1String("%VERSION%"), QStringLiteral(KURUN_VERSION)));
}
