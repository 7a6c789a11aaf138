#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

namespace wp {

namespace {

template <class Fn>
bool bind(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

const CurlLibrary* load() {
    static CurlLibrary api;
    // The same library under the names Debian and others give its TLS flavours.
    void* lib = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl-nss.so.4"})
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) {
        std::fprintf(stderr, "wickputt: no download library (libcurl.so.4): %s\n", dlerror());
        return nullptr;
    }
    if (!bind(lib, "curl_global_init", api.global_init) || !bind(lib, "curl_easy_init", api.easy_init) ||
        !bind(lib, "curl_easy_setopt", api.easy_setopt) ||
        !bind(lib, "curl_easy_perform", api.easy_perform) ||
        !bind(lib, "curl_easy_cleanup", api.easy_cleanup)) {
        std::fprintf(stderr, "wickputt: the download library lacks %s\n", dlerror());
        return nullptr;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "wickputt: the download library would not start\n");
        return nullptr;
    }
    return &api;
}

}  // namespace

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* api = load();  // once, whichever thread comes first
    return api;
}

}  // namespace wp
