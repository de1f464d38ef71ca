// Group 7: script timers and the timed wait.
#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/runtime_error.h"
#include "script/step.h"
#include "script/stopwatch_wait.h"

namespace vornu {

namespace {

// Timer numbers outside the table are reported as an element beyond a table of
// the timer count (array number -1).
Stopwatch& TimerFor(Runtime& runtime, int32_t number) {
    // With 10 timers the numbers 0 to 9 are accepted, and 10 raises error 21 with the texts "10",
    // "-1" and "10". The indexing below depends on that call not returning.
    int32_t count = static_cast<int32_t>(runtime.timers.size());
    if (number < 0 || number >= count) {
        RaiseRuntimeError(runtime, 21, std::to_string(count), "-1", std::to_string(number));
    }
    return runtime.timers[static_cast<size_t>(number)];
}

void TimerStart(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    TimerFor(runtime, Num(runtime, 1)).Start(runtime.clock());
}

void TimerStop(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    TimerFor(runtime, Num(runtime, 1)).Stop(runtime.clock());
}

// Moves the start forward by the time spent stopped: started at 1000, stopped at 1500 and resumed
// at 1800, the timer starts from 1300 and reads on from 500. A running timer is unchanged.
void TimerResume(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    TimerFor(runtime, Num(runtime, 1)).Resume(runtime.clock());
}

void TimerRead(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    Num(runtime, 2) = TimerFor(runtime, Num(runtime, 1)).Elapsed(runtime.clock());
}

// Uses a stopwatch of its own, so no script timer is disturbed. An operand of zero or less returns
// at once, without a pause poll.
void Wait(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Stopwatch stopwatch;
    stopwatch.Start(runtime.clock());
    WaitUntilElapsed(runtime, stopwatch, Num(runtime, 1), ParkedTime::kCounts);
}

constexpr HandlerEntry kHandlers[] = {
    {700, &TimerStart}, {701, &TimerStop}, {702, &TimerResume}, {703, &TimerRead}, {704, &Wait},
};

}  // namespace

std::span<const HandlerEntry> TimerHandlers() {
    return kHandlers;
}

}  // namespace vornu
