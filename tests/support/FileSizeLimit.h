// A call made under a file size limit: with SIGXFSZ ignored, a write past
// the limit fails with EFBIG, as a write to a full disk fails, without a
// hook in the code under test.
#pragma once

#include <csignal>
#include <sys/resource.h>

// The answer of `call` made under a file size limit of `bytes`; the limit
// and the signal's handling are put back afterwards.
template <class Call> auto withFileSizeLimit(rlim_t bytes, Call call) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limit{bytes < before.rlim_max ? bytes : before.rlim_max, before.rlim_max};
    const sighandler_t signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    struct PutBack {
        rlimit limit;
        sighandler_t signal;
        ~PutBack() {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, signal);
        }
    } putBack{before, signalBefore};
    return call();
}
