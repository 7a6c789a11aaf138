#pragma once
// The download library, loaded the first time a download starts rather than with the program:
// it brings some thirty libraries of its own (TLS, compression, name lookup), whose loading
// would delay every start, also the many runs that never download anything.
#include <curl/curl.h>

namespace wp {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL* c, CURLoption option, ...) = nullptr;
    CURLcode (*easy_perform)(CURL* c) = nullptr;
    void (*easy_cleanup)(CURL* c) = nullptr;
};

// The library with its global set-up done, or null when it cannot be loaded (then said once on
// standard error; downloads then fail as a network without answers would). Safe from any thread.
const CurlLibrary* curlLibrary();

}  // namespace wp
