#include "collect/interruption.hpp"

#include <csignal>
#include <cstddef>
#include <iterator>

#ifndef _WIN32
#include <signal.h> // sigaction, which asks a disposition without changing it
#endif

namespace {

// The signals held back; those that the platform lacks are left out. Each
// ends a process by default, and is sent to end or warn a job: not SIGXFSZ,
// which the writes set aside (keep_running_when_writes_fail).
constexpr int held_signals[] = {
    SIGINT,  // Ctrl-C
    SIGTERM, // a batch system's at its time limit, or kill's
#ifdef SIGHUP
    SIGHUP, // the terminal closed
#endif
#ifdef SIGQUIT
    SIGQUIT, // Ctrl-\ on a terminal
#endif
#ifdef SIGUSR1
    SIGUSR1, // a batch system's warning before its time limit, as is SIGUSR2
#endif
#ifdef SIGUSR2
    SIGUSR2,
#endif
#ifdef SIGALRM
    SIGALRM, // an alarm that a job's script set
#endif
#ifdef SIGXCPU
    SIGXCPU, // the limit on processor time
#endif
#ifdef SIGBREAK
    SIGBREAK, // Ctrl-Break
#endif
};

// The signals given the handler, in the order of held_signals; 0 for one
// that the run was started with ignored, or not yet set up. Written before
// the handler that reads it is set.
volatile std::sig_atomic_t handled[std::size(held_signals)] = {};

// The signal that came, 0 while none has.
volatile std::sig_atomic_t held = 0;

extern "C" void note_interruption(int signal)
{
    if (held != 0) {
        // A second, come before the defaults were set (here, or by the set-up
        // after the first came): it acts at once.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    // The first is noted; a later one acts at once. (Windows has already set
    // this signal back to its default before calling here.)
    held = signal;
    for (const std::sig_atomic_t each : handled)
        if (each != 0)
            std::signal(each, SIG_DFL);
}

// Whether the run was started with `signal` ignored, asked without changing
// it: a signal that comes meanwhile is ignored still. On Windows every signal
// starts at its default, and a Ctrl-C that the console ignores never comes.
bool ignored_from_the_start([[maybe_unused]] int signal)
{
#ifndef _WIN32
    struct sigaction action = {};
    return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
#else
    return false;
#endif
}

} // namespace

void hold_interruptions()
{
    for (std::size_t i = 0; i < std::size(held_signals); ++i) {
        const int each = held_signals[i];
        if (ignored_from_the_start(each))
            continue;
        handled[i] = each;
        std::signal(each, note_interruption);
    }
}

void end_if_interrupted()
{
    const int signal = held;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
