/*
 * Converts the install configuration and the player settings between their binary records and key
 * = value text. Dumping parses a record and writes a line per field, adding extra lines for what
 * the plain fields do not show, such as bytes after a text's terminator or after the record.
 * Building goes through ParseFields, which makes a map of the lines, and a Reader, which converts
 * the values and remembers which keys were used. A key that no read asked for is an error. The key
 * names in each Dump and Build pair must stay the same.
 */
#include "tools/config_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "shell/formats/install_config.h"
#include "shell/formats/player_settings.h"
#include "tools/script_text.h"

namespace vornu {

namespace {

// ---- writing ----

std::string Hex(std::span<const uint8_t> bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Room for a space, two digits and the terminator. The bytes 1 and 255 come out as "01
        // FF", the form Reader::Bytes takes.
        char hex[4];
        std::snprintf(hex, sizeof(hex), i ? " %02X" : "%02X", bytes[i]);
        out += hex;
    }
    return out;
}

bool AllZero(std::span<const uint8_t> bytes) {
    // True for an empty span as well.
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

void Line(std::string& out, std::string_view key, std::string_view value) {
    out += std::string(key) + " = " + std::string(value) + "\n";
}

void TextLine(std::string& out, std::string_view key, const ConfigText& text) {
    // Shows the text as quoted UTF-8; Reader::Text expects those quotes.
    Line(out, key, QuoteCp932(text.Text()));
    // Setting the same text on a fresh ConfigText shows what the build would produce from the
    // quoted line alone. Only if the stored bytes differ from that is the extra line needed.
    ConfigText canonical;
    canonical.SetText(text.Text());
    if (canonical.plain != text.plain) {
        // Bytes after the terminator are kept as they were.
        Line(out, std::string(key) + ".bytes", Hex(text.plain));
    }
}

// ---- reading ----

// The key = value lines of a text, by key.
using Fields = std::map<std::string, std::string>;

// A file shorter or longer than its record: how long it was, or what followed.
void TailLines(std::string& out, std::span<const uint8_t> bytes, size_t record_bytes,
               size_t short_below) {
    // At most one of the two lines is written. With both limits at 100, a file of 90 bytes gives
    // file_bytes = 90 and one of 103 bytes gives its last three bytes in hex. A length between the
    // limits, when they differ, gives no line.
    if (bytes.size() < short_below) {
        Line(out, "file_bytes", std::to_string(bytes.size()));
    } else if (bytes.size() > record_bytes) {
        Line(out, "trailing_bytes", Hex(bytes.subspan(record_bytes)));
    }
}

// The fields of a text, or nothing (and the line that could not be read).
std::optional<Fields> ParseFields(std::string_view text, std::string& error) {
    Fields fields;
    int line_number = 0;
    size_t start = 0;
    // The end of the text counts as a line end, so a last line without a newline is read too.
    // start then becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        // Removes the carriage return of Windows line ends and trailing spaces, which would
        // otherwise become part of the value.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        size_t first = line.find_first_not_of(" \t");
        // A '#' starts a comment only as the first character of a line; later on it belongs to the
        // value.
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        // Splits at the first '=', so a value may contain further ones.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(line_number) + ": expected key = value";
            return std::nullopt;
        }
        std::string key(line.substr(first, equals - first));
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
            key.pop_back();
        }
        std::string_view value = line.substr(equals + 1);
        size_t value_start = value.find_first_not_of(" \t");
        // An empty value is kept as an empty string, which Reader::Numbers and Reader::Bytes take
        // as an empty list. If a key appears twice, the later line wins.
        fields[key] =
            value_start == std::string_view::npos ? "" : std::string(value.substr(value_start));
    }
    return fields;
}

// Typed access to the parsed fields. The readers return false on failure, so a caller can chain
// them with && and stop at the first problem. Each successful read notes its key in used_, which
// CheckAllUsed compares with the map at the end.
class Reader {
public:
    explicit Reader(Fields& fields) : fields_(fields) {}

