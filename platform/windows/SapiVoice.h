// Windows' own speech, SAPI 5's ISpVoice, with a Japanese voice where Windows has one. Used on
// the speech thread only: COM objects of a multithreaded apartment stay on it.
#pragma once
#include <QString>
#include <QStringList>

struct ISpVoice;

class SapiVoice {
public:
    SapiVoice() = default;
    ~SapiVoice();
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    // Joins COM on the calling thread and takes the first Japanese voice; false when there is
    // none (or no SAPI at all).
    bool open();
    // Cuts off what is being spoken and starts `text`; returns at once.
    bool speak(const QString& text);
    // The Japanese voices Windows lists, by description (known after `open`).
    QStringList voices() const { return voices_; }

private:
    ISpVoice* voice_ = nullptr;
    bool com_ = false;
    QStringList voices_;
};
