#pragma once

namespace vornu {

struct Runtime;

// Text skip on or off; the check mark of its menu item always follows it.
void SetTextSkip(Runtime& runtime, bool on);

}  // namespace vornu
