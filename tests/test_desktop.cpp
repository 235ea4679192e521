// The names by which the desktop links the window to its menu entry, icon and software-centre
// data, and the program's own command-line options.
#include "app/startup.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

namespace {
// Checks that the application's id, class name and version agree with the files under packaging,
// and that command-line arguments lead to the right action. The id set by nameApplication() is the
// key: it gives the names of the desktop entry and the metainfo file, whose contents are then
// searched for that same id. The files are read from the source tree, whose path is compiled in,
// so that tree must be present when the test runs.
QString packagingFile(const QString& name) {
    QFile f(QStringLiteral(KURUN_SOURCE_DIR "/packaging/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Multiline mode lets ^ and $ match at each line of the entry, not just at its two ends. The first
// match counts, and a missing key gives an empty string. The key goes into the pattern unescaped.
QString entryValue(const QString& entry, const QString& key) {
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}
} // namespace

Q_DECLARE_METATYPE(CommandLine::Action)

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void theWindowIsLinkedToItsMenuEntry() {
        // Must come first: the id and the application name read below are what this call sets.
        // Both getters are static, so they work without a QGuiApplication.
        nameApplication();
        const QString id = QGuiApplication::desktopFileName();
        QCOMPARE(id, id.toLower()); // AppStream wants a lower-case component id
        const QString entry = packagingFile(id + QStringLiteral(".desktop"));
        QVERIFY2(!entry.isEmpty(), qPrintable(id));
        // On X11 a dock matches the window's class, which Qt takes from the application name.
        QCOMPARE(entryValue(entry, QStringLiteral("StartupWMClass")),
                 QGuiApplication::applicationName());
        QCOMPARE(entryValue(entry, QStringLiteral("Icon")), id);
        const QString metainfo = packagingFile(id + QStringLiteral(".metainfo.xml"));
        QVERIFY(metainfo.contains(QStringLiteral("<id>%1</id>").arg(id)));
        QVERIFY(metainfo.contains(
            QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
        // Raising KURUN_VERSION without adding a release entry to the metainfo fails here. The tag
        // is left open so that further attributes may follow the version.
        QVERIFY(metainfo.contains(QStringLiteral("<release version=\"" KURUN_VERSION "\"")));
    }

    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        using A = CommandLine::Action;
        QTest::newRow("none") << QStringList{} << A::Run;
        QTest::newRow("--help") << QStringList{"--help"} << A::Help;
        QTest::newRow("-h") << QStringList{"-h"} << A::Help;
        QTest::newRow("--version") << QStringList{"--version"} << A::Version;
        QTest::newRow("-v") << QStringList{"-v"} << A::Version;
        QTest::newRow("the first one counts") << QStringList{"-v", "--help"} << A::Version;
        QTest::newRow("Qt's own are left to Qt")
            << QStringList{"-platform", "offscreen", "-style", "fusion"} << A::Run;
        // The parser has to go on past an option it doesn't know and that option's value to find
        // -h.
        QTest::newRow("after a Qt option") << QStringList{"-style", "fusion", "-h"} << A::Help;
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QCOMPARE(parseCommandLine(arguments).action, action);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "test_desktop.moc"
