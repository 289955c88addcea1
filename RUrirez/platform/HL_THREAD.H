// The worker pool: one worker per processor takes queued calls of int fn(int) in order;
// callers wait for a call by id with a time-out and read its int result.
#pragma once

// Starts one worker per processor. The second form sets the number of workers (0: every
// call runs on the caller's thread; 1: only forced calls go to the worker).
void THREAD_Init();
void THREAD_Init(int worker_count);

// Hands fn(arg) to the pool and returns its call id. With no workers, or one worker and
// force 0, the call runs at once on the caller's thread.
int THREAD_RunAsync(int (*fn)(int), int arg, int force);

// 1 when call id has finished, 0 when timeout_s seconds passed first (0 at once for timeout_s <= 0).
int THREAD_IsDone(int id, float timeout_s);

// The result of call id; 0 while it has not finished.
int THREAD_DoneValue(int id);

// Forgets call id once its result has been read.
void THREAD_Cleanup(int id);

// Stops the pool: each worker gets up to one second to finish its call; a worker still
// busy after that is left to end on its own and never touches freed memory.
void THREAD_Cleanup();

// Runs work(0) .. work(bands - 1), each once, on the pool's workers and the calling thread
// together, and returns when every band is done. The bands must not depend on one another.
// Main thread.
void THREAD_Bands(int bands, void (*work)(int band));

// Number of workers of the running pool (0 before THREAD_Init and after THREAD_Cleanup()).
extern int gCPUCount;
