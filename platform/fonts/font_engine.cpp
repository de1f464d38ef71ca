#include "platform/fonts/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/fonts/cp932_character.h"
#include "platform/fonts/face_resolution.h"
#include "platform/fonts/face_substitution.h"
#include "platform/portable/cp932.h"

namespace vornu {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Rendered glyphs are dropped all at once beyond this many bytes of bits; a page
// of text at the usual sizes needs a small fraction of it.
constexpr size_t kGlyphCacheBudgetBytes = 8u << 20;

// Weight 900 at 16 pixels adds one pixel to the strokes, as a bold simulation does;
// the strength grows with the weight and the size.
constexpr int32_t kEmboldenDivisor = 500 * 16;

struct LoadedFace {
    Face face;
    FontFile file;
    int32_t applied_size_px = 0;  // 0: none yet
    int32_t baseline_px = 0;      // from the top of the cell
};

struct NamedFace {
    int slot = -1;  // into the loaded faces; -1: no usable font
    FontFile file;
    FaceStyle style = FaceStyle::kGothic;  // what a missing character falls back to
};

// A face that lacks a character hands it to the first font that has it; so few
// characters need this that the search is worth no more than this many fonts.
constexpr size_t kFallbackCandidates = 8;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct GlyphKey {
    int face_slot = 0;
    int32_t size_px = 0;
    int32_t weight = 0;
    uint32_t character = 0;  // the CP932 bytes, so that a hit needs no decoding

    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const {
        uint64_t hash = static_cast<uint32_t>(key.face_slot);
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(key.size_px);
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(key.weight);
        hash = hash * 0x100000001B3ull ^ key.character;
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
};

// The requested size as it takes effect; 0 when nothing is to be drawn.
int32_t EffectiveSize(int32_t size_px) {
    if (size_px == 0) {
        return kDefaultFontSizePx;
    }
    int64_t magnitude = size_px < 0 ? -static_cast<int64_t>(size_px) : size_px;
    return magnitude > kMaxFontSizePx ? 0 : size_px;
}

int32_t EffectiveWeight(int32_t weight) {
    return weight <= 0 ? 400 : std::min<int32_t>(weight, 1000);
}

}  // namespace

struct FontEngine::Impl {
    Impl() {
        FT_Library handle = nullptr;
        if (FT_Init_FreeType(&handle) == 0) {
            library.reset(handle);
        }
    }

    Cp932CharacterDecoder decoder;
    FaceResolver resolver;
    Library library;                // outlives the faces below
    std::vector<LoadedFace> faces;  // a file resolved by several names loads once
    // Looked up by view, so that drawing a character allocates nothing.
    std::unordered_map<std::string, NamedFace, NameHash, std::equal_to<>> face_by_name;
    // Text asks for one face character after character; this spares the hashing.
    std::string last_name;
    const NamedFace* last_face = nullptr;
    // The face that draws a character its own face lacks, by look and code point;
    // -1 when no font has it.
    std::unordered_map<uint64_t, int> fallback_by_character;
    std::unordered_map<GlyphKey, MonoGlyph, GlyphKeyHash> glyphs;
    size_t glyph_bytes = 0;

    const NamedFace& FindFace(std::string_view face_name);
    int LoadFace(const FontFile& file);
    int FallbackFace(FaceStyle style, char32_t code_point);
    bool ApplySize(LoadedFace& loaded, int32_t size_px);
    std::optional<MonoGlyph> Render(LoadedFace& loaded, int32_t weight, char32_t code_point);
    MonoGlyph RenderWithFallback(const NamedFace& named, const GlyphKey& key, char32_t code_point);
};

int FontEngine::Impl::LoadFace(const FontFile& file) {
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i].file.path == file.path && faces[i].file.face_index == file.face_index) {
            return static_cast<int>(i);
        }
    }
    FT_Face handle = nullptr;
    if (!library ||
        FT_New_Face(library.get(), file.path.string().c_str(), file.face_index, &handle) != 0) {
        return -1;
    }
    Face face(handle);
    // Glyphs are looked up by Unicode code point; a font without that map is useless here.
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(handle)) {
        return -1;
    }
    faces.push_back(LoadedFace{std::move(face), file});
    return static_cast<int>(faces.size() - 1);
}

const NamedFace& FontEngine::Impl::FindFace(std::string_view face_name) {
    if (last_face != nullptr && last_name == face_name) {
        return *last_face;
    }
    auto found = face_by_name.find(face_name);
    if (found == face_by_name.end()) {
        std::string utf8_name = Cp932ToUtf8Lossy(face_name);
        std::optional<FontFile> file = resolver.Resolve(utf8_name);
        int slot = file ? LoadFace(*file) : -1;
        found = face_by_name
                    .emplace(std::string(face_name),
                             NamedFace{slot, file.value_or(FontFile{}), FaceStyleOf(utf8_name)})
                    .first;
    }
    // The map's nodes stay where they are while it grows.
    last_name.assign(face_name);
    last_face = &found->second;
    return found->second;
}

int FontEngine::Impl::FallbackFace(FaceStyle style, char32_t code_point) {
    uint64_t key = (static_cast<uint64_t>(style) << 32) | static_cast<uint32_t>(code_point);
    if (auto found = fallback_by_character.find(key); found != fallback_by_character.end()) {
        return found->second;
    }
    int chosen = -1;
    for (const FontFile& file : resolver.FindCovering(style, code_point, kFallbackCandidates)) {
        int slot = LoadFace(file);
        // fontconfig's coverage is a promise; the font's own map decides.
        if (slot >= 0 &&
            FT_Get_Char_Index(faces[static_cast<size_t>(slot)].face.get(), code_point) != 0) {
            chosen = slot;
            break;
        }
    }
    fallback_by_character.emplace(key, chosen);
    return chosen;
}

