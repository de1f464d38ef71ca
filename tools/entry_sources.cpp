/*
 * The lower-cased file extension decides how a source file becomes the bytes of an archive entry:
 * assembled, encoded from a picture or sound, or taken as it is. Failures return no value and
 * leave a message in the caller's error string.
 */
#include "tools/entry_sources.h"

#include <string>

#include "graphics/formats/picture_encoder.h"
#include "script/formats/file_bytes.h"
#include "sound/formats/sound_entry.h"
#include "tools/assembler.h"
#include "tools/png_io.h"

namespace vornu {

namespace {

// Lowers ASCII letters only, so ".PNG" matches ".png" whatever the locale.
std::string Extension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 0x20);
        }
    }
    return extension;
}

}  // namespace

// This list must stay in step with the branches of EntryFromSource.
bool IsEntrySource(const std::filesystem::path& file) {
    std::string extension = Extension(file);
    return extension == ".vsa" || extension == ".bin" || extension == ".png" || extension == ".wav";
}

std::optional<std::vector<uint8_t>> EntryFromSource(const std::filesystem::path& file,
                                                    std::string& error) {
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string extension = Extension(file);
    if (extension == ".vsa") {
        std::string source(bytes->begin(), bytes->end());
        AssemblyResult result = Assemble(source);
        if (!result.ok) {
            error = result.ErrorReport(file.string());
            return std::nullopt;
        }
        return SerializeScriptEntry(result.entry);
    }
    if (extension == ".bin") {
        return bytes;
    }
    if (extension == ".png") {
        std::optional<RgbaPicture> picture = DecodePng(*bytes, error);
        if (!picture) {
            // The decoder's message is already in the string, so the file name is put in front of
            // it here.
            error = file.string() + ": " + error;
            return std::nullopt;
        }
        PictureEncodeResult encoded = EncodePicture(*picture);
        if (!encoded.ok) {
            error = file.string() + ": " + encoded.problem;
            return std::nullopt;
        }
        // The move is needed to avoid a copy, since a member of a local is not moved implicitly on
        // return.
        return std::move(encoded.entry);
    }
    if (extension == ".wav") {
        return SoundEntryBytesFromWav(*bytes, file.string(), error);
    }
    // Reached after the file has been read, so an unreadable file reports that first, whatever its
    // extension.
    error = file.string() + ": no known way to make an entry of a " + extension + " file";
    return std::nullopt;
}

}  // namespace vornu
