#include "platform/fonts/face_substitution.h"

#include <array>

namespace vornu {

namespace {

constexpr FaceSubstitute kIpaGothic{
    "IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", FaceStyle::kGothic};
constexpr FaceSubstitute kIpaPGothic{
    "IPAPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", FaceStyle::kGothic};
constexpr FaceSubstitute kIpaMincho{
    "IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", FaceStyle::kMincho};
constexpr FaceSubstitute kIpaPMincho{
    "IPAPMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf", FaceStyle::kMincho};

struct Substitution {
    std::string_view folded_name;
    const FaceSubstitute* substitute;
};

// The fixed-pitch faces go to the fixed-pitch IPA fonts, the proportional ("P",
// "UI") ones to the proportional IPA fonts.
constexpr std::array kSubstitutions{
    Substitution{"msゴシック", &kIpaGothic},   Substitution{"msgothic", &kIpaGothic},
    Substitution{"mspゴシック", &kIpaPGothic}, Substitution{"mspgothic", &kIpaPGothic},
    Substitution{"msuigothic", &kIpaPGothic},  Substitution{"ms明朝", &kIpaMincho},
    Substitution{"msmincho", &kIpaMincho},     Substitution{"msp明朝", &kIpaPMincho},
    Substitution{"mspmincho", &kIpaPMincho},
};

}  // namespace

// Walks the bytes once, dropping spaces and copying what it does not recognise unchanged. The
// `left` checks keep a sequence cut off at the end from being read past it.
std::string FoldFaceName(std::string_view utf8_name) {
    std::string folded;
    size_t i = 0;
    while (i < utf8_name.size()) {
        auto byte = [&](size_t at) { return static_cast<uint8_t>(utf8_name[at]); };
        size_t left = utf8_name.size() - i;
        if (byte(i) == ' ') {
            ++i;
            continue;
        }
        if (left >= 3 && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            i += 3;  // U+3000, the ideographic space
            continue;
        }
        // U+FF01..U+FF5E are EF BC 81..BF and EF BD 80..9E; they fold to U+0021..U+007E.
        if (left >= 3 && byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x81 &&
            byte(i + 2) <= 0xBF) {
            // Full-width M is EF BC AD: 0xAD - 0x81 + 0x21 = 0x4D, 'M', which the step below
            // lowers to 'm'.
            folded.push_back(static_cast<char>(byte(i + 2) - 0x81 + 0x21));
            i += 3;
        } else if (left >= 3 && byte(i) == 0xEF && byte(i + 1) == 0xBD && byte(i + 2) >= 0x80 &&
                   byte(i + 2) <= 0x9E) {
            folded.push_back(static_cast<char>(byte(i + 2) - 0x80 + 0x60));
            i += 3;
        } else {
            folded.push_back(utf8_name[i]);
            ++i;
        }
        // Both space branches have already continued, so `folded` is not empty here. Bytes of
        // multi-byte characters lie outside 'A'..'Z' and pass untouched.
        char& last = folded.back();
        if (last >= 'A' && last <= 'Z') {
            last = static_cast<char>(last - 'A' + 'a');
        }
    }
    return folded;
}

// Matches the whole name. The returned copy's views point at string literals, so they stay valid.
std::optional<FaceSubstitute> FindFaceSubstitute(std::string_view folded_name) {
    for (const Substitution& substitution : kSubstitutions) {
        if (substitution.folded_name == folded_name) {
            return *substitution.substitute;
        }
    }
    return std::nullopt;
}

FaceStyle GuessFaceStyle(std::string_view folded_name) {
    for (std::string_view word : {"明朝", "mincho", "serif"}) {
        // "sans" overrules every word: "sansserif" contains "serif" but stays gothic, while
        // "notoserif" becomes mincho.
        if (folded_name.find(word) != std::string_view::npos &&
            folded_name.find("sans") == std::string_view::npos) {
            return FaceStyle::kMincho;
        }
    }
    return FaceStyle::kGothic;
}

FaceStyle FaceStyleOf(std::string_view utf8_name) {
    std::string folded = FoldFaceName(utf8_name);
    std::optional<FaceSubstitute> substitute = FindFaceSubstitute(folded);
    return substitute ? substitute->style : GuessFaceStyle(folded);
}

}  // namespace vornu
