// What a piece of work cost this thread: its CPU time (on a shared machine,
// what the work cost, not how long others held the processor) and the page
// faults it took (fresh memory shows there first).
#pragma once

#include <sys/resource.h>

#include <ctime>

// CPU time of this thread in ms.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Page faults this thread has taken so far (those served without reading
// from disk: fresh pages among them).
inline long ThreadPageFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt;
}
