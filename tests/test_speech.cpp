// One real run of the speech, where Qt's speech-dispatcher engine is installed: nothing connects
// until a reading is clicked, the first click speaks once a Japanese voice is found (without
// holding up the window), and the program ends.
// The run gets a private speech service whose sound goes to ALSA's null device, so that it needs
// no sound card and leaves nothing running (the service ends itself two seconds after).
#include "platform/SystemSpeech.h"
#include "tests/support/World.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef KURUN_HAVE_SPEECH
#include <QTextToSpeech>
#endif

class TestSpeech : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() {
#ifndef KURUN_HAVE_SPEECH
        QSKIP("built without Qt's text-to-speech");
#else
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            QSKIP("no speech-dispatcher engine for Qt's text-to-speech");
        QVERIFY(home_.isValid());
        const QDir home(home_.path());
        QVERIFY(home.mkpath(QStringLiteral("run")) &&
                home.mkpath(QStringLiteral("config/speech-dispatcher")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(home.filePath(QStringLiteral("config/speech-dispatcher/speechd.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("Timeout 2\n"
                   "AudioOutputMethod \"alsa\"\n"
                   "AudioALSADevice \"null\"\n"
                   "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                   "DefaultModule espeak-ng\n");
        conf.close();
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
#endif
    }

    // Where the service cannot be reached (speech-dispatcher missing, or its socket gone), the
    // engine settles without a voice, nothing is spoken and the program ends; under the
    // sanitizers this is the run that must leave no leak of the program's own.
    void withoutTheServiceNothingSpeaks() {
        const QByteArray address = qgetenv("SPEECHD_ADDRESS");
        qputenv("SPEECHD_ADDRESS",
                "unix_socket:" + QFile::encodeName(home_.filePath(QStringLiteral("none.sock"))));
        {
            auto speech = std::make_shared<SystemSpeech>(QStringLiteral("speechd"));
            speech->say(QStringLiteral("じゅうじ"));
            QTRY_VERIFY_WITH_TIMEOUT(speech->settled(), 60000);
            QVERIFY(!speech->available());
            speech->say(QStringLiteral("じゅうじ"));
            QCOMPARE(speech->started(), 0);
        }
        if (address.isNull())
            qunsetenv("SPEECHD_ADDRESS");
        else
            qputenv("SPEECHD_ADDRESS", address);
    }

    void clickSpeaks() {
#ifdef __SANITIZE_ADDRESS__
        // The speech library reads its list of some ten thousand voices with strstr, which the
        // sanitizer's string checks make take minutes.
        QSKIP("the speech library's voice list takes minutes under AddressSanitizer");
#endif
        if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
            QSKIP("no speech-dispatcher");
        auto speech = std::make_shared<SystemSpeech>(QStringLiteral("speechd"));
        // Connecting takes seconds; the window is built and answers meanwhile.
        World w(10, 8);
        Services s = w.services();
        s.speech = speech;
        KurunWindow win(QStringLiteral("ポポラン"), s);
        win.resize(700, 480);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QTest::qWait(200);
        QVERIFY(!speech->pending() && !speech->settled()); // not connected before it is wanted
        // The first click starts the connection, and what it asked for is spoken once it has.
        QTest::mouseClick(win.client(), Qt::LeftButton, {}, QPoint(500, 250));
        QVERIFY(speech->pending() || speech->settled());
        QTRY_VERIFY_WITH_TIMEOUT(speech->settled(), 60000);
        if (!speech->available()) QSKIP("no Japanese voice (espeak-ng) for speech-dispatcher");
        QTRY_VERIFY_WITH_TIMEOUT(speech->started() >= 1, 30000);
    }
};

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
