/*
 * Converts between the stored bytes of a script entry and a ScriptEntry. The layout is a 32-bit
 * code length, the code, four 32-bit counts, then the numeric array sizes followed by the string
 * array sizes. Reading from a file first works out how many bytes the entry needs, then hands them
 * to the span parser, which makes the full set of checks. Serializing writes the same order
 * without checking limits.
 */
#include "script/formats/script_entry.h"

#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"
#include "script/formats/file_bytes.h"

namespace vornu {

namespace {

ScriptEntryResult Refuse(std::string problem) {
    ScriptEntryResult result;
    result.problem = std::move(problem);
    return result;
}

ScriptEntryResult Unopenable() {
    ScriptEntryResult result = Refuse("the data file cannot be opened");
    result.unopenable = true;
    return result;
}

// Allocates before it reads, so the caller must already have shown that count is not negative and
// fits the remaining bytes. On failure sizes is left partly filled.
bool ReadSizes(ByteReader& reader, int32_t count, std::vector<int32_t>& sizes,
               std::string& problem) {
    sizes.resize(static_cast<size_t>(count));
    for (int32_t& size : sizes) {
        if (!reader.ReadI32(size)) {
            problem = "the array sizes are cut off";
            return false;
        }
        if (size < 0 || size > kMaxArrayElements) {
            problem = "an array size is negative or too large";
            return false;
        }
    }
    return true;
}

}  // namespace

ScriptEntryResult ParseScriptEntry(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    int32_t code_end = 0;
    if (!reader.ReadI32(code_end)) {
        return Refuse("the entry is cut off before its code length");
    }
    // The stored length counts its own four bytes, so 4 means empty code and anything lower is
    // refused. This also keeps the subtraction below from wrapping to a huge size_t.
    if (code_end < 4) {
        return Refuse("the code length is negative");
    }
    std::span<const uint8_t> code;
    if (!reader.ReadBytes(static_cast<size_t>(code_end) - 4, code)) {
        return Refuse("the code runs past the end of the data file");
    }
    int32_t counts[4] = {};
    for (int32_t& count : counts) {
        if (!reader.ReadI32(count)) {
            return Refuse("the variable counts are cut off");
        }
    }
    if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0 || counts[3] < 0) {
        return Refuse("a variable count is negative");
    }
    if (counts[0] > kMaxLocalVariables || counts[1] > kMaxLocalVariables) {
        return Refuse("a variable count is too large");
    }
    // Every array needs its 4-byte size in the file, so the remaining bytes bound the counts.
    uint64_t size_bytes = 4 * (static_cast<uint64_t>(counts[2]) + static_cast<uint64_t>(counts[3]));
    // The sum is taken in 64 bits because two large counts would overflow 32. Counts of 2 and 1
    // need 12 bytes here.
    if (size_bytes > reader.remaining()) {
        return Refuse("the array sizes run past the end of the data file");
    }
    ScriptEntryResult result;
    result.entry.code.assign(code.begin(), code.end());
    result.entry.numeric_variables = counts[0];
    result.entry.string_variables = counts[1];
    if (!ReadSizes(reader, counts[2], result.entry.numeric_array_sizes, result.problem) ||
        !ReadSizes(reader, counts[3], result.entry.string_array_sizes, result.problem)) {
        // A fresh result is returned, so the partly filled entry never reaches the caller.
        return Refuse(result.problem);
    }
    result.ok = true;
    return result;
}

ScriptEntryResult ReadScriptEntry(const std::filesystem::path& data_file, uint32_t offset) {
    std::optional<std::vector<uint8_t>> head = ReadFileRegion(data_file, offset, 4);
    if (!head) {
        return Unopenable();
    }
    if (head->size() < 4) {
        return Refuse("the entry lies past the end of the data file");
    }
    int32_t code_end = static_cast<int32_t>(LoadU32(head->data()));
    if (code_end < 4) {
        return Refuse("the code length is negative");
    }
    // Code and counts first; the array sizes follow once their number is known.
    uint64_t body = static_cast<uint64_t>(code_end) + 16;
    // code_end already includes the length field, so 16 more bytes cover the four counts: 10 bytes
    // of code give a code_end of 14 and a body of 30.
    std::optional<std::vector<uint8_t>> bytes = ReadFileRegion(data_file, offset, body);
    if (!bytes) {
        return Unopenable();
    }
    // After a short read the array counts may be absent, so the parser gets what there is and
    // names the part that is cut off.
    if (bytes->size() == body) {
        uint32_t arrays = LoadU32(bytes->data() + code_end + 8);
        uint32_t string_arrays = LoadU32(bytes->data() + code_end + 12);
        // Read as unsigned, a negative count lands above INT32_MAX and skips the larger read; the
        // parser then refuses it.
        if (arrays <= static_cast<uint32_t>(INT32_MAX) &&
            string_arrays <= static_cast<uint32_t>(INT32_MAX)) {
            uint64_t full = body + 4 * (static_cast<uint64_t>(arrays) + string_arrays);
            std::optional<std::vector<uint8_t>> all = ReadFileRegion(data_file, offset, full);
            // If this read fails the shorter bytes stay, which is enough only for an entry without
            // arrays.
            if (all) {
                bytes = std::move(all);
            }
        }
    }
    return ParseScriptEntry(*bytes);
}

std::vector<uint8_t> SerializeScriptEntry(const ScriptEntry& entry) {
    std::vector<uint8_t> bytes;
    bytes.reserve(ScriptEntrySize(entry));
    ByteWriter writer(bytes);
    writer.I32(static_cast<int32_t>(entry.code.size() + 4));
    writer.Bytes(entry.code);
    writer.I32(entry.numeric_variables);
    writer.I32(entry.string_variables);
    writer.I32(static_cast<int32_t>(entry.numeric_array_sizes.size()));
    writer.I32(static_cast<int32_t>(entry.string_array_sizes.size()));
    for (int32_t size : entry.numeric_array_sizes) {
        writer.I32(size);
    }
    for (int32_t size : entry.string_array_sizes) {
        writer.I32(size);
    }
    return bytes;
}

// Must stay in step with SerializeScriptEntry. With 10 bytes of code and three arrays it gives 4 +
// 10 + 16 + 12 = 42.
size_t ScriptEntrySize(const ScriptEntry& entry) {
    return 4 + entry.code.size() + 16 +
           4 * (entry.numeric_array_sizes.size() + entry.string_array_sizes.size());
}

}  // namespace vornu
