/*
 * Converts between PNG files and RGBA pictures, with both sides held in memory. DecodePng and
 * EncodePng own the libpng structures, the buffers and the error text, and pass them to ReadRgba
 * and WriteRgba, which make the calls that may fail. A libpng error goes through OnPngError, which
 * stores the message and jumps back into the running helper; that returns false, and the owner
 * frees libpng's structures and reports the failure.
 */
#include "tools/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "graphics/formats/picture_entry.h"

namespace vornu {

namespace {

// libpng reports errors by jumping back to the setjmp of the call that failed.
// The functions that set that point keep only plain locals, and every object
// with a destructor belongs to their callers, so a jump never skips a destructor.

struct PngErrors {
    std::string message;
};

// libpng requires that an error handler does not return, hence the jump. The string lives in the
// caller of the function that called setjmp, so the text survives it. Only the first message is
// kept.
void OnPngError(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    if (errors && errors->message.empty()) {
        errors->message = message ? message : "libpng failed";
    }
    png_longjmp(png, 1);
}

// An empty handler is passed because libpng would otherwise print warnings to stderr itself.
void OnPngWarning(png_structp, png_const_charp) {}

// at counts the bytes already handed out and never exceeds size, which the subtraction in
// ReadFromMemory depends on.
struct MemoryInput {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids an overflow in at + length. With size 100 and at 90, a
    // request for 20 exceeds the remaining 10 and fails; png_error does not return, so the copy is
    // not reached.
    if (length > input->size - input->at) {
        png_error(png, "the file is cut off");
    }
    std::memcpy(out, input->bytes + input->at, length);
    input->at += length;
}

void WriteToMemory(png_structp png, png_bytep bytes, size_t length) {
    auto* output = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output->insert(output->end(), bytes, bytes + length);
}

// Memory needs no flushing, but without this function libpng would use its default, which treats
// the io pointer as a stdio file.
void FlushMemory(png_structp) {}

bool ReadRgba(png_structp png, png_infop info, RgbaPicture& picture, std::vector<png_bytep>& rows,
              PngErrors& errors) {
    // The direct call gives 0 and goes on; a libpng error in any call below returns here a second
    // time with 1.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // Checked before the pixel buffer is created, so an oversized header cannot cause a large
    // allocation.
    if (width > 0x7FFF || height > 0x7FFF || int64_t{width} * int64_t{height} > kMaxPicturePixels) {
        errors.message = "the picture is larger than an entry can hold";
        return false;
    }
    int colour_type = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    // Palette images have the colour bit set and already become RGB through png_set_expand, so
    // only grey ones need this step.
    if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // png_set_expand turns a tRNS chunk into alpha, so the constant channel is added only when the
    // file has neither form of transparency.
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Applies the transformations requested above to info; the row size checked next is that of
    // the converted rows.
    png_read_update_info(png, info);
    // The row pointers below are spaced four bytes per pixel, so a width of 100 needs exactly 400.
    // Longer rows would run into the next one and, at the last, past the buffer.
    if (png_get_rowbytes(png, info) != size_t{width} * 4) {
        errors.message = "libpng did not give 8-bit RGBA rows";
        return false;
    }
    picture = RgbaPicture::Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = picture.rgba.data() + size_t{y} * size_t{width} * 4;
    }
    png_read_image(png, rows.data());
    // Reads the chunks after the pixels too, so an error there also fails the decoding.
    png_read_end(png, nullptr);
    return true;
}

bool WriteRgba(png_structp png, png_infop info, const RgbaPicture& picture, bool with_alpha,
               std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8,
                 with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows hold four bytes per pixel in either case. The call has to follow png_write_info,
    // because libpng checks the filler against the colour type set by the header.
    if (!with_alpha) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the alpha byte of each pixel
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<RgbaPicture> DecodePng(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    PngErrors errors;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    if (!png) {
        error = "libpng could not start";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    // Starts at 0 because png_sig_cmp only looked at the signature, and png_read_info still
    // expects to read it.
    MemoryInput input{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &input, ReadFromMemory);
    RgbaPicture picture;
    std::vector<png_bytep> rows;
    bool ok = info && ReadRgba(png, info, picture, rows, errors);
    // Runs before ok is examined, so success and failure both free the structures.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        error = errors.message.empty() ? "the PNG file is damaged" : errors.message;
        return std::nullopt;
    }
    return picture;
}

std::optional<std::vector<uint8_t>> EncodePng(const RgbaPicture& picture, bool with_alpha,
                                              std::string& error) {
    // The sides are tested first, so the casts never see a negative number. The size test ensures
    // that every row pointer below stays inside the buffer: 2 x 3 pixels need 24 bytes.
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4) {
        error = "a PNG file needs a picture of at least 1 x 1 pixels";
        return std::nullopt;
    }
    PngErrors errors;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    if (!png) {
        error = "libpng could not start";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    png_set_write_fn(png, &out, WriteToMemory, FlushMemory);
    std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
    for (size_t y = 0; y < rows.size(); ++y) {
        // libpng's row type is not const, but writing only reads the rows.
        rows[y] = const_cast<png_bytep>(picture.rgba.data() + y * size_t(picture.width) * 4);
    }
    bool ok = info && WriteRgba(png, info, picture, with_alpha, rows);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        error = errors.message.empty() ? "libpng could not write the picture" : errors.message;
        return std::nullopt;
    }
    return out;
}

}  // namespace vornu
