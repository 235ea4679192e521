#include "app/AboutDLG.h"

#include <QLabel>
#include <QSysInfo>

QString platformName() {
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
    if (kernel == QLatin1String("winnt")) return QStringLiteral("Windows");
    if (kernel == QLatin1String("darwin")) return QStringLiteral("macOS");
    if (kernel == QLatin1String("freebsd")) return QStringLiteral("FreeBSD");
    return QSysInfo::productType();
}

AboutDLG::AboutDLG(QWidget* Parent, const QString& szName) : TemplateDialog(Parent, szName) {
    // The template names the version and the platform by placeholders, filled in at run time.
    // Each line centred across the whole box, as its OK button is, at every scale.
    for (QLabel* l : findChildren<QLabel*>()) {
        l->setText(l->text()
                       .replace(QLatin1String("%VERSION%"), QStringLiteral(KURUN_VERSION))
                       .replace(QLatin1String("%PLATFORM%"), platformName()));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setGeometry(0, l->y(), width(), l->height());
    }
}