    // Accepts decimal or 0x numbers with an optional minus. An absent key that is not required
    // succeeds and leaves out unchanged, so callers set their default beforehand.
    bool Number(const std::string& key, int64_t& out, bool required = true) {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            if (required) {
                return Fail(key + " is missing");
            }
            return true;
        }
        std::string_view text = it->second;
        bool negative = !text.empty() && text[0] == '-';
        if (negative) {
            text.remove_prefix(1);
        }
        int base = 10;
        // Needs a digit after the prefix; a bare "0x" stays decimal and fails below, because the
        // parse stops at the 'x'.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text.remove_prefix(2);
        }
        uint64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        // The whole value must be consumed, so "12px" is refused instead of being read as 12.
        if (error != std::errc() || end != text.data() + text.size()) {
            return Fail(key + " is not a number");
        }
        out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        used_.push_back(key);
        return true;
    }

    // Passes the field's present value through, so an optional key that is absent leaves it as it
    // was. The number is cast to the type of the field.
    template <typename T>
    bool Int(const std::string& key, T& out, bool required = true) {
        int64_t value = static_cast<int64_t>(out);
        if (!Number(key, value, required)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    }

    bool Text(const std::string& key, ConfigText& out) {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            return Fail(key + " is missing");
        }
        const std::string& value = it->second;
        // The length test keeps a single quote character from counting as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            return Fail(key + " must be a quoted text");
        }
        std::string error;
        std::optional<std::string> bytes = UnquoteToCp932(value.substr(1, value.size() - 2), error);
        if (!bytes) {
            return Fail(key + ": " + error);
        }
        // The field has 50 bytes and one of them is needed for the terminator.
        if (bytes->size() > 49) {
            return Fail(key + " is longer than 49 bytes");
        }
        out.SetText(*bytes);
        used_.push_back(key);
        std::vector<uint8_t> raw;
        // Must come after SetText: the raw bytes replace the whole field, including what the
        // quoted text put there. After editing a text that has a .bytes line, that line has to be
        // changed or removed too, or it wins.
        if (fields_.count(key + ".bytes")) {
            if (!Bytes(key + ".bytes", raw) || raw.size() != out.plain.size()) {
                return Fail(key + ".bytes must hold 50 bytes");
            }
            std::copy(raw.begin(), raw.end(), out.plain.begin());
        }
        return true;
    }

    // An absent key succeeds and leaves out as it is; the callers pass an empty vector and take
    // empty to mean not given.
    bool Bytes(const std::string& key, std::vector<uint8_t>& out) {
        auto it = fields_.find(key);
        if (it == fields_.end()) {
            return true;
        }
        out.clear();
        std::string_view text = it->second;
        size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == ' ') {
                ++pos;
                continue;
            }
            // Reads two characters as one byte and requires both to be digits. "0A0B" works
            // without a space, a lone digit is accepted at the very end, and "5 06" fails because
            // the pair "5 " stops at the space.
            unsigned value = 0;
            auto [end, error] = std::from_chars(
                text.data() + pos, text.data() + std::min(pos + 2, text.size()), value, 16);
            if (error != std::errc() || end != text.data() + std::min(pos + 2, text.size())) {
                return Fail(key + " must be hex bytes");
            }
            out.push_back(static_cast<uint8_t>(value));
            pos += 2;
        }
        used_.push_back(key);
        return true;
    }

    // Reads decimal numbers separated by spaces. An absent key gives an empty list and is no
    // error.
    bool Numbers(const std::string& key, std::vector<int64_t>& out) {
        auto it = fields_.find(key);
        out.clear();
        if (it == fields_.end()) {
            return true;
        }
        std::string_view text = it->second;
        size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == ' ') {
                ++pos;
                continue;
            }
            int64_t value = 0;
            auto [end, error] =
                std::from_chars(text.data() + pos, text.data() + text.size(), value);
            if (error != std::errc()) {
                return Fail(key + " must be numbers");
            }
            out.push_back(value);
            // Continues where the number ended; from_chars has moved past at least one digit, so
            // the loop always advances.
            pos = static_cast<size_t>(end - text.data());
        }
        used_.push_back(key);
        return true;
    }

    // Every key must have been understood: a typo must not pass silently.
    bool CheckAllUsed() {
        for (const auto& [key, value] : fields_) {
            if (std::find(used_.begin(), used_.end(), key) == used_.end()) {
                return Fail("unknown key " + key);
            }
        }
        return true;
    }

    bool Fail(std::string message) {
        // The first message is the most exact one. When Bytes fails inside Text, its "must be hex
        // bytes" is kept and the later message about 50 bytes is dropped.
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // A reference: the map must outlive the reader.
    Fields& fields_;
    std::vector<std::string> used_;
    std::string error_;
};

}  // namespace

