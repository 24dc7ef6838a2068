#pragma once

#include <initializer_list>

// Lets a write fail like any other failed write, rather than end the
// process, where the system would send a signal for it: a write to a pipe
// that has no reader left, and one past the limit on the size of files that
// a batch system sets for a job (ulimit -f). A reader that leaves early, or a
// table or messages larger than the limit, then cannot cost the run its
// message and its status. Does nothing where there are no such signals
// (Windows).
void keep_running_when_writes_fail();

// Has standard output gathered in blocks of 4 KiB, whatever it is (a
// terminal, a pipe, a file): the messages go out as a block fills and at
// the end of the sweep, a block a write where the C runtime writes what it
// is given (on Windows, its text mode, which turns each line end into CR LF,
// passes a block on in smaller pieces). Called before anything is written.
void buffer_messages();

// Writes a console message to standard output, its pieces back to back,
// into the block that buffer_messages sets. (Windows's printf would write
// out the block at every message.)
void write_message(std::initializer_list<const char*> pieces);

// Flushes standard output and yields whether every console message written
// so far reached it. Once a message is lost it keeps yielding false. A run
// with no message to write yields true even when standard output is closed.
bool messages_delivered();

// Writes to standard error `unsaid`, a console message that must reach the
// user even though standard output failed (nullptr for none), then "Nie
// mozna wypisac komunikatow \n": some console messages could not be written
// to standard output.
void report_lost_messages(const char* unsaid);
