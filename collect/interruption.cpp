#include "collect/interruption.hpp"

#include <csignal>

namespace {

// The signals held back; those that the platform lacks are left out.
constexpr int held_signals[] = {
    SIGINT, SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGBREAK
    SIGBREAK, // Ctrl-Break
#endif
};

// The signal that came, 0 while none has.
volatile std::sig_atomic_t held = 0;

extern "C" void note_interruption(int signal)
{
    // The first is noted; a later one acts at once. (Windows has already set
    // this signal back to its default before calling here.)
    if (held == 0)
        held = signal;
    for (const int each : held_signals)
        std::signal(each, SIG_DFL);
}

} // namespace

void hold_interruptions()
{
    for (const int each : held_signals) {
        // Asked by setting the default first: a signal that comes in between
        // ends the run as one in the sweep does, before the table is opened.
        if (std::signal(each, SIG_DFL) == SIG_IGN)
            std::signal(each, SIG_IGN);
        else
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
