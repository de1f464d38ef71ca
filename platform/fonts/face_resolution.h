#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/fonts/face_substitution.h"
#include "platform/fonts/font_file.h"

namespace vornu {

// Finds the font file for a face name. fontconfig is loaded only when the
// listed files are not where Debian puts them, so the usual case costs no font
// scan. Confined to the thread that owns it.
class FaceResolver {
public:
    FaceResolver() = default;
    FaceResolver(const FaceResolver&) = delete;
    FaceResolver& operator=(const FaceResolver&) = delete;

    std::optional<FontFile> Resolve(std::string_view utf8_name);

    // The fonts that have a glyph for the code point, for a face that lacks it:
    // fonts that cover Japanese first, then any other, each group in fontconfig's
    // order for the look. At most `limit` of them.
    std::vector<FontFile> FindCovering(FaceStyle style, char32_t code_point, size_t limit);

private:
    struct ConfigDeleter {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };

    FcConfig* Config();
    std::optional<FontFile> FindFamily(std::string_view utf8_family);
    std::optional<FontFile> FindBest(FaceStyle style, bool japanese);

    std::unique_ptr<FcConfig, ConfigDeleter> config_;
    bool config_loaded_ = false;
};

}  // namespace vornu
