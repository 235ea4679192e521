/*
 * Finds a Japanese voice through SAPI and speaks text with it in the background. `open` comes
 * first: it joins COM, lists the matching voice tokens and binds the first one to `voice_`.
 * `speak` refuses while `voice_` is null, and the destructor lets go in reverse order.
 */
#include "platform/windows/SapiVoice.h"

#include <initguid.h> // the CLSIDs of sapi.h defined here

#include <objbase.h>
#include <sapi.h>
#include <windows.h>

namespace {

template <typename T> void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

QString description(ISpObjectToken* token) {
    wchar_t* text = nullptr;
    // The token's default value is its description.
    if (FAILED(token->GetStringValue(nullptr, &text)) || !text) return {};
    // Copied before the buffer, which the caller owns, is freed.
    const QString s = QString::fromWCharArray(text);
    CoTaskMemFree(text);
    return s;
}

} // namespace

SapiVoice::~SapiVoice() {
    // Silences speech still running; the voice must then be released before COM is left.
    if (voice_) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    release(voice_);
    if (com_) CoUninitialize();
}

bool SapiVoice::open() {
    if (voice_) return true;
    // S_FALSE (joined before) must be balanced too; another apartment on this thread is not ours.
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    if (!com_) return false;
    ISpObjectTokenCategory* category = nullptr;
    IEnumSpObjectTokens* tokens = nullptr;
    ISpObjectToken* chosen = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                   __uuidof(ISpObjectTokenCategory),
                                   reinterpret_cast<void**>(&category))) &&
        SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
        // 411: Japanese, the language attribute of a voice's token.
        SUCCEEDED(category->EnumTokens(L"Language=411", nullptr, &tokens)) && tokens) {
        ISpObjectToken* token = nullptr;
        ULONG got = 0;
        // Each token arrives with a reference to give back: the first is kept in `chosen` until
        // SetVoice, later ones are released at once. Three voices give three names and one held
        // token.
        while (tokens->Next(1, &token, &got) == S_OK && got == 1) {
            voices_ << description(token);
            if (!chosen)
                chosen = token;
            else
                token->Release();
            token = nullptr;
        }
    }
    release(tokens);
    release(category);
    if (!chosen) return false;
    HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                  reinterpret_cast<void**>(&voice_));
    if (SUCCEEDED(hr)) hr = voice_->SetVoice(chosen);
    chosen->Release();
    // A voice that refused the Japanese token is dropped, so `speak` cannot use the default one.
    if (FAILED(hr)) release(voice_);
    return voice_ != nullptr;
}

bool SapiVoice::speak(const QString& text) {
    if (!voice_) return false;
    const std::wstring w = text.toStdWString();
    // SPF_IS_NOT_XML has a "<" in the text read as a character, not as markup.
    return SUCCEEDED(
        voice_->Speak(w.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr));
}
