// The About box "ABOUTDLG".
#pragma once
#include "platform/TemplateDialog.h"

class AboutDLG : public TemplateDialog {
    Q_OBJECT
public:
    AboutDLG(QWidget* Parent, const QString& szName);
};
