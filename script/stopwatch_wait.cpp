#include "script/stopwatch_wait.h"

#include "script/step.h"
#include "shell/runtime.h"

namespace vornu {

void WaitUntilElapsed(Runtime& runtime, Stopwatch& stopwatch, int64_t wait_ms, ParkedTime parked) {
    Clock& clock = runtime.clock();
    for (;;) {
        int64_t left_ms = wait_ms - stopwatch.Elapsed(clock);
        if (left_ms <= 0) {
            return;
        }
        if (parked == ParkedTime::kLeftOut) {
            // Stopped around every poll, not only when a request is seen first: one
            // arriving between a look and the poll would otherwise be served with
            // the stopwatch running.
            stopwatch.Stop(clock);
            PollPause(runtime);
            stopwatch.Resume(clock);
        } else {
            PollPause(runtime);
        }
        if (left_ms > 1) {
            clock.Sleep(1);
        } else {
            clock.Relax();
        }
    }
}

}  // namespace vornu
