#pragma once

namespace vornu {

struct Runtime;

// 904: waits for the decide key list with the animated click-wait cursor at the
// current window's bottom-right corner, serving the menu and skip buttons, the
// click regions and the menu meanwhile. The skip key list and text skip end it
// at once; in the choice window it does nothing.
void ClickWait(Runtime& runtime);

}  // namespace vornu
