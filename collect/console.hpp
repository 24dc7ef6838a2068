#pragma once

// Lets a write to a pipe that has no reader left fail like any other failed
// write, rather than end the process, so that a reader that leaves early
// cannot cost the table. Does nothing where there are no such signals.
void keep_running_without_a_reader();

// Has standard output written in blocks of 4 KiB, whatever it is (a
// terminal, a pipe, a file) and on every platform: the messages go out as a
// block fills and at the end of the sweep. Called before anything is written.
void buffer_messages();

// Writes a console message to standard output, its three pieces back to
// back, into the block that buffer_messages sets. (Windows's printf would
// write out the block at every message.)
void write_message(const char* first, const char* second, const char* third);

// Flushes standard output and yields whether every console message written
// so far reached it. Once a message is lost it keeps yielding false. A run
// with no message to write yields true even when standard output is closed.
bool messages_delivered();

// Writes "Nie mozna wypisac komunikatow \n" to standard error: some console
// messages could not be written to standard output.
void report_lost_messages();
