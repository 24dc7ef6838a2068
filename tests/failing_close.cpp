// Preloaded into limity by the end-to-end test of a table whose close fails,
// as on NFS, which reports a failed write only when the file is closed:
// fclose and close of a file named limity.dat close it, then fail with EIO.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool is_table(int descriptor)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    const char* const name = std::strrchr(target, '/');
    return name != nullptr && std::strcmp(name, "/limity.dat") == 0;
}

template <typename Function> Function* next_definition(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fclose(std::FILE* stream)
{
    static auto* const real_fclose = next_definition<int(std::FILE*)>("fclose");
    const bool table = is_table(fileno(stream));
    const int result = real_fclose(stream);
    if (!table || result != 0)
        return result;
    errno = EIO;
    return EOF;
}

extern "C" int close(int descriptor)
{
    static auto* const real_close = next_definition<int(int)>("close");
    const bool table = is_table(descriptor);
    const int result = real_close(descriptor);
    if (!table || result != 0)
        return result;
    errno = EIO;
    return -1;
}
