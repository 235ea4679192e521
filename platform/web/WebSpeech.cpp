#include "platform/web/WebSpeech.h"

#include <emscripten.h>

// clang-format off: JavaScript, which a C++ formatter and the preprocessor respace (no ===
// or regular expressions in here).
// The browser lists its voices some time after the page asks (Chrome fires voiceschanged), and
// some never fire it: after three seconds without a Japanese voice there is none. A text said
// meanwhile is spoken when the voice comes.
EM_JS(void, kurun_speech_prepare, (), {
    if (Module.kurunSpeech) return;
    var s = Module.kurunSpeech = {voice : null, settled : false, waiting : null};
    s.speak = function(text) {
        var u = new SpeechSynthesisUtterance(text);
        u.voice = s.voice;
        u.lang = s.voice.lang;
        speechSynthesis.cancel(); // a new text cuts off the one still being spoken
        speechSynthesis.speak(u);
    };
    var synth = (typeof speechSynthesis != 'undefined') ? speechSynthesis : null;
    if (!synth || typeof SpeechSynthesisUtterance == 'undefined') {
        s.settled = true;
        return;
    }
    function look() {
        var voices = synth.getVoices() || [];
        var ja = voices.filter(function(v) {
            var lang = String(v.lang).toLowerCase();
            return lang == 'ja' || lang.indexOf('ja-') == 0 || lang.indexOf('ja_') == 0;
        });
        if (!ja.length || s.voice) return;
        s.voice = ja.find(function(v) { return v.localService; }) || ja[0];
        s.settled = true;
        if (s.waiting != null) s.speak(s.waiting);
        s.waiting = null;
    }
    look();
    if (!s.settled) {
        synth.addEventListener('voiceschanged', look);
        setTimeout(
            function() {
                s.settled = true;
                s.waiting = null;
            },
            3000);
    }
});

EM_JS(int, kurun_speech_state, (), {
    var s = Module.kurunSpeech;
    if (!s) return 0;
    return (s.voice ? 1 : 0) | (s.settled ? 0 : 2);
});

EM_JS(void, kurun_speech_say, (const char* text), {
    var s = Module.kurunSpeech;
    if (!s) return;
    if (s.voice)
        s.speak(UTF8ToString(text));
    else if (!s.settled)
        s.waiting = UTF8ToString(text);
});

// clang-format on

void WebSpeech::prepare() {
    kurun_speech_prepare();
}

bool WebSpeech::available() const {
    return kurun_speech_state() & 1;
}

bool WebSpeech::pending() const {
    return kurun_speech_state() & 2;
}

void WebSpeech::say(const QString& text) {
    prepare();
    kurun_speech_say(text.toUtf8().constData());
}

std::shared_ptr<Speech> makeSystemSpeech() {
    return std::make_shared<WebSpeech>();
}