std::string DumpInstallConfig(std::span<const uint8_t> bytes) {
    InstallConfig config = ParseInstallConfig(bytes);
    // The heading starts with '#', so ParseFields skips it when the text is built again.
    std::string out = "# system.ini\n";
    TextLine(out, "start_script", config.start_script);
    TextLine(out, "reset_script", config.reset_script);
    TextLine(out, "title", config.title);
    TextLine(out, "reserved_text1", config.reserved_text1);
    TextLine(out, "reserved_text2", config.reserved_text2);
    Line(out, "screen_width", std::to_string(config.screen_width));
    Line(out, "screen_height", std::to_string(config.screen_height));
    Line(out, "colour_depth", std::to_string(config.colour_depth));
    char colour[16];
    // Written in hex to show the single bytes of the colour; Reader::Number accepts the prefix.
    std::snprintf(colour, sizeof(colour), "0x%08X", config.transparent_colour);
    Line(out, "transparent_colour", colour);
    Line(out, "max_image", std::to_string(config.max_image));
    Line(out, "max_message_window", std::to_string(config.max_message_window));
    Line(out, "max_graphic_list", std::to_string(config.max_graphic_list));
    Line(out, "max_rect_list", std::to_string(config.max_rect_list));
    Line(out, "max_wave_channel", std::to_string(config.max_wave_channel));
    Line(out, "max_timer", std::to_string(config.max_timer));
    Line(out, "max_open_file", std::to_string(config.max_open_file));
    Line(out, "version", std::to_string(config.version));
    Line(out, "has_voice", std::to_string(config.has_voice));
    Line(out, "numeric_variables", std::to_string(config.numeric_variable_count));
    Line(out, "string_variables", std::to_string(config.string_variable_count));
    Line(out, "numeric_arrays", std::to_string(config.numeric_array_count));
    Line(out, "string_arrays", std::to_string(config.string_array_count));
    // Joins the first count sizes with spaces and stops early if the list is shorter.
    auto sizes = [](const std::vector<int32_t>& list, size_t count) {
        std::string text;
        for (size_t i = 0; i < count && i < list.size(); ++i) {
            text += (i ? " " : "") + std::to_string(list[i]);
        }
        return text;
    };
    // Sizes that were read are credited to the numeric arrays first and the rest to the string
    // arrays. With 5 read and 3 numeric arrays, this gives 3 and 2. Only those are printed, so a
    // file that ends within the sizes does not gain entries in its dump.
    size_t numeric_read = std::min(config.array_sizes_read, config.numeric_array_sizes.size());
    size_t string_read = config.array_sizes_read - numeric_read;
    Line(out, "numeric_array_sizes", sizes(config.numeric_array_sizes, numeric_read));
    Line(out, "string_array_sizes", sizes(config.string_array_sizes, string_read));
    // Written only when not zero, which keeps ordinary dumps short; the build treats these keys as
    // optional.
    if (config.padding != 0) {
        Line(out, "padding", std::to_string(config.padding));
    }
    if (config.unused != 0) {
        Line(out, "unused", std::to_string(config.unused));
    }
    if (!AllZero(config.reserved_block)) {
        Line(out, "reserved_block", Hex(config.reserved_block));
    }
    // The record's full length depends on its content, so it is measured by serializing the parsed
    // configuration. The fixed size is the limit below which a file counts as short.
    TailLines(out, bytes, SerializeInstallConfig(config).size(), kInstallConfigSize);
    return out;
}

