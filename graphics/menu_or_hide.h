#pragma once

namespace vornu {

struct Runtime;

// The menu of a click wait: the message windows and the Images hidden with them
// go away while the menu script runs to its end, or, without a menu script, in
// hide mode until the cancel key list is pressed again (with the scene dragged
// within the drag ranges meanwhile). Then everything comes back as it was.
void RunMenuOrHide(Runtime& runtime);

}  // namespace vornu
