// About's licence page: the notices the build put in, shown over About at its scale.
#include "dialogs/AboutDLG.h"
#include "widgets/LicenseViewer.h"
#include "widgets/Scale.h"
#include "tests/support/World.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

class TestLicenses : public QObject {
    Q_OBJECT
private slots:
    // The desktop's notices: the program's own licence, and where the system's Qt and fonts
    // keep theirs.
    void theNoticesNameTheProgramsLicence() {
        const QString text = licenseNotices();
        QVERIFY(text.contains(QStringLiteral("ポポラン")));
        QVERIFY(text.contains(QStringLiteral("Permission is hereby granted")));
        QVERIFY(text.contains(QStringLiteral("libqt6core6")));
    }

    // ライセンス in About opens the page over it, window-modal, with the notices; Esc closes
    // the page and leaves About open. At every scale the button's caption fits it.
    void aboutOpensThePageAndEscClosesIt_data() {
        QTest::addColumn<double>("scale");
        for (double s : {1.0, 1.6, 2.7})
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void aboutOpensThePageAndEscClosesIt() {
        QFETCH(double, scale);
        World w;
        w.win->resize(1800, 1100);
        setWindowScale(w.win.get(), scale);
        AboutDLG about(w.win.get(), QStringLiteral("ABOUTDLG"));
        QAbstractButton* button = about.button(AboutDLG::kLicenseButton);
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("ライセンス"));
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<LicenseViewer> page = about.findChild<LicenseViewer*>();
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->windowModality(), Qt::WindowModal);
        QCOMPARE(page->text()->toPlainText(), licenseNotices());
        QVERIFY(page->text()->isReadOnly());
        // At About's scale, as far as the screen allows.
        const double s = fitScreen(&about, about.scale(), LicenseViewer::kSize);
        QVERIFY(s >= 1.0 && s <= scale);
        QCOMPARE(page->font().pixelSize(), scaledFont(s).pixelSize());
        QVERIFY(page->width() <= page->screen()->availableGeometry().width());
        QTest::keyClick(page->text(), Qt::Key_Escape);
        QTRY_VERIFY(!page); // closed, and deleted with it
        QVERIFY(about.isVisible());
    }
};

QTEST_MAIN(TestLicenses)
#include "test_licenses.moc"
