#pragma once

namespace casino::server {

// Gives SQLite mutexes that spin a little before they sleep.
//
// Every read transaction takes and drops the shared WAL index's locks, and each of
// those steps runs under one mutex that every connection to the file shares, with a
// file-lock system call inside it. With one reader per I/O thread the threads meet on
// that mutex all the time. SQLite's own mutexes put a thread to sleep at the first
// meeting, and the owner's release must then wake it: two system calls and a trip
// through the scheduler, for a lock held a microsecond. An I/O thread asleep there
// holds up every connection it owns, which is what stretched the slowest replies.
// glibc's adaptive mutexes spin for about that long first.
//
// Must run before SQLite initialises; it returns false, and SQLite keeps its own
// mutexes, when it is too late.
bool UseSpinningSqliteMutexes();

} // namespace casino::server
