// The 15-bit pseudo-random generator the problem sets are drawn with.
#pragma once
#include <cstdint>

// rand() gives 0..32767.
class Random {
public:
    void randomize(uint32_t seed) { state_ = seed; }
    int rand() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // 0 .. n - 1, as rand() * n / 32768 in 32-bit arithmetic.
    int random(int n) { return static_cast<int>(static_cast<int32_t>(rand()) * n / 32768); }
    uint32_t state() const { return state_; }

private:
    uint32_t state_ = 1;
};
