/*
 * Runs one function to its end on a thread of chosen stack size while the caller blocks.
 */
#include "lib/LargeStack.h"

#include <pthread.h>

namespace {

struct Job {
    void (*fn)(void*);
    void* arg;
};

void* runJob(void* p) {
    Job* job = static_cast<Job*>(p);
    job->fn(job->arg);
    return nullptr;
}

} // namespace

bool runOnLargeStack(size_t size, void (*fn)(void*), void* arg) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    Job job = {fn, arg};
    pthread_t thread;
    bool started =
        pthread_attr_setstacksize(&attr, size) == 0 && pthread_create(&thread, &attr, runJob, &job) == 0;
    pthread_attr_destroy(&attr);
    // The join must come before returning: job lives in this frame and the thread reads it.
    if (started) pthread_join(thread, nullptr);
    return started;
}
