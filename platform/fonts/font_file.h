#pragma once

#include <filesystem>

namespace vornu {

// How a face name found its font file, best first.
enum class FaceSource {
    kSubstitute,       // the listed stand-in (the IPA fonts for the MS faces)
    kInstalledFamily,  // a font of that very family name is installed
    kJapanese,         // any font that covers Japanese (fontconfig's lang=ja)
    kAnyFont,          // whatever font there is
};

struct FontFile {
    std::filesystem::path path;
    int face_index = 0;  // within a font collection
    FaceSource source = FaceSource::kAnyFont;
};

}  // namespace vornu
