// Speech through the browser's own speech synthesis, in a Japanese voice where the device has
// one; silent where it has none.
#pragma once
#include "platform/Services.h"

class WebSpeech : public Speech {
public:
    void prepare() override;
    bool available() const override;
    bool pending() const override;
    void say(const QString& text) override;
};
