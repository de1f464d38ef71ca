/*
 * Adds the picture command, whose three subcommands convert an archive entry to PNG, convert a PNG
 * to an entry, or print an entry's layout. Parsing fills one shared options object, then the
 * callback of the chosen subcommand runs its handler and stores the result in the caller's exit
 * code. Each handler reads its whole input first, works in memory and writes only after every
 * conversion has succeeded, so a bad input leaves an existing output file untouched.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "graphics/formats/picture_codec.h"
#include "graphics/formats/picture_encoder.h"
#include "graphics/formats/picture_entry.h"
#include "graphics/formats/rgba_picture.h"
#include "tools/commands.h"
#include "tools/png_io.h"
#include "tools/tool_io.h"

namespace vornu::tool {

namespace {

// The subcommands can share one object because require_subcommand(1) lets exactly one of them run.
// The info command leaves output empty.
struct PictureOptions {
    std::string input;
    std::string output;
};

int Decode(const PictureOptions& options) {
    std::optional<std::vector<uint8_t>> entry = ReadOrComplain(options.input);
    if (!entry) {
        return 1;
    }
    // 8-bit channels keep every stored colour as it is.
    PixelFormat format = PixelFormat::ForDepth(32, 0);
    PictureDecodeResult decoded = DecodePicture(*entry, format);
    if (!decoded.ok) {
        return Complain(options.input + ": " + decoded.problem);
    }
    std::string error;
    // RgbaFromPicture must get the same format that DecodePicture was given, since that format
    // describes the decoded pixels. The has_alpha flag selects RGBA or RGB for the file, so an
    // opaque picture gets no alpha channel.
    std::optional<std::vector<uint8_t>> png =
        EncodePng(RgbaFromPicture(decoded.picture, format), decoded.picture.has_alpha, error);
    if (!png) {
        return Complain(options.input + ": " + error);
    }
    return WriteOrComplain(options.output, *png) ? 0 : 1;
}

int Encode(const PictureOptions& options) {
    std::optional<std::vector<uint8_t>> png = ReadOrComplain(options.input);
    if (!png) {
        return 1;
    }
    std::string error;
    std::optional<RgbaPicture> picture = DecodePng(*png, error);
    if (!picture) {
        return Complain(options.input + ": " + error);
    }
    PictureEncodeResult encoded = EncodePicture(*picture);
    if (!encoded.ok) {
        return Complain(options.input + ": " + encoded.problem);
    }
    return WriteOrComplain(options.output, encoded.entry) ? 0 : 1;
}

// The empty string is returned for a value that none of the cases names, so the caller's printf
// still gets a valid string.
const char* KindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::kPackedIndexed:
            return "packed indexed";
        case PictureKind::kRunLengthIndexed:
            return "run-length indexed";
        case PictureKind::kRaw:
            return "raw 24-bit";
    }
    return "";
}

// Relies on ParsePictureLayout alone and does not call DecodePicture, so a successful report says
// nothing about whether the pixels can be decoded.
int Info(const PictureOptions& options) {
    std::optional<std::vector<uint8_t>> entry = ReadOrComplain(options.input);
    if (!entry) {
        return 1;
    }
    PictureLayoutResult parsed = ParsePictureLayout(*entry);
    if (!parsed.ok) {
        return Complain(options.input + ": " + parsed.problem);
    }
    const PictureHeader& header = parsed.layout.header;
    std::printf("%d x %d, %s (kind byte %u), %s, %zu bytes\n", header.width, header.height,
                KindName(header.kind()), header.kind_byte,
                header.has_alpha ? "with alpha" : "no alpha", parsed.layout.size_bytes);
    // The palette and block figures are printed for indexed pictures only; a raw one gets just the
    // first line.
    if (header.indexed()) {
        std::printf("%u colours, %u bits per index, %u per %u-byte block\n", header.palette_count,
                    header.bits_per_index, header.pixels_per_block, header.bytes_per_block);
    }
    return 0;
}

}  // namespace

void AddPictureCommands(CLI::App& app, int& exit_code) {
    CLI::App* picture =
        app.add_subcommand("picture", "convert graphic archive entries to and from PNG");
    picture->require_subcommand(1);
    auto options = std::make_shared<PictureOptions>();

    CLI::App* decode = picture->add_subcommand("decode", "write a picture entry as a PNG file");
    decode->add_option("ENTRY", options->input, "entry file, e.g. from archive extract")
        ->required();
    decode->add_option("PNG", options->output, "PNG file to write, - for standard output")
        ->required();
    // The pointer is captured by value to keep the options alive after this function returns.
    // exit_code is captured by reference and must therefore outlive the parsing of app.
    decode->callback([options, &exit_code] { exit_code = Decode(*options); });

    CLI::App* encode =
        picture->add_subcommand("encode", "make the smallest picture entry of a PNG file");
    encode->add_option("PNG", options->input, "PNG file")->required();
    encode->add_option("ENTRY", options->output, "entry file to write, - for standard output")
        ->required();
    encode->callback([options, &exit_code] { exit_code = Encode(*options); });

    CLI::App* info = picture->add_subcommand("info", "show what a picture entry holds");
    info->add_option("ENTRY", options->input, "entry file")->required();
    info->callback([options, &exit_code] { exit_code = Info(*options); });
}

}  // namespace vornu::tool
