// libFuzzer harness: whatever bytes the settings file holds, reading it gives a usable record.
#include "core/settingsfile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool usedFile = false;
    const Settings s = decodeSettings(bytes, &usedFile);
    if (!settingsValid(s) || s.touroku != 0) std::abort();
    if (usedFile) {
        // A file that was taken reads back to the same 32 bytes it started with.
        if (bytes.left(kSettingsFileSize) != encodeSettings(s)) std::abort();
    } else {
        const Settings d = defaultSettings();
        if (std::memcmp(&s, &d, sizeof s) != 0) std::abort();
    }
    if (encodeSettings(s).size() != kSettingsFileSize) std::abort();
    return 0;
}