bool FontEngine::Impl::ApplySize(LoadedFace& loaded, int32_t size_px) {
    if (loaded.applied_size_px == size_px) {
        return true;
    }
    loaded.applied_size_px = 0;
    FT_Size_RequestRec request{};
    // A positive size is the cell (ascender plus descender), a negative one the em.
    request.type = size_px > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = static_cast<FT_Long>(size_px > 0 ? size_px : -size_px) * 64;
    if (FT_Request_Size(loaded.face.get(), &request) != 0) {
        return false;
    }
    FT_Face face = loaded.face.get();
    FT_Pos ascender = FT_MulFix(face->ascender, face->size->metrics.y_scale);
    loaded.baseline_px = static_cast<int32_t>((ascender + 32) >> 6);
    loaded.applied_size_px = size_px;
    return true;
}

std::optional<MonoGlyph> FontEngine::Impl::Render(LoadedFace& loaded, int32_t weight,
                                                  char32_t code_point) {
    MonoGlyph glyph;
    FT_Face face = loaded.face.get();
    FT_UInt index = FT_Get_Char_Index(face, code_point);
    if (index == 0) {
        return std::nullopt;
    }
    // Outlines only, even where a font has bitmaps: emboldening needs the outline,
    // and one path keeps every size alike.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return glyph;
    }
    if (weight >= kEmboldenFromWeight) {
        FT_Pos strength = static_cast<FT_Pos>(face->size->metrics.y_ppem) * 64 * (weight - 400) /
                          kEmboldenDivisor;
        FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(strength, 64));
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0 ||
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left_px = slot->bitmap_left;
    glyph.top_px = loaded.baseline_px - slot->bitmap_top;
    glyph.width_px = static_cast<int32_t>(bitmap.width);
    glyph.height_px = static_cast<int32_t>(bitmap.rows);
    glyph.pitch_bytes = (glyph.width_px + 63) / 64 * 8;
    glyph.bits.assign(static_cast<size_t>(glyph.pitch_bytes) * bitmap.rows, 0);
    int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    size_t row_bytes = (static_cast<size_t>(glyph.width_px) + 7) / 8;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch stores the rows from the bottom up.
        unsigned source_row = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        std::copy_n(bitmap.buffer + static_cast<size_t>(source_row) * static_cast<size_t>(stride),
                    row_bytes,
                    glyph.bits.begin() + static_cast<ptrdiff_t>(row) * glyph.pitch_bytes);
    }
    return glyph;
}

MonoGlyph FontEngine::Impl::RenderWithFallback(const NamedFace& named, const GlyphKey& key,
                                               char32_t code_point) {
    LoadedFace& own = faces[static_cast<size_t>(named.slot)];
    if (ApplySize(own, key.size_px)) {
        if (std::optional<MonoGlyph> glyph = Render(own, key.weight, code_point)) {
            return std::move(*glyph);
        }
    }
    int fallback = FallbackFace(named.style, code_point);
    if (fallback >= 0 && fallback != named.slot) {
        LoadedFace& other = faces[static_cast<size_t>(fallback)];
        if (ApplySize(other, key.size_px)) {
            if (std::optional<MonoGlyph> glyph = Render(other, key.weight, code_point)) {
                return std::move(*glyph);
            }
        }
    }
    return MonoGlyph{};
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;
FontEngine::FontEngine(FontEngine&&) noexcept = default;
FontEngine& FontEngine::operator=(FontEngine&&) noexcept = default;

const MonoGlyph* FontEngine::RenderCharacter(const FontRequest& request,
                                             std::string_view character) {
    if (!impl_) {
        return nullptr;
    }
    int32_t size_px = EffectiveSize(request.size_px);
    if (size_px == 0 || character.empty() || character.size() > 2) {
        return nullptr;
    }
    const NamedFace& named = impl_->FindFace(request.face_name);
    if (named.slot < 0) {
        return nullptr;
    }
    uint32_t bytes_code = static_cast<uint8_t>(character[0]);
    if (character.size() == 2) {
        bytes_code = 0x10000u | (bytes_code << 8) | static_cast<uint8_t>(character[1]);
    }
    GlyphKey key{named.slot, size_px, EffectiveWeight(request.weight), bytes_code};
    auto found = impl_->glyphs.find(key);
    if (found == impl_->glyphs.end()) {
        // Bytes that are no character are kept as an empty glyph too.
        std::optional<char32_t> code_point = impl_->decoder.Decode(character);
        MonoGlyph glyph =
            code_point ? impl_->RenderWithFallback(named, key, *code_point) : MonoGlyph{};
        size_t bytes = glyph.bits.size() + sizeof(MonoGlyph);
        if (impl_->glyph_bytes + bytes > kGlyphCacheBudgetBytes) {
            impl_->glyphs.clear();
            impl_->glyph_bytes = 0;
        }
        impl_->glyph_bytes += bytes;
        found = impl_->glyphs.emplace(key, std::move(glyph)).first;
    }
    return found->second.width_px > 0 && found->second.height_px > 0 ? &found->second : nullptr;
}

std::optional<FontFile> FontEngine::ResolveFace(std::string_view face_name) {
    if (!impl_) {
        return std::nullopt;
    }
    const NamedFace& named = impl_->FindFace(face_name);
    if (named.slot < 0) {
        return std::nullopt;
    }
    return named.file;
}

std::optional<char32_t> FontEngine::DecodeCharacter(std::string_view character) {
    return impl_ ? impl_->decoder.Decode(character) : std::nullopt;
}

}  // namespace vornu
