/*
 * Finds font files through fontconfig. Resolve tries ever looser sources for a face name: the
 * substitute's own file, the substitute's family, the named family, the best Japanese font of the
 * style, then any font. FindCovering is a separate search that lists fonts holding one given
 * character. The searches share a configuration loaded at first use, and FileOf copies what they
 * find into FontFile values that outlive the fontconfig objects.
 */
#include "platform/fonts/face_resolution.h"

#include <string>
#include <system_error>
#include <vector>

namespace vornu {

namespace {

// Each fontconfig type has its own destroy function. With these deleters the early returns below
// need no cleanup, and unique_ptr skips the call for null.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* characters) const { FcCharSetDestroy(characters); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

const FcChar8* FcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// The file string belongs to the pattern, so it is copied into a path before the font set is
// freed. A font without a file is unusable and gives nothing; one without an index counts as face
// 0.
std::optional<FontFile> FileOf(const FcPattern* font, FaceSource source) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) {
        index = 0;
    }
    return FontFile{std::filesystem::path(reinterpret_cast<const char*>(file)), index, source};
}

// Only an exact language match counts. A font that carries no language data is treated as not
// Japanese.
bool CoversJapanese(const FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, FcText("ja")) == FcLangEqual;
}

bool HasCharacter(const FcPattern* font, char32_t code_point) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, static_cast<FcChar32>(code_point));
}

const char* GenericFamily(FaceStyle style) {
    return style == FaceStyle::kMincho ? "serif" : "sans-serif";
}

}  // namespace

std::optional<FontFile> FaceResolver::Resolve(std::string_view utf8_name) {
    std::string folded = FoldFaceName(utf8_name);
    std::optional<FaceSubstitute> substitute = FindFaceSubstitute(folded);
    if (substitute) {
        std::error_code error;
        std::filesystem::path file(substitute->font_file);
        // With the error code overload a missing or unreadable path gives false instead of
        // throwing, and the search moves on to the family.
        if (std::filesystem::is_regular_file(file, error)) {
            return FontFile{file, 0, FaceSource::kSubstitute};
        }
        if (std::optional<FontFile> found = FindFamily(substitute->family)) {
            // FindFamily labels its results as the installed family, so the label is corrected to
            // show that another face stands in.
            found->source = FaceSource::kSubstitute;
            return found;
        }
    }
    // A name that folds to nothing names no family, so the search goes straight to the style.
    if (!folded.empty()) {
        if (std::optional<FontFile> found = FindFamily(utf8_name)) {
            return found;
        }
    }
    // A known substitute settles the style; otherwise it is guessed from the folded name.
    FaceStyle style = substitute ? substitute->style : GuessFaceStyle(folded);
    if (std::optional<FontFile> found = FindBest(style, true)) {
        return found;
    }
    return FindBest(style, false);
}

FcConfig* FaceResolver::Config() {
    if (!config_loaded_) {
        // Set before loading, so a failed load is not repeated at each call. The configuration
        // then stays null and the searches find nothing.
        config_loaded_ = true;
        config_.reset(FcInitLoadConfigAndFonts());
    }
    return config_.get();
}

std::optional<FontFile> FaceResolver::FindFamily(std::string_view utf8_family) {
    FcConfig* config = Config();
    if (config == nullptr) {
        return std::nullopt;
    }
    Pattern pattern(FcPatternCreate());
    // fontconfig needs a terminated string, which a string_view does not promise.
    std::string family(utf8_family);
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family.c_str()))) {
        return std::nullopt;
    }
    // Asks only for the two properties FileOf reads. The argument list is variadic, so the
    // terminator must be cast to a real char pointer.
    ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr)));
    if (!objects) {
        return std::nullopt;
    }
    FontSet fonts(FcFontList(config, pattern.get(), objects.get()));
    if (!fonts) {
        return std::nullopt;
    }
    // The smallest path, so that the same machine always picks the same file.
    std::optional<FontFile> best;
    for (int i = 0; i < fonts->nfont; ++i) {
        std::optional<FontFile> file = FileOf(fonts->fonts[i], FaceSource::kInstalledFamily);
        // One collection file can hold several matching faces; on equal paths the lower face index
        // wins, so index 0 beats index 2.
        if (file && (!best || file->path < best->path ||
                     (file->path == best->path && file->face_index < best->face_index))) {
            best = file;
        }
    }
    return best;
}

std::optional<FontFile> FaceResolver::FindBest(FaceStyle style, bool japanese) {
    FcConfig* config = Config();
    if (config == nullptr) {
        return std::nullopt;
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, FcText(GenericFamily(style)));
    if (japanese) {
        FcPatternAddString(pattern.get(), FC_LANG, FcText("ja"));
    }
    // Sorting expects a pattern that has been through the configuration's substitutions and then
    // the defaults, so both calls come first.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: fonts that add no new characters stay in the list and can still
    // be tested below.
    FontSet fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) {
        return std::nullopt;
    }
    // fontconfig's order, best first; a match is not proof of coverage, so check it.
    FaceSource source = japanese ? FaceSource::kJapanese : FaceSource::kAnyFont;
    for (int i = 0; i < fonts->nfont; ++i) {
        if (japanese && !CoversJapanese(fonts->fonts[i])) {
            continue;
        }
        if (std::optional<FontFile> file = FileOf(fonts->fonts[i], source)) {
            return file;
        }
    }
    return std::nullopt;
}

std::vector<FontFile> FaceResolver::FindCovering(FaceStyle style, char32_t code_point,
                                                 size_t limit) {
    std::vector<FontFile> found;
    FcConfig* config = Config();
    Pattern pattern(FcPatternCreate());
    CharSet wanted(FcCharSetCreate());
    if (config == nullptr || !pattern || !wanted ||
        !FcCharSetAddChar(wanted.get(), static_cast<FcChar32>(code_point))) {
        return found;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, FcText(GenericFamily(style)));
    FcPatternAddString(pattern.get(), FC_LANG, FcText("ja"));
    // The wanted character only influences the ranking; fonts lacking it can still be listed,
    // hence the HasCharacter test below.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSet fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) {
        return found;
    }
    // Two passes over one sorted list: Japanese fonts first, then the others, each in fontconfig's
    // order. The limit covers both: with a limit of 3 and two Japanese fonts found, one more is
    // taken from the second pass. A limit of 0 returns an empty list.
    for (bool japanese : {true, false}) {
        FaceSource source = japanese ? FaceSource::kJapanese : FaceSource::kAnyFont;
        for (int i = 0; i < fonts->nfont && found.size() < limit; ++i) {
            const FcPattern* font = fonts->fonts[i];
            // Comparing with the pass's flag puts each font in exactly one pass, so no list entry
            // is taken twice.
            if (CoversJapanese(font) != japanese || !HasCharacter(font, code_point)) {
                continue;
            }
            if (std::optional<FontFile> file = FileOf(font, source)) {
                found.push_back(*file);
            }
        }
    }
    return found;
}

}  // namespace vornu
