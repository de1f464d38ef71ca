/*
 * Converts sounds between the data files' own entry layout and RIFF WAVE. An entry is one
 * uninterpreted byte, a 16-byte format, a 32-bit sample size and the samples. Both layouts share
 * the same format reader and writer, so the field order is kept in one place. Import from WAVE
 * checks that the format is consistent PCM, while parsing an existing entry checks only that
 * nothing is cut off.
 */
#include "sound/formats/sound_entry.h"

#include <algorithm>
#include <string_view>

#include "script/formats/byte_reader.h"
#include "script/formats/byte_writer.h"

namespace vornu {

namespace {

// The && chain fixes the field order and stops at the first field that is cut off, which may leave
// the format partly filled.
bool ReadWaveFormat(ByteReader& reader, WaveFormat& format) {
    return reader.ReadU16(format.format_tag) && reader.ReadU16(format.channels) &&
           reader.ReadU32(format.samples_per_second) &&
           reader.ReadU32(format.average_bytes_per_second) &&
           reader.ReadU16(format.block_alignment) && reader.ReadU16(format.bits_per_sample);
}

void WriteWaveFormat(ByteWriter& writer, const WaveFormat& format) {
    writer.U16(format.format_tag);
    writer.U16(format.channels);
    writer.U32(format.samples_per_second);
    writer.U32(format.average_bytes_per_second);
    writer.U16(format.block_alignment);
    writer.U16(format.bits_per_sample);
}

// The length is tested first because std::equal reads as many characters of the name as the id has
// bytes; names therefore need four characters, as in "fmt " with its space.
bool IsChunk(std::span<const uint8_t> id, std::string_view name) {
    return id.size() == 4 && std::equal(id.begin(), id.end(), name.begin());
}

std::string CheckPcm(const WaveFormat& format) {
    if (format.format_tag != 1) {
        return "not plain PCM (format tag " + std::to_string(format.format_tag) + ")";
    }
    if (format.bits_per_sample != 8 && format.bits_per_sample != 16) {
        return "only 8 and 16 bits per sample can be played";
    }
    // Zeros need their own test: with no channels, an alignment and byte rate of zero would pass
    // the comparison below.
    if (format.channels == 0 || format.samples_per_second == 0) {
        return "no channels or no sample rate";
    }
    // Stereo at 16 bits gives 2 * 16 / 8 = 4, and at 44100 samples per second a byte rate of
    // 176400. The product is taken in 64 bits so that a huge rate cannot wrap around to a matching
    // value.
    uint32_t alignment = uint32_t{format.channels} * format.bits_per_sample / 8;
    if (format.block_alignment != alignment ||
        format.average_bytes_per_second != uint64_t{format.samples_per_second} * alignment) {
        return "block alignment or byte rate does not match the format";
    }
    return {};
}

}  // namespace

std::optional<SoundEntry> ParseSoundEntry(std::span<const uint8_t> bytes, std::string& problem) {
    ByteReader reader(bytes);
    SoundEntry entry;
    uint32_t data_size = 0;
    std::span<const uint8_t> samples;
    if (!reader.ReadU8(entry.leading_byte) || !ReadWaveFormat(reader, entry.format) ||
        !reader.ReadU32(data_size)) {
        problem = "the sound entry's header is cut off";
        return std::nullopt;
    }
    if (!reader.ReadBytes(data_size, samples)) {
        problem = "the sound entry's samples are cut off";
        return std::nullopt;
    }
    // The span is a view of the caller's bytes; the entry takes its own copy.
    entry.samples.assign(samples.begin(), samples.end());
    return entry;
}

std::vector<uint8_t> SerializeSoundEntry(const SoundEntry& entry) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.U8(entry.leading_byte);
    WriteWaveFormat(writer, entry.format);
    writer.U32(static_cast<uint32_t>(entry.samples.size()));
    writer.Bytes(entry.samples);
    return bytes;
}

std::optional<SoundEntry> SoundEntryFromWav(std::span<const uint8_t> wav, std::string& problem) {
    ByteReader reader(wav);
    std::span<const uint8_t> riff;
    std::span<const uint8_t> wave;
    uint32_t riff_size = 0;
    // The RIFF size is read to get past it but not compared with the real length; the chunk loop
    // relies on the bytes present.
    if (!reader.ReadBytes(4, riff) || !reader.ReadU32(riff_size) || !reader.ReadBytes(4, wave) ||
        !IsChunk(riff, "RIFF") || !IsChunk(wave, "WAVE")) {
        problem = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<WaveFormat> format;
    std::optional<std::span<const uint8_t>> samples;
    // Stops once both chunks are found, so whatever follows them is not examined. The two may come
    // in either order, chunks with other ids are passed over, and the first of each kind counts.
    while (!reader.at_end() && !(format && samples)) {
        std::span<const uint8_t> id;
        uint32_t size = 0;
        std::span<const uint8_t> body;
        if (!reader.ReadBytes(4, id) || !reader.ReadU32(size) || !reader.ReadBytes(size, body)) {
            problem = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        reader.Skip(size & 1);  // chunks are padded to even sizes; a last odd one may not be
        if (IsChunk(id, "fmt ") && !format) {
            // A separate reader keeps the fields inside this chunk; extra bytes after the sixteen
            // are ignored.
            ByteReader fields(body);
            WaveFormat read;
            if (!ReadWaveFormat(fields, read)) {
                problem = "the fmt chunk is too short";
                return std::nullopt;
            }
            format = read;
        } else if (IsChunk(id, "data") && !samples) {
            samples = body;
        }
    }
    if (!format || !samples) {
        problem = format ? "no data chunk" : "no fmt chunk";
        return std::nullopt;
    }
    problem = CheckPcm(*format);
    if (!problem.empty()) {
        return std::nullopt;
    }
    // A WAVE file has no counterpart for the leading byte, so it stays 0.
    SoundEntry entry;
    entry.format = *format;
    entry.samples.assign(samples->begin(), samples->end());
    return entry;
}

std::optional<std::vector<uint8_t>> SoundEntryBytesFromWav(std::span<const uint8_t> wav,
                                                           std::string_view file_name,
                                                           std::string& error) {
    std::string problem;
    std::optional<SoundEntry> entry = SoundEntryFromWav(wav, problem);
    if (!entry) {
        error = std::string(file_name) + ": " + problem;
        return std::nullopt;
    }
    return SerializeSoundEntry(*entry);
}

std::vector<uint8_t> WavFromSoundEntry(const SoundEntry& entry) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    uint32_t data_size = static_cast<uint32_t>(entry.samples.size());
    uint32_t padding = data_size & 1;
    writer.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("RIFF"), 4));
    // Counts what follows this field: "WAVE", the two chunk headers, the format, the samples and
    // the padding. Three sample bytes give 4 + 8 + 16 + 8 + 3 + 1 = 40, in a file of 48 bytes.
    writer.U32(4 + 8 + static_cast<uint32_t>(kWaveFormatSize) + 8 + data_size + padding);
    writer.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("WAVEfmt "), 8));
    writer.U32(static_cast<uint32_t>(kWaveFormatSize));
    WriteWaveFormat(writer, entry.format);
    writer.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("data"), 4));
    // The chunk's own size leaves out the padding byte, which the RIFF size above includes.
    writer.U32(data_size);
    writer.Bytes(entry.samples);
    writer.Zeros(padding);
    return bytes;
}

}  // namespace vornu
