// The About box "ABOUTDLG".
#pragma once
#include "idioms/TemplateDialog.h"

// The platform the program runs on, as the About box names it ("Linux" here).
QString platformName();

class AboutDLG : public TemplateDialog {
    Q_OBJECT
public:
    AboutDLG(QWidget* Parent, const QString& szName);
    // The button that opens the licence page.
    static constexpr int kLicenseButton = 3;
};
