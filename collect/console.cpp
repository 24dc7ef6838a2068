#include "collect/console.hpp"

#include <csignal>
#include <cstdio>

void keep_running_without_a_reader()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN); // the write then fails with EPIPE
#endif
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
