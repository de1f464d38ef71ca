#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornu {

// The look a face asks for; it picks the generic family when no listed font is there.
enum class FaceStyle {
    kGothic,  // sans-serif
    kMincho,  // serif
};

// A free font that stands in for a face the games name.
struct FaceSubstitute {
    std::string_view family;     // the fontconfig family name
    std::string_view font_file;  // where Debian's package installs it
    FaceStyle style = FaceStyle::kGothic;
};

// The name folded so that its spellings meet: full-width ASCII becomes
// half-width, spaces (both widths) go, ASCII letters are lower-cased. UTF-8 in
// and out.
std::string FoldFaceName(std::string_view utf8_name);

// The listed stand-in for a folded name ("msゴシック", "msgothic", "mspゴシック", ...).
std::optional<FaceSubstitute> FindFaceSubstitute(std::string_view folded_name);

// For names that are not listed: a name that says mincho or serif wants a serif font.
FaceStyle GuessFaceStyle(std::string_view folded_name);

// The look of any face name (UTF-8): its stand-in's, or the guess.
FaceStyle FaceStyleOf(std::string_view utf8_name);

}  // namespace vornu
