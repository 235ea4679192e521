// libFuzzer harness: whatever bytes the settings files hold, reading them gives a usable record.
#include "core/coursefile.h"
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
    // The same bytes as NOBARIK2.SET: choices in range that read back as they are written.
    const CourseSettings c = decodeCourse(bytes);
    const int level = static_cast<int>(c.level);
    if (level < 0 || level >= kLevels || c.stepUpRun < 0 || c.stepUpRun > kStepUpRunMax)
        std::abort();
    bool courseUsed = false;
    if (!(decodeCourse(encodeCourse(c), &courseUsed) == c) || !courseUsed) std::abort();
    return 0;
}
