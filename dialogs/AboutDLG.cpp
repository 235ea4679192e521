#include "dialogs/AboutDLG.h"
#include "widgets/LicenseViewer.h"

#include <QAbstractButton>

#include <QLabel>
#include <QSysInfo>

QString platformName() {
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
    if (kernel == QLatin1String("winnt")) return QStringLiteral("Windows");
    if (kernel == QLatin1String("darwin")) return QStringLiteral("macOS");
    if (kernel == QLatin1String("freebsd")) return QStringLiteral("FreeBSD");
    if (kernel == QLatin1String("emscripten")) return QStringLiteral("ブラウザ");
    return QSysInfo::productType();
}

AboutDLG::AboutDLG(QWidget* Parent, const QString& szName) : TemplateDialog(Parent, szName) {
    // The template names the version and the platform by placeholders, filled in at run time.
    // At scale 1 the template's boxes, each about centred, hold their lines. A scaled font
    // does not fill them alike, so off scale 1 each line is centred across the whole box, as
    // its OK button is.
    for (QLabel* l : findChildren<QLabel*>()) {
        l->setText(l->text()
                       .replace(QLatin1String("%VERSION%"), QStringLiteral(KURUN_VERSION))
                       .replace(QLatin1String("%PLATFORM%"), platformName()));
        if (scale() == 1.0) continue;
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setGeometry(0, l->y(), width(), l->height());
    }
    // ライセンス: the notices of the program and of all that is built into it.
    if (QAbstractButton* b = button(kLicenseButton))
        connect(b, &QAbstractButton::clicked, this, [this] { showLicenses(this); });
}
