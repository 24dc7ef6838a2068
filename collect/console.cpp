#include "collect/console.hpp"

#include <csignal>
#include <cstdio>

void keep_running_without_a_reader()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // the write then fails with EPIPE
#endif
}

void buffer_messages()
{
    // The C runtime's own choice differs: Windows writes each message to a
    // pipe on its own, and a terminal is written line by line.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
}

bool messages_delivered()
{
    // The error flag stays set from the first failed write on.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

void report_lost_messages()
{
    std::fputs("Nie mozna wypisac komunikatow \n", stderr);
}
