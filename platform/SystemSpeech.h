// Speech through Qt's text-to-speech, on a thread of its own: connecting to the speech service
// can take seconds (or never end where the service hangs), and the window must not wait.
#pragma once
#include "platform/Services.h"

#include <QObject>
#include <atomic>

class QThread;
class SpeechWorker;

class SystemSpeech : public Speech {
public:
    // `engine` empty: the first engine that has a Japanese voice.
    explicit SystemSpeech(const QString& engine = {});
    ~SystemSpeech() override;

    void prepare() override;
    bool available() const override { return *ready_; }
    bool pending() const override { return prepared_ && !*settled_; }
    void say(const QString& text) override;

    // Whether the engine has been asked (after `prepare`) and has answered, with or without a
    // voice.
    bool settled() const { return *settled_; }
    // Texts the engine has begun to speak.
    int started() const { return *started_; }

private:
    QThread* thread_;
    SpeechWorker* worker_;
    bool prepared_ = false;
    // Shared with the worker, which may outlive this object if its engine never answers.
    std::shared_ptr<std::atomic<bool>> ready_;
    std::shared_ptr<std::atomic<bool>> settled_;
    std::shared_ptr<std::atomic<int>> started_;
    std::shared_ptr<std::atomic<bool>> busy_; // the worker is inside a call into the engine
    // How long quitting waits for an idle engine to close.
    static constexpr unsigned long kQuitWaitMs = 250;
};
