#pragma once

#include <array>

namespace vornu {

// What scripts have made of the menu: the top-level entries by position and the
// two items they may grey. The menu itself reads this when it is drawn.
struct MenuState {
    std::array<bool, 4> top_level_enabled{true, true, true, true};
    bool settings_enabled = true;         // 40004 "環境設定"
    bool return_to_title_enabled = true;  // 40024 "タイトルに戻る"
    bool text_skip = false;               // 40017 "文章スキップ"
};

}  // namespace vornu
