#include "collect/console.hpp"

#include <csignal>
#include <cstdio>

void keep_running_when_writes_fail()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // the write then fails with EPIPE
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
#endif
}

void buffer_messages()
{
    // The C runtime's own choice differs from system to system: a terminal
    // is written line by line, and a pipe a page at a time or at every
    // message. The block is given, not only its size: glibc ignores the size
    // without one and takes the file system's block size, which a cluster's
    // file system may make 1 MiB.
    static char block[4096];
    std::setvbuf(stdout, block, _IOFBF, sizeof block);
}

void write_message(std::initializer_list<const char*> pieces)
{
    for (const char* const piece : pieces)
        std::fputs(piece, stdout);
}

bool messages_delivered()
{
    // The error flag stays set from the first failed write on.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

void report_lost_messages(const char* unsaid)
{
    if (unsaid != nullptr)
        std::fputs(unsaid, stderr);
    std::fputs("Nie mozna wypisac komunikatow \n", stderr);
}
