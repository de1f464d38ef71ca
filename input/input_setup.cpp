/*
 * Readies the state in runtime.input for polls and RectLists, and frees the lists at shutdown.
 */
#include "input/input_setup.h"

#include "shell/runtime.h"

namespace vornu {

void SetUpInput(Runtime& runtime) {
    runtime.input.held.ClearAll();
    runtime.input.poll_stopwatch.Start(runtime.clock());
    // The table's size comes from the install configuration, which must be loaded by now.
    AllocateRectLists(runtime);
}

void ShutDownInput(Runtime& runtime) {
    ReleaseRectLists(runtime);
}

}  // namespace vornu
