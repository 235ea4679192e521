// A file-size limit for failed-write tests.
#pragma once
#include <csignal>
#include <sys/resource.h>

// Lets files of this process grow to `bytes` only while it lives; root cannot escape it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        // SIGXFSZ at its default action, which ends the process: the program's own writes
        // must turn the limit into a failed write.
        oldHandler_ = std::signal(SIGXFSZ, SIG_DFL);
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    struct rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};
