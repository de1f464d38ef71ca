/*
 * Describes the script instruction set as one constant table, which gives each instruction number
 * a mnemonic and a compact layout string for the fields that follow the number in the code.
 * Entries are found by number with a binary search or by mnemonic with a linear scan, and both
 * lookups hand out pointers into the table itself. ParseLayout turns a layout string into a list
 * of typed fields. It works on any string it is given and does not consult the table, so a caller
 * first finds an entry and then parses its layout.
 */
#include "script/formats/instruction_table.h"

#include <algorithm>
#include <array>

namespace vornu {

namespace {

// Entries must stay in strictly ascending order of number, because FindInstruction searches by
// halving and could miss entries in an unsorted table. Gaps are allowed, as between 33 and 100. In
// a layout, N is a number, S a string, A an operand of any kind, @ a jump offset and # a count; a
// leading > marks an operand that is written and a trailing star one that repeats. For example,
// 121 with "N >N N" fills its second operand from a file, while 123 with "N N N" only reads its
// operands.
constexpr InstructionInfo kInstructions[] = {
    // Arithmetic, comparison and strings.
    {1, "add", "N N >N"},
    {2, "sub", "N N >N"},
    {3, "mul", "N N >N"},
    {4, "div", "N N >N"},
    {5, "mod", "N N >N"},
    {6, "set", "N >N"},
    {7, "and", "N N >N"},
    {8, "or", "N N >N"},
    {9, "xor", "N N >N"},
    {10, "not", "N >N"},
    {11, "lnot", "N >N"},
    {12, "land", "N N >N"},
    {13, "lor", "N N >N"},
    {14, "eq", "N N >N"},
    {15, "ne", "N N >N"},
    {16, "lt", "N N >N"},
    {17, "gt", "N N >N"},
    {18, "le", "N N >N"},
    {19, "ge", "N N >N"},
    {20, "shl", "N N >N"},
    {21, "sar", "N N >N"},
    {22, "concat", "S S >S"},
    {23, "scopy", "S >S"},
    {24, "seq", "S S >N"},
    {25, "sne", "S S >N"},
    {26, "inc", ">N"},
    {27, "dec", ">N"},
    {28, "addto", "N >N"},
    {29, "subfrom", "N >N"},
    {30, "mulby", "N >N"},
    {31, "divby", "N >N"},
    {32, "modby", "N >N"},
    {33, "append", "S >S"},
    // Control flow and script calls.
    {100, "ifz", "N"},
    {108, "branch", "N @ @"},
    {109, "gosub_if", "N @ @"},
    {110, "goto", "@"},
    {111, "gosub", "@"},
    {112, "gotofile", "# S N*"},
    {113, "gosubfile", "# S N*"},
    {114, "return", ""},
    {115, "drop_callers", ""},
    {116, "end", ""},
    {117, "set_cells", "# >N N*"},
    {118, "set_strings", "# >S S*"},
    // Data files and the system.
    {120, "fopen", "N S N"},
    {121, "fread_n", "N >N N"},
    {122, "fread_s", "N >S N"},
    {123, "fwrite_n", "N N N"},
    {124, "fwrite_s", "N S N"},
    {125, "fseek", "N N N"},
    {126, "fclose", "N"},
    {127, "fdelete", "S"},
    {128, "fcopy", "S S"},
    {129, "fexists", "S >N"},
    {130, "menu2_on", ""},
    {131, "menu2_off", ""},
    {132, "menu3_on", ""},
    {133, "menu3_off", ""},
    {134, "save", "N"},
    {135, "load", "N"},
    {136, "write_settings", ""},
    {137, "set_fullscreen", "N"},
    {138, "get_fullscreen", ">N"},
    {139, "is_fullscreen", ">N"},
    {140, "fill_cells", ">N N N"},
    {141, "slot_load", "N S"},
    {142, "slot_call", "N"},
    {143, "slot_unload", "N"},
    {150, "file_date", "S >N >N >N"},
    {151, "file_time", "S >N >N >N"},
    {152, "today", ">N >N >N"},
    {153, "now", ">N >N >N"},
    {154, "settings_menu", "N"},
    {156, "title_menu", "N"},
    {160, "mkdir", "S"},
    // Images.
    {200, "frame", "N"},
    {201, "image_new", "N N N N N N N"},
    {202, "image_new_frames", "N N N N N"},
    {203, "image_delete", "N"},
    {204, "image_x", "N N N"},
    {205, "image_y", "N N N"},
    {206, "image_layer", "N N"},
    {207, "image_fixed", "N N"},
    {208, "image_frames", "N N"},
    {209, "image_visible", "N N"},
    {210, "image_animate", "N N N N N N"},
    {211, "image_animating", "N >N"},
    {212, "pic_load", "N N S"},
    {213, "pic_copy", "N N N N N N N N N N N"},
    {214, "pic_fill", "N N N N N N N"},
    {215, "pic_text", "N N N N S"},
    {216, "image_hide_with_messages", "N"},
    {217, "image_keep_with_messages", "N"},
    {218, "pic_tint", "N N N N N N N N"},
    {219, "pic_blend", "N N N N N N N N N N N"},
    {220, "image_effect_active", "N >N"},
    {221, "image_get_visible", "N >N"},
    {222, "image_get_x", "N >N"},
    {223, "image_get_y", "N >N"},
    {224, "image_get_layer", "N >N"},
    {225, "image_clip", "N N N N N"},
    {226, "pic_width", "N N >N"},
    {227, "pic_height", "N N >N"},
    {228, "pic_stretch", "N N N N N N N N N N N N N"},
    {229, "pic_place_or_cut", "N N N N N N N"},
    {230, "pictext_size", "N"},
    {231, "pictext_colour", "N"},
    {232, "pictext_weight", "N"},
    {233, "pictext_shadow", "N"},
    {234, "pictext_face", "N"},
    {236, "pic_clear", "N N N"},
    {237, "pic_alpha_draw", "N N N N N N N N N N"},
    {238, "pic_alpha_cut", "N N N N N N"},
    {239, "image_interval", "N N"},
    {240, "pic_colorize", "N N N N N N N"},
    {241, "image_new_system", "N N N N N N N"},
    {242, "image_load", "N S N N N N"},
    {243, "pic_blend_alpha", "N N N N N N N N N N N"},
    {250, "scroll_x", "N N"},
    {251, "scroll_y", "N N"},
    {252, "image_load_again", "N S N N N N"},
    {253, "get_scroll_x", ">N"},
    {254, "get_scroll_y", ">N"},
    {260, "present", ""},
    {261, "screen_draw", "N N N N N N N N"},
    {262, "screen_stretch", "N N N N N N N N N N"},
    {263, "screen_window", "N N N N"},
    {264, "screen_fill", "N N N N N"},
    {265, "screen_clear", "N"},
    {266, "screen_tint", "N N N N N N"},
    {267, "screen_blend", "N N N N N N N N N"},
    // Image effects.
    {300, "fx_clear", "N"},
    {301, "fx_zoom", "N N N N N N N"},
    {302, "fx_stagger_hblinds", "N N N"},
    {303, "fx_stagger_vblinds", "N N N"},
    {304, "fx_wave", "N N N N N N"},
    {305, "fx_fade", "N N N N"},
    {306, "fx_hblinds", "N N N"},
    {307, "fx_vblinds", "N N N"},
    {308, "fx_wrap_scroll", "N N N"},
    {309, "fx_tint", "N N N"},
    {310, "fx_iris", "N N N N"},
    {311, "fx_iris_at", "N N N N N N"},
    {312, "fx_wipe_top", "N N"},
    {313, "fx_wipe_bottom", "N N"},
    {314, "fx_mirror", "N"},
    {315, "fx_mirror_lr", "N"},
    {316, "fx_mirror_tb", "N"},
    {317, "fx_slide_in_h", "N N N N"},
    {318, "fx_slide_out_h", "N N N N"},
    {319, "fx_slide_in_v", "N N N N"},
    {320, "fx_slide_out_v", "N N N N"},
    {321, "fx_mosaic", "N N N N"},
    {322, "fx_tiles", "N N N"},
    {323, "fx_comb_in_h", "N N N N"},
    {324, "fx_comb_in_v", "N N N N"},
    {325, "fx_comb_out_h", "N N N N"},
    {326, "fx_comb_out_v", "N N N N"},
    {327, "fx_blur", "N"},
    {328, "fx_shake", "N N N N"},
    {329, "fx_split_lr", "N N"},
    {330, "fx_split_tb", "N N"},
    {331, "fx_ragged_wipe", "N N N N"},
    {332, "fx_clock_cw", "N N"},
    {333, "fx_clock_ccw", "N N"},
    {334, "fx_zoom_at", "N N N N N N"},
    {335, "fx_rotate", "N N N"},
    {398, "fx_step", "N"},
    {399, "fx_run", "N N"},
    // Graphic lists.
    {400, "glist_new", "N"},
    {401, "glist_delete", "N"},
    {402, "glist_add_blank", "N N N"},
    {403, "glist_insert_blank", "N N N N"},
    {404, "glist_remove", "N N"},
    {405, "glist_add", "N S"},
    {406, "glist_insert", "N N S"},
    {407, "glist_split", "N S N N"},
    {408, "glist_count", "N >N"},
    {410, "glist_add_blank_system", "N N N"},
    {411, "glist_insert_blank_system", "N N N N"},
    {412, "glist_add_again", "N S"},
    {413, "glist_insert_again", "N N S"},
    {414, "glist_split_system", "N S N N"},
    // Input, rectangle lists and utilities.
    {500, "keys_down", "N >N"},
    {501, "keys_held", "N >N"},
    {502, "bit_set", ">A N"},
    {503, "bit_clear", ">A N"},
    {504, "bit_test", "A N >N"},
    {505, "random", "N >N"},
    {506, "to_full_width", ">S"},
    {507, "mouse_move", "N N"},
    {509, "mouse_position", ">N >N"},
    {511, "keylist_clear", "N"},
    {512, "keylist_add", "N N"},
    {513, "keylist_remove", "N N"},
    {514, "format_number", "N >S N N"},
    {515, "select_grid", "N N N N N N N N >N >N"},
    {516, "cursor_show", "N"},
    {517, "first_byte", "S >S"},
    {518, "point_in_rect", "N N N N N N >N"},
    {520, "rlist_new", "N"},
    {521, "rlist_delete", "N"},
    {522, "rlist_add", "N N N N N"},
    {523, "rlist_remove", "N N"},
    {524, "rlist_insert", "N N N N N N"},
    {525, "rlist_change", "N N N N N N"},
    {526, "rlist_hit", "N N N >N"},
    {527, "strlen", "S >N"},
    {528, "distance_map", ">N N N N N N N"},
    {529, "rgb", "N N N >N"},
    {530, "first_input", ">N"},
    {531, "substr", "S N N >S"},
    // Sound, CD audio and movies.
    {600, "cd_play", "N N"},
    {601, "cd_mode", ">N"},
    {602, "bgm_load", "S"},
    {603, "bgm_unload", ""},
    {604, "bgm_play", "N"},
    {605, "bgm_stop", ""},
    {606, "sound_ignore1", "N"},
    {607, "wave_load", "N S N"},
    {608, "wave_release", "N"},
    {609, "wave_play", "N N"},
    {610, "wave_stop", "N"},
    {611, "sound_ignore2", "N N"},
    {612, "movie", "S N N N"},
    {613, "bgm_switch", "N"},
    {614, "sound_ignore0", ""},
    {615, "se_switch", "N"},
    {616, "voice_switch", "N"},
    {617, "get_bgm_switch", ">N"},
    {618, "get_se_switch", ">N"},
    {619, "get_voice_switch", ">N"},
    // Timers and waits.
    {700, "timer_start", "N"},
    {701, "timer_stop", "N"},
    {702, "timer_resume", "N"},
    {703, "timer_read", "N >N"},
    {704, "wait", "N"},
    // Message windows.
    {800, "msgwin_new", "N N N N N"},
    {801, "msgwin_delete", "N"},
    {802, "msgwin_x", "N N"},
    {803, "msgwin_y", "N N"},
    {804, "msg_clear", ""},
    {805, "msgwin_select", "N"},
    {806, "msg_cursor", "N N"},
    {807, "msg_speed", "N"},
    {808, "clickwait_frames", "N"},
    {809, "font_size", "N"},
    {810, "text_colour", "N"},
    {811, "text_skip", "N"},
    {812, "font_face", "N"},
    {813, "get_text_skip", ">N"},
    {814, "choice_window", "N"},
    {815, "choice_highlight", "N"},
    {816, "choose", ">N N"},
    {817, "ruby_height", "N"},
    {818, "shadow_colour", "N"},
    {819, "get_msg_speed", ">N"},
    {820, "menu_button_image", "N"},
    {821, "skip_button_image", "N"},
    {822, "menu_button_rect", "N N N N"},
    {823, "skip_button_rect", "N N N N"},
    {824, "ruby_size", "N"},
    {825, "ruby_colour", "N"},
    {826, "ruby_shadow", "N"},
    {827, "msg_ignore", "N"},
    {830, "drag_range", "N N"},
    {831, "capture_scene", ""},
    {840, "menu_script", "S"},
    {841, "region_set", "N S N N N N N"},
    {842, "region_clear", "N"},
    {843, "region_name", "N S"},
    {844, "region_image", "N N"},
    {845, "region_rect", "N N N N N"},
    // Message text and click waits.
    {900, "text", "text"},
    {901, "text_size", "N"},
    {902, "text_colour_now", "N"},
    {903, "text_pause", "N"},
    {904, "click_wait", ""},
    {905, "no_newline", ""},
    {906, "put_number", "N"},
    {907, "put_string", "S"},
    {908, "click_wait_clear", ""},
    {909, "ruby", "ruby"},
    {910, "put_at", ""},
    // Ends an embedded instruction block.
    {999, "endblock", ""},
};

}  // namespace

// The span covers the table in number order. The table has static storage, so the span and the
// pointers from the lookups below stay valid for the whole run and must not be freed.
std::span<const InstructionInfo> InstructionTable() {
    return kInstructions;
}

// Returns null for a number that has no entry, so callers must check before they use the result.
const InstructionInfo* FindInstruction(int number) {
    // Finds the first entry whose number is not below the wanted one, which is not yet a match: 34
    // stops at the entry for 100.
    auto it = std::lower_bound(
        std::begin(kInstructions), std::end(kInstructions), number,
        [](const InstructionInfo& info, int value) { return info.number < value; });
    // The end test must come first, since a number above 999 leaves the iterator past the last
    // entry, where it may not be dereferenced. The comparison then rejects the gaps, such as 34.
    if (it == std::end(kInstructions) || it->number != number) {
        return nullptr;
    }
    return &*it;
}

// The table is ordered by number and not by name, so this has to scan it. The match is exact,
// including case, and the first one wins, so a mnemonic used twice would hide the later entry.
// Unknown names give null.
const InstructionInfo* FindInstructionByMnemonic(std::string_view mnemonic) {
    for (const InstructionInfo& info : kInstructions) {
        if (info.mnemonic == mnemonic) {
            return &info;
        }
    }
    return nullptr;
}

// Produces one field per token, in the order of the layout. "# >N N*" becomes a count, a written
// number and a repeated number that is not written. An empty layout, as for 114, gives an empty
// list, which means that the instruction has no fields. There is no error result: a token that is
// not recognised ends up as a number operand.
std::vector<LayoutField> ParseLayout(std::string_view layout) {
    std::vector<LayoutField> fields;
    size_t start = 0;
    // For "N >N" the first pass takes positions 0 to 1 and moves the start to 2. The second finds
    // no further space, takes the rest up to 4 and sets the start to 5, which ends the loop.
    while (start < layout.size()) {
        size_t end = layout.find(' ', start);
        // The last token has no space after it, so it runs to the end of the string.
        if (end == std::string_view::npos) {
            end = layout.size();
        }
        std::string_view token = layout.substr(start, end - start);
        // Advanced before the empty-token check, so that the continue below cannot loop forever on
        // the same space.
        start = end + 1;
        // Doubled or leading spaces produce empty tokens. Skipping them also guarantees that
        // front() below has a character to look at.
        if (token.empty()) {
            continue;
        }
        LayoutField field;
        // These four forms are compared as whole tokens, before any marks are stripped, so they
        // cannot be combined with > or a star. For them the written, repeated and operand members
        // are not assigned here and keep what LayoutField gives them.
        if (token == "@") {
            field.kind = FieldKind::kOffset;
        } else if (token == "#") {
            field.kind = FieldKind::kCount;
        } else if (token == "text") {
            field.kind = FieldKind::kText;
        } else if (token == "ruby") {
            field.kind = FieldKind::kRuby;
        } else {
            // The marks are peeled off from both ends, so that only the operand letter is left for
            // the choice below. A token may carry both of them.
            if (token.front() == '>') {
                // Written does not mean that the old value is ignored: 28 has the layout "N >N",
                // yet its target is both read and stored to.
                field.written = true;
                token.remove_prefix(1);
            }
            // The token can be empty by now if it was a lone >, and back() must not be called on
            // an empty view.
            if (!token.empty() && token.back() == '*') {
                field.repeated = true;
                token.remove_suffix(1);
            }
            // Only S and A are tested for; whatever else remains, N included, becomes a number. A
            // new operand letter therefore needs its own case here, or it would be taken for a
            // number without notice.
            field.operand = token == "S"   ? OperandKind::kString
                            : token == "A" ? OperandKind::kAny
                                           : OperandKind::kNumber;
        }
        fields.push_back(field);
    }
    return fields;
}

}  // namespace vornu