std::optional<std::vector<uint8_t>> BuildInstallConfig(std::string_view text, std::string& error) {
    std::optional<Fields> fields = ParseFields(text, error);
    if (!fields) {
        return std::nullopt;
    }
    Reader reader(*fields);
    InstallConfig config;
    // -1 stands for no file_bytes line.
    int64_t file_bytes = -1;
    std::vector<int64_t> numeric_sizes;
    std::vector<int64_t> string_sizes;
    std::vector<uint8_t> reserved;
    std::vector<uint8_t> trailing;
    // The chain stops at the first failed read, so the error names the first bad key in this order
    // and not by its line in the text.
    bool ok =
        reader.Text("start_script", config.start_script) &&
        reader.Text("reset_script", config.reset_script) && reader.Text("title", config.title) &&
        reader.Text("reserved_text1", config.reserved_text1) &&
        reader.Text("reserved_text2", config.reserved_text2) &&
        reader.Int("screen_width", config.screen_width) &&
        reader.Int("screen_height", config.screen_height) &&
        reader.Int("colour_depth", config.colour_depth) &&
        reader.Int("transparent_colour", config.transparent_colour) &&
        reader.Int("max_image", config.max_image) &&
        reader.Int("max_message_window", config.max_message_window) &&
        reader.Int("max_graphic_list", config.max_graphic_list) &&
        reader.Int("max_rect_list", config.max_rect_list) &&
        reader.Int("max_wave_channel", config.max_wave_channel) &&
        reader.Int("max_timer", config.max_timer) &&
        reader.Int("max_open_file", config.max_open_file) &&
        reader.Int("version", config.version) && reader.Int("has_voice", config.has_voice) &&
        reader.Int("numeric_variables", config.numeric_variable_count) &&
        reader.Int("string_variables", config.string_variable_count) &&
        reader.Numbers("numeric_array_sizes", numeric_sizes) &&
        reader.Numbers("string_array_sizes", string_sizes) &&
        reader.Int("padding", config.padding, false) &&
        reader.Int("unused", config.unused, false) && reader.Bytes("reserved_block", reserved) &&
        reader.Int("file_bytes", file_bytes, false) && reader.Bytes("trailing_bytes", trailing);
    // The counts follow from the lists unless the text states them. They are set before the
    // optional reads below, which keep them if the key is absent. A stated count may differ from
    // its list: numeric_arrays = 4 with three sizes stays 4, as in the dump of a file that ends
    // early.
    config.numeric_array_count = static_cast<int16_t>(numeric_sizes.size());
    config.string_array_count = static_cast<int16_t>(string_sizes.size());
    ok = ok && reader.Int("numeric_arrays", config.numeric_array_count, false) &&
         reader.Int("string_arrays", config.string_array_count, false) && reader.CheckAllUsed();
    if (!ok) {
        error = reader.error();
        return std::nullopt;
    }
    // Empty means the key was absent or had no bytes, and the block keeps its default content.
    if (!reserved.empty()) {
        if (reserved.size() != config.reserved_block.size()) {
            error = "reserved_block must hold 80 bytes";
            return std::nullopt;
        }
        std::copy(reserved.begin(), reserved.end(), config.reserved_block.begin());
    }
    for (int64_t size : numeric_sizes) {
        config.numeric_array_sizes.push_back(static_cast<int32_t>(size));
    }
    for (int64_t size : string_sizes) {
        config.string_array_sizes.push_back(static_cast<int32_t>(size));
    }
    std::vector<uint8_t> bytes = SerializeInstallConfig(config);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    // Applied after the trailing bytes are added, and only ever shortens: a record of 100 bytes
    // with file_bytes = 90 loses its last ten, while 120 changes nothing.
    if (file_bytes >= 0 && static_cast<size_t>(file_bytes) < bytes.size()) {
        bytes.resize(static_cast<size_t>(file_bytes));
    }
    return bytes;
}

