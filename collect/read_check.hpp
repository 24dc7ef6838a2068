#pragma once

#include <string>

// Whether reading the file at `path` from its start to its end fails, as
// reading a directory or a file on a failing disk does; told by the C
// stream's error flag, which every standard library sets alike. A pipe or a
// device is not read again, since a second read would not see what the first
// saw: for those, and for a file that is gone, it yields false. Reads the
// file whole, in constant memory; the caller must have closed it first, so
// that one file stays open at a time.
bool read_fails(const std::string& path);
