#pragma once

namespace vornu {

struct Runtime;

// The screenshot key, checked on every message before anything else: while F1 is
// down the script thread rests; once it is up the back buffer goes to the next CG
// file, and the script thread goes on unless a runtime error has stopped it.
void CheckScreenshotKey(Runtime& runtime);

}  // namespace vornu
