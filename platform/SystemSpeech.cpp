#include "platform/SystemSpeech.h"

#include <QLocale>
#include <QThread>

#ifdef KURUN_HAVE_SPEECH
#include <QTextToSpeech>
#include <QVoice>
#elif defined(KURUN_HAVE_SAPI)
#include "platform/windows/SapiVoice.h"
#include <memory>
#endif

class SpeechWorker : public QObject {
public:
    SpeechWorker(QString engine, std::shared_ptr<std::atomic<bool>> ready,
                 std::shared_ptr<std::atomic<bool>> settled,
                 std::shared_ptr<std::atomic<int>> started, std::shared_ptr<std::atomic<bool>> busy)
        : engine_(std::move(engine)), ready_(std::move(ready)), settled_(std::move(settled)),
          started_(std::move(started)), busy_(std::move(busy)) {}

    // Runs on the speech thread.
    void start() {
        Busy inEngine(*busy_);
#ifdef KURUN_HAVE_SPEECH
        QStringList engines = QTextToSpeech::availableEngines();
        if (!engine_.isEmpty())
            engines = engines.contains(engine_) ? QStringList{engine_} : QStringList{};
        for (const QString& e : engines) {
            auto* tts = new QTextToSpeech(e, this);
            if (tts->state() == QTextToSpeech::Ready && useJapanese(*tts)) {
                tts_ = tts;
                connect(tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State st) {
                    if (st == QTextToSpeech::Speaking) ++*started_;
                });
                break;
            }
            delete tts;
        }
#elif defined(KURUN_HAVE_SAPI)
        auto voice = std::make_unique<SapiVoice>();
        if (voice->open()) sapi_ = std::move(voice);
#endif
        *ready_ = tts_ != nullptr || sapi_ != nullptr;
        *settled_ = true;
    }

    void speak(const QString& text) {
#ifdef KURUN_HAVE_SPEECH
        if (!tts_) return;
        Busy inEngine(*busy_);
        tts_->stop();
        tts_->say(text);
#elif defined(KURUN_HAVE_SAPI)
        if (!sapi_) return;
        Busy inEngine(*busy_);
        if (sapi_->speak(text)) ++*started_;
#else
        (void)text;
#endif
    }

private:
    // Marks a call into the engine, which may block for as long as the service does not answer.
    class Busy {
    public:
        explicit Busy(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
        ~Busy() { flag_ = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        std::atomic<bool>& flag_;
    };

#ifdef KURUN_HAVE_SPEECH
    static bool useJapanese(QTextToSpeech& tts) {
        for (const QLocale& l : tts.availableLocales()) {
            if (l.language() != QLocale::Japanese) continue;
            tts.setLocale(l);
            const QList<QVoice> voices = tts.availableVoices();
            if (voices.isEmpty()) continue;
            tts.setVoice(voices.first());
            return true;
        }
        return false;
    }
    QTextToSpeech* tts_ = nullptr;
#else
    QObject* tts_ = nullptr;
#endif
#ifdef KURUN_HAVE_SAPI
    std::unique_ptr<SapiVoice> sapi_; // made, used and ended on the speech thread
#else
    std::nullptr_t sapi_ = nullptr;
#endif
    QString engine_;
    std::shared_ptr<std::atomic<bool>> ready_;
    std::shared_ptr<std::atomic<bool>> settled_;
    std::shared_ptr<std::atomic<int>> started_;
    std::shared_ptr<std::atomic<bool>> busy_;
};

SystemSpeech::SystemSpeech(const QString& engine)
    : thread_(new QThread), ready_(std::make_shared<std::atomic<bool>>(false)),
      settled_(std::make_shared<std::atomic<bool>>(false)),
      started_(std::make_shared<std::atomic<int>>(0)),
      busy_(std::make_shared<std::atomic<bool>>(false)) {
    thread_->setObjectName(QStringLiteral("speech"));
    worker_ = new SpeechWorker(engine, ready_, settled_, started_, busy_);
}

void SystemSpeech::prepare() {
    if (prepared_) return;
    prepared_ = true;
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start(QThread::LowPriority);
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
}

SystemSpeech::~SystemSpeech() {
    if (!prepared_) {
        delete worker_;
        delete thread_;
        return;
    }
    thread_->quit();
    // An idle engine lets go in milliseconds. One still connecting or handing over a text can
    // block for seconds where the service does not answer, and cannot be interrupted: leave
    // that thread to the end of the process rather than hold up the program's exit.
    if (!*busy_ && thread_->wait(kQuitWaitMs)) {
        delete thread_;
        return;
    }
    *ready_ = false;
}

void SystemSpeech::say(const QString& text) {
    prepare();
    if (*settled_ && !*ready_) return;
    // Queued behind the engine's start, so a text said while it connects is spoken once it has.
    QMetaObject::invokeMethod(
        worker_, [w = worker_, text] { w->speak(text); }, Qt::QueuedConnection);
}

std::shared_ptr<Speech> makeSystemSpeech() {
#if defined(KURUN_HAVE_SPEECH) || defined(KURUN_HAVE_SAPI)
    return std::make_shared<SystemSpeech>();
#else
    return std::make_shared<Speech>();
#endif
}
