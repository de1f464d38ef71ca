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
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct GlyphKey {
    int face_slot = 0;
    int32_t size_px = 0;
    int32_t weight = 0;
    char32_t code_point = 0;

    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const {
        uint64_t hash = static_cast<uint32_t>(key.face_slot);
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(key.size_px);
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(key.weight);
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(key.code_point);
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
    std::unordered_map<GlyphKey, MonoGlyph, GlyphKeyHash> glyphs;
    size_t glyph_bytes = 0;

    const NamedFace& FindFace(std::string_view face_name);
    bool ApplySize(LoadedFace& loaded, int32_t size_px);
    MonoGlyph Render(LoadedFace& loaded, int32_t weight, char32_t code_point);
};

const NamedFace& FontEngine::Impl::FindFace(std::string_view face_name) {
    if (auto found = face_by_name.find(face_name); found != face_by_name.end()) {
        return found->second;
    }
    int slot = -1;
    std::optional<FontFile> file = resolver.Resolve(Cp932ToUtf8Lossy(face_name));
    if (file && library) {
        for (size_t i = 0; i < faces.size(); ++i) {
            if (faces[i].file.path == file->path && faces[i].file.face_index == file->face_index) {
                slot = static_cast<int>(i);
            }
        }
        FT_Face handle = nullptr;
        if (slot < 0 && FT_New_Face(library.get(), file->path.string().c_str(), file->face_index,
                                    &handle) == 0) {
            Face face(handle);
            // Glyphs are looked up by Unicode code point; a font without that map is useless here.
            if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) == 0 && FT_IS_SCALABLE(handle)) {
                faces.push_back(LoadedFace{std::move(face), *file});
                slot = static_cast<int>(faces.size() - 1);
            }
        }
    }
    return face_by_name.emplace(std::string(face_name), NamedFace{slot, file.value_or(FontFile{})})
        .first->second;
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

MonoGlyph FontEngine::Impl::Render(LoadedFace& loaded, int32_t weight, char32_t code_point) {
    MonoGlyph glyph;
    FT_Face face = loaded.face.get();
    FT_UInt index = FT_Get_Char_Index(face, code_point);
    // Outlines only, even where a font has bitmaps: emboldening needs the outline,
    // and one path keeps every size alike.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) {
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
    glyph.pitch_bytes = (glyph.width_px + 7) / 8;
    glyph.bits.resize(static_cast<size_t>(glyph.pitch_bytes) * bitmap.rows);
    int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch stores the rows from the bottom up.
        unsigned source_row = bitmap.pitch < 0 ? bitmap.rows - 1 - row : row;
        std::copy_n(bitmap.buffer + static_cast<size_t>(source_row) * static_cast<size_t>(stride),
                    glyph.pitch_bytes,
                    glyph.bits.begin() + static_cast<ptrdiff_t>(row) * glyph.pitch_bytes);
    }
    return glyph;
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
    std::optional<char32_t> code_point = impl_->decoder.Decode(character);
    if (size_px == 0 || !code_point) {
        return nullptr;
    }
    int slot = impl_->FindFace(request.face_name).slot;
    if (slot < 0) {
        return nullptr;
    }
    GlyphKey key{slot, size_px, EffectiveWeight(request.weight), *code_point};
    auto found = impl_->glyphs.find(key);
    if (found == impl_->glyphs.end()) {
        LoadedFace& loaded = impl_->faces[static_cast<size_t>(slot)];
        MonoGlyph glyph;
        if (impl_->ApplySize(loaded, size_px)) {
            glyph = impl_->Render(loaded, key.weight, key.code_point);
        }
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
