/*
 * Converts sound data between WAV files and the program's own sound entries and checks both
 * directions byte for byte. The helpers build WAV files in memory from chunks, so a test can leave
 * out, shorten or falsify a single part. Refusals must come with a problem text, and truncated
 * entries must not parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/formats/byte_writer.h"
#include "sound/formats/sound_entry.h"

namespace vornu {
namespace {

// Appends one RIFF chunk: id, little-endian size, body. Four bytes are read from the id whatever
// its length, so it must have at least four characters, which is why "fmt " carries a space.
void Chunk(std::vector<uint8_t>& out, std::string_view id, const std::vector<uint8_t>& body) {
    ByteWriter writer(out);
    writer.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(id.data()), 4));
    // The size leaves out the padding byte that brings an odd body to an even length.
    writer.U32(static_cast<uint32_t>(body.size()));
    writer.Bytes(body);
    if (body.size() % 2 == 1) {
        writer.U8(0);
    }
}

// Builds the 16-byte body of a fmt chunk. A nonzero alignment_error falsifies the alignment field
// alone; the byte rate is computed from the correct value, so a refusal can be traced to that one
// field.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         int alignment_error = 0) {
    std::vector<uint8_t> body;
    ByteWriter writer(body);
    uint16_t alignment = static_cast<uint16_t>(channels * bits / 8 + alignment_error);
    writer.U16(tag);
    writer.U16(channels);
    writer.U32(rate);
    writer.U32(rate * (channels * bits / 8));
    writer.U16(alignment);
    writer.U16(bits);
    return body;
}

// Wraps the chunks in an outer RIFF chunk. "WAVE" is part of its body, so the RIFF size counts
// those four bytes too.
std::vector<uint8_t> Wav(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& [id, bytes] : chunks) {
        Chunk(body, id, bytes);
    }
    std::vector<uint8_t> file;
    Chunk(file, "RIFF", body);
    return file;
}

TEST(SoundEntry, IsMadeFromAWaveFilesFormatAndDataAndGoesBack) {
    std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6};
    // A LIST chunk of odd size before the data: the padding byte must be skipped.
    std::vector<uint8_t> wav =
        Wav({{"fmt ", Fmt(1, 2, 22050, 16)}, {"LIST", {'a', 'b', 'c'}}, {"data", samples}});
    std::string problem;
    std::optional<SoundEntry> entry = SoundEntryFromWav(wav, problem);
    ASSERT_TRUE(entry) << problem;

    std::vector<uint8_t> bytes = SerializeSoundEntry(*entry);
    // Two channels of 16 bits make an alignment of 4, and 22050 * 4 = 88200 = 0x15888.
    const std::vector<uint8_t> header = {0,                   // not interpreted
                                         1,    0,    2,  0,   // PCM, 2 channels
                                         0x22, 0x56, 0,  0,   // 22050 per second
                                         0x88, 0x58, 1,  0,   // 88200 bytes per second
                                         4,    0,    16, 0,   // alignment, bits
                                         6,    0,    0,  0};  // data size
    ASSERT_EQ(bytes.size(), kSoundEntryHeaderSize + samples.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 21), header);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 21, bytes.end()), samples);

    // The first byte must survive parsing, yet it has no place in a WAV file and does not affect
    // the one rebuilt below.
    bytes[0] = 0x5A;
    std::optional<SoundEntry> read = ParseSoundEntry(bytes, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->leading_byte, 0x5A);
    EXPECT_EQ(read->samples, samples);
    // The LIST chunk is not kept in the entry, so the rebuilt file has just fmt and data.
    EXPECT_EQ(WavFromSoundEntry(*read), Wav({{"fmt ", Fmt(1, 2, 22050, 16)}, {"data", samples}}));
}

TEST(SoundEntry, RefusesWhatTheRuntimeCouldNotPlayOrAFileCutShort) {
    std::vector<uint8_t> good = Wav({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", {1, 2, 3}}});
    // The three data bytes are followed by a padding byte. Dropping three bytes leaves one sample
    // byte where the chunk still claims three.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> wav;
    };
    const Case cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no fmt chunk", Wav({{"data", {1, 2}}})},
        {"no data chunk", Wav({{"fmt ", Fmt(1, 1, 8000, 8)}})},
        {"short fmt chunk", Wav({{"fmt ", {1, 0, 1, 0}}, {"data", {1}}})},
        {"floating point", Wav({{"fmt ", Fmt(3, 1, 8000, 32)}, {"data", {1, 2, 3, 4}}})},
        {"24 bits", Wav({{"fmt ", Fmt(1, 1, 8000, 24)}, {"data", {1, 2, 3}}})},
        {"no channels", Wav({{"fmt ", Fmt(1, 0, 8000, 16)}, {"data", {}}})},
        {"wrong alignment", Wav({{"fmt ", Fmt(1, 2, 8000, 16, 1)}, {"data", {}}})},
        {"data past the end", cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_FALSE(SoundEntryFromWav(c.wav, problem));
        EXPECT_FALSE(problem.empty());
    }

    std::string problem;
    std::vector<uint8_t> entry = SerializeSoundEntry(*SoundEntryFromWav(good, problem));
    // The sizes are nothing at all, one byte less than the 21-byte header, and a full header with
    // one sample byte missing.
    for (size_t size : {size_t{0}, size_t{20}, entry.size() - 1}) {
        EXPECT_FALSE(ParseSoundEntry(std::span(entry).first(size), problem)) << size;
    }
}

}  // namespace
}  // namespace vornu
