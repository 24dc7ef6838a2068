#pragma once

// Holds back, from here on, the signals that ask a run to stop or warn it
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
// those the platform has; Ctrl-C and Ctrl-Break on Windows): the first that
// comes is noted and the run goes on, so that the table it is about to write
// is whole, or untouched where it was not yet opened. A signal that the run
// was started with ignored stays ignored throughout, asked without being
// changed. Once one has come, the next of any held kind acts at once with
// its default action, so that a table whose open blocks (a pipe that no one
// reads) can still be stopped. Called once, right before the table is
// opened: until then a signal ends the run at once, with nothing written.
void hold_interruptions();

// Ends the process by the signal held back since hold_interruptions, if one
// came, with that signal's default action, as it would have ended at once:
// status 128 + n in a POSIX shell, 3 on Windows. Called when everything the
// run has to say is out. Returns when no signal came.
void end_if_interrupted();
