/*
 * Converts the configuration file between its bytes and an InstallConfig, and checks the result
 * before its counts are used for allocation. The file is a fixed 396-byte record followed by
 * 32-bit array sizes, numeric arrays first and string arrays second. Parsing accepts input of any
 * length and judges nothing, so CheckInstallConfig has to run on the parsed result before the
 * counts are relied on. The offsets in the parser and in SerializeInstallRecord describe the same
 * layout and must be changed together.
 */
#include "shell/formats/install_config.h"

#include <algorithm>

#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"

namespace vornu {

namespace {

// Object tables and variable storage beyond these sizes mean a damaged file.
constexpr int32_t kMaxObjectNumber = 1'000'000;
// Limits one array to 16,777,216 elements. The byte limit below is still needed: a single string
// array of that length would take 1,694,498,816 bytes, more than 1 GiB.
constexpr int32_t kMaxGlobalArrayElements = 1 << 24;
constexpr uint64_t kMaxGlobalBytes = uint64_t{1} << 30;

// Each stored byte is the bitwise complement of the plain one, so 0xBE reads as 0x41, the letter
// A. `stored` must have 50 readable bytes.
ConfigText ReadText(const uint8_t* stored) {
    ConfigText text;
    for (size_t i = 0; i < text.plain.size(); ++i) {
        text.plain[i] = static_cast<uint8_t>(~stored[i]);
    }
    return text;
}

// Complements all 50 bytes, including those after the terminator, so leftover bytes in a field
// survive a round trip. The cast is needed because ~ works on a promoted int.
void WriteText(uint8_t* stored, const ConfigText& text) {
    for (size_t i = 0; i < text.plain.size(); ++i) {
        stored[i] = static_cast<uint8_t>(~text.plain[i]);
    }
}

// Keeps the bit pattern and reads it as signed: 0xFFFFFFFF becomes -1.
int32_t I32At(const uint8_t* record, size_t offset) {
    return static_cast<int32_t>(LoadU32(record + offset));
}

}  // namespace

// If none of the first 49 bytes is zero, the search stops at its end and the text is 49 bytes
// long.
std::string ConfigText::Text() const {
    // Byte 50 of the original field is forced to be a terminator.
    auto end = std::find(plain.begin(), plain.begin() + 49, uint8_t{0});
    return std::string(plain.begin(), end);
}

// Clearing first removes the tail of a longer previous text and leaves the last byte zero as the
// terminator, since at most 49 bytes are copied.
void ConfigText::SetText(std::string_view text) {
    plain.fill(0);
    size_t count = std::min<size_t>(text.size(), 49);
    std::copy_n(text.begin(), count, plain.begin());
}

InstallConfig ParseInstallConfig(std::span<const uint8_t> bytes) {
    std::array<uint8_t, kInstallConfigSize> record{};
    // Limits the copy to what both sides hold, so a short file never reads past its end and a long
    // one leaves its remainder for the array sizes.
    size_t record_bytes = std::min(bytes.size(), record.size());
    std::copy_n(bytes.begin(), record_bytes, record.begin());
    // A short record: its missing bytes read as zero, and zero text bytes are
    // complemented like any others.
    InstallConfig config;
    config.record_bytes_read = record_bytes;
    const uint8_t* r = record.data();
    // A text field wholly missing from a short file decodes to fifty 0xFF bytes, not to an empty
    // text.
    config.start_script = ReadText(r + 0);
    config.reset_script = ReadText(r + 50);
    config.title = ReadText(r + 100);
    config.reserved_text1 = ReadText(r + 150);
    config.reserved_text2 = ReadText(r + 200);
    config.padding = LoadU16(r + 250);
    config.screen_width = I32At(r, 252);
    config.screen_height = I32At(r, 256);
    config.colour_depth = I32At(r, 260);
    config.transparent_colour = LoadU32(r + 264);
    config.max_image = I32At(r, 268);
    config.max_message_window = I32At(r, 272);
    config.max_graphic_list = I32At(r, 276);
    config.max_rect_list = I32At(r, 280);
    config.max_wave_channel = I32At(r, 284);
    config.max_timer = I32At(r, 288);
    config.max_open_file = I32At(r, 292);
    config.unused = I32At(r, 296);
    config.version = I32At(r, 300);
    config.has_voice = I32At(r, 304);
    std::copy_n(r + 308, 80, config.reserved_block.begin());
    config.numeric_variable_count = static_cast<int16_t>(LoadU16(r + 388));
    config.string_variable_count = static_cast<int16_t>(LoadU16(r + 390));
    config.numeric_array_count = static_cast<int16_t>(LoadU16(r + 392));
    config.string_array_count = static_cast<int16_t>(LoadU16(r + 394));

    // After a short record this span is empty, so no array sizes can be read.
    ByteReader reader(bytes.subspan(record_bytes));
    // Both calls share one reader, so the numeric sizes must be read before the string sizes. The
    // vector gets its full length first: with a count of 3 and only two sizes left in the file,
    // the third stays 0 and array_sizes_read grows by 2.
    auto read_sizes = [&](int16_t count, std::vector<int32_t>& sizes) {
        sizes.assign(static_cast<size_t>(std::max<int16_t>(count, 0)), 0);
        for (int32_t& size : sizes) {
            if (!reader.ReadI32(size)) {
                return;
            }
            ++config.array_sizes_read;
        }
    };
    read_sizes(config.numeric_array_count, config.numeric_array_sizes);
    read_sizes(config.string_array_count, config.string_array_sizes);
    return config;
}

std::array<uint8_t, kInstallConfigSize> SerializeInstallRecord(const InstallConfig& config) {
    std::array<uint8_t, kInstallConfigSize> record{};
    uint8_t* r = record.data();
    WriteText(r + 0, config.start_script);
    WriteText(r + 50, config.reset_script);
    WriteText(r + 100, config.title);
    WriteText(r + 150, config.reserved_text1);
    WriteText(r + 200, config.reserved_text2);
    StoreU16(r + 250, config.padding);
    // The colour is cast to signed only to fit the table; the cast back in the loop restores the
    // same bits.
    const std::pair<size_t, int32_t> numbers[] = {
        {252, config.screen_width},     {256, config.screen_height},
        {260, config.colour_depth},     {264, static_cast<int32_t>(config.transparent_colour)},
        {268, config.max_image},        {272, config.max_message_window},
        {276, config.max_graphic_list}, {280, config.max_rect_list},
        {284, config.max_wave_channel}, {288, config.max_timer},
        {292, config.max_open_file},    {296, config.unused},
        {300, config.version},          {304, config.has_voice},
    };
    for (const auto& [offset, value] : numbers) {
        StoreU32(r + offset, static_cast<uint32_t>(value));
    }
    std::copy(config.reserved_block.begin(), config.reserved_block.end(), r + 308);
    StoreU16(r + 388, static_cast<uint16_t>(config.numeric_variable_count));
    StoreU16(r + 390, static_cast<uint16_t>(config.string_variable_count));
    StoreU16(r + 392, static_cast<uint16_t>(config.numeric_array_count));
    StoreU16(r + 394, static_cast<uint16_t>(config.string_array_count));
    return record;
}

// The sizes written come from the vectors, not from the count fields in the record. The two must
// agree, or a later parse will split the list at the wrong place.
std::vector<uint8_t> SerializeInstallConfig(const InstallConfig& config) {
    std::array<uint8_t, kInstallConfigSize> record = SerializeInstallRecord(config);
    std::vector<uint8_t> bytes(record.begin(), record.end());
    ByteWriter writer(bytes);
    for (int32_t size : config.numeric_array_sizes) {
        writer.I32(size);
    }
    for (int32_t size : config.string_array_sizes) {
        writer.I32(size);
    }
    return bytes;
}

std::string CheckInstallConfig(const InstallConfig& config) {
    // Negative counts have to be rejected before the sums below, where the conversion to uint64_t
    // would make them enormous.
    if (config.numeric_variable_count < 0 || config.string_variable_count < 0 ||
        config.numeric_array_count < 0 || config.string_array_count < 0) {
        return "a global variable count is negative";
    }
    const int32_t object_numbers[] = {config.max_image,        config.max_message_window,
                                      config.max_graphic_list, config.max_rect_list,
                                      config.max_wave_channel, config.max_timer,
                                      config.max_open_file};
    for (int32_t number : object_numbers) {
        if (number > kMaxObjectNumber) {
            return "an object count is too large";
        }
    }
    // A number takes 4 bytes and a string slot 101. The sum is kept in 64 bits because two arrays
    // within their own limits can already exceed 32 bits.
    uint64_t bytes =
        4 * uint64_t(config.numeric_variable_count) + 101 * uint64_t(config.string_variable_count);
    for (int32_t size : config.numeric_array_sizes) {
        if (size < 0 || size > kMaxGlobalArrayElements) {
            return "a global array size is negative or too large";
        }
        bytes += 4 * uint64_t(size);
    }
    for (int32_t size : config.string_array_sizes) {
        if (size < 0 || size > kMaxGlobalArrayElements) {
            return "a global array size is negative or too large";
        }
        bytes += 101 * uint64_t(size);
    }
    if (bytes > kMaxGlobalBytes) {
        return "the global variables need more than 1 GiB";
    }
    return {};
}

}  // namespace vornu