std::string DumpPlayerSettings(std::span<const uint8_t> bytes) {
    PlayerSettings settings;
    ParsePlayerSettings(bytes, settings);
    // The config build command looks for this heading to tell which record a text describes.
    std::string out = "# SYSTEM.DAT\n";
    for (size_t list = 0; list < kKeyListCount; ++list) {
        std::string codes;
        // Each list is a bit set with one bit per input code, printed as the numbers of the set
        // bits. With codes 3 and 10 set in list 0, the line is "keylist.0 = 3 10".
        for (int code = 0; code < static_cast<int>(kKeyListBytes * 8); ++code) {
            if (KeyListHas(settings.key_lists[list], code)) {
                codes += (codes.empty() ? "" : " ") + std::to_string(code);
            }
        }
        // A list without codes gets no line, and the build reads a missing line as no codes.
        if (!codes.empty()) {
            Line(out, "keylist." + std::to_string(list), codes);
        }
    }
    Line(out, "bgm", std::to_string(settings.bgm_switch));
    Line(out, "sound_effects", std::to_string(settings.sound_effect_switch));
    Line(out, "voice", std::to_string(settings.voice_switch));
    Line(out, "message_speed", std::to_string(settings.message_speed));
    Line(out, "fullscreen", std::to_string(settings.fullscreen));
    Line(out, "hardware_acceleration", std::to_string(settings.hardware_acceleration));
    Line(out, "bgm_source", std::to_string(settings.bgm_source));
    Line(out, "bgm_volume", std::to_string(settings.bgm_volume_ratio));
    Line(out, "sound_effect_volume", std::to_string(settings.sound_effect_volume_ratio));
    Line(out, "voice_volume", std::to_string(settings.voice_volume_ratio));
    if (!AllZero(settings.reserved_block)) {
        Line(out, "reserved_block", Hex(settings.reserved_block));
    }
    // This record has one fixed size, so the same number serves as both limits.
    TailLines(out, bytes, kPlayerSettingsSize, kPlayerSettingsSize);
    return out;
}

std::optional<std::vector<uint8_t>> BuildPlayerSettings(std::string_view text, std::string& error) {
    std::optional<Fields> fields = ParseFields(text, error);
    if (!fields) {
        return std::nullopt;
    }
    Reader reader(*fields);
    PlayerSettings settings;
    bool ok = true;
    // Lists are read by index up to kKeyListCount. A keylist line with a higher number is never
    // asked for and is refused by CheckAllUsed.
    for (size_t list = 0; list < kKeyListCount && ok; ++list) {
        std::vector<int64_t> codes;
        ok = reader.Numbers("keylist." + std::to_string(list), codes);
        for (int64_t code : codes) {
            // Checked while the code is still 64 bits wide, before the cast to int. The message
            // spells out the upper bound, so it has to follow any change of kKeyListBytes.
            if (code < 0 || code >= static_cast<int64_t>(kKeyListBytes * 8)) {
                error = "keylist." + std::to_string(list) + ": input codes are 0 to 279";
                return std::nullopt;
            }
            KeyListSet(settings.key_lists[list], static_cast<int>(code), true);
        }
    }
    int64_t file_bytes = -1;
    std::vector<uint8_t> reserved;
    std::vector<uint8_t> trailing;
    // CheckAllUsed has to stay last, when every known key, the key lists included, has been marked
    // as used.
    ok = ok && reader.Int("bgm", settings.bgm_switch) &&
         reader.Int("sound_effects", settings.sound_effect_switch) &&
         reader.Int("voice", settings.voice_switch) &&
         reader.Int("message_speed", settings.message_speed) &&
         reader.Int("fullscreen", settings.fullscreen) &&
         reader.Int("hardware_acceleration", settings.hardware_acceleration) &&
         reader.Int("bgm_source", settings.bgm_source) &&
         reader.Int("bgm_volume", settings.bgm_volume_ratio) &&
         reader.Int("sound_effect_volume", settings.sound_effect_volume_ratio) &&
         reader.Int("voice_volume", settings.voice_volume_ratio) &&
         reader.Bytes("reserved_block", reserved) && reader.Int("file_bytes", file_bytes, false) &&
         reader.Bytes("trailing_bytes", trailing) && reader.CheckAllUsed();
    if (!ok) {
        // A message already in error is kept; otherwise the reader's first one is passed on.
        error = error.empty() ? reader.error() : error;
        return std::nullopt;
    }
    if (!reserved.empty()) {
        if (reserved.size() != settings.reserved_block.size()) {
            error = "reserved_block must hold 80 bytes";
            return std::nullopt;
        }
        std::copy(reserved.begin(), reserved.end(), settings.reserved_block.begin());
    }
    std::vector<uint8_t> bytes = SerializePlayerSettings(settings);
    // Trailing bytes first, then the cut to file_bytes, in the same order as for the install
    // configuration.
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    if (file_bytes >= 0 && static_cast<size_t>(file_bytes) < bytes.size()) {
        bytes.resize(static_cast<size_t>(file_bytes));
    }
    return bytes;
}

}  // namespace vornu
