// Linked into the statically linked test programs of the cross builds.
// GoogleTest can stream its results to a network address, for which it calls
// getaddrinfo; the C library's, linked statically, would need the system's
// shared name-service libraries at run time, and the linker warns of that.
// The tests never stream their results: these take its place, and tell any
// caller that no name can be looked up.

#include <netdb.h>

extern "C" int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo** result) noexcept
{
    *result = nullptr;
    return EAI_FAIL;
}

extern "C" void freeaddrinfo(addrinfo*) noexcept {}

extern "C" const char* gai_strerror(int) noexcept
{
    return "names are not looked up in these tests";
}
