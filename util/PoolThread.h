#pragma once
// Runs a job on one of the threads the system's thread pool keeps. A new
// thread is dear under Wine (its first megabyte of stack is cleared when it
// starts and unmapped when it ends: milliseconds of CPU on a small machine);
// the pool's threads serve job after job. A job that waits (for the network)
// only keeps its own thread: the pool adds threads while all are busy.

#include <functional>

// False, and the job does not run, when the pool would not take it. Throws
// std::bad_alloc when the job cannot be copied.
bool RunOnPoolThread(std::function<void()> job);
