/*
 * Turns a manifest into the bytes of an update file, and an update file back into a readable
 * listing. BuildUpdateFromManifest hands the text line by line to a ManifestReader, which checks
 * each line and gathers the header and the records; the first bad line ends the build. Its closing
 * step makes the checks that need the whole manifest, then serializes. ListUpdateFile goes the
 * other way through ParseUpdateFile and prints what could be read even when the file is damaged.
 */
#include "tools/update_manifest.h"

#include <charconv>
#include <limits>

#include "platform/portable/cp932.h"
#include "script/formats/archive_index.h"
#include "tools/archive_builder.h"
#include "tools/entry_sources.h"
#include "tools/script_text.h"
#include "updater/formats/update_file.h"

namespace vornu {

namespace {

// A word's position is its archive number: Entry casts the index to UpdateArchive and
// ListUpdateFile looks words up by the stored byte, so the order must match that enum.
constexpr std::string_view kArchiveWords[kUpdateArchiveCount] = {"scenario", "graphic", "sound",
                                                                 "bgm", "voice"};

// "1.02" -> 102: the form players see the version in.
std::optional<int32_t> ParseVersion(std::string_view text) {
    size_t dot = text.find('.');
    // The difference counts the dot, so 3 means exactly two digits: "1.02" gives 4 - 1 = 3, while
    // "1.2" gives 2 and is refused rather than read as 1.02 or 1.20.
    if (dot == std::string_view::npos || dot == 0 || text.size() - dot != 3) {
        return std::nullopt;
    }
    int32_t whole = 0;
    int32_t hundredths = 0;
    std::string_view integral = text.substr(0, dot);
    std::string_view fraction = text.substr(dot + 1);
    auto [end1, error1] = std::from_chars(integral.begin(), integral.end(), whole);
    auto [end2, error2] = std::from_chars(fraction.begin(), fraction.end(), hundredths);
    // from_chars accepts a minus sign, so "1.-5" would otherwise pass as two characters. The bound
    // leaves room for the hundredths: 21474835 * 100 + 99 = 2147483599 still fits an int32_t.
    if (error1 != std::errc() || end1 != integral.end() || error2 != std::errc() ||
        end2 != fraction.end() || fraction[0] == '-' || whole < 0 ||
        whole > std::numeric_limits<int32_t>::max() / 100 - 1) {
        return std::nullopt;
    }
    return whole * 100 + hundredths;
}

// A line's words; a word in double quotes may hold spaces and keeps its quotes.
bool SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        size_t start = i;
        if (line[i] == '"') {
            // A backslash takes the next character with it, so \" does not end the word. When the
            // backslash is the last character, i runs past the size, which is why the check below
            // is >=.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') {
                    ++i;
                }
            }
            if (i >= line.size()) {
                return false;
            }
            // The word ends at its closing quote even without a space after it: "a"b gives two
            // words.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                ++i;
            }
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// The minimum of two characters keeps a lone quote from counting as both the opening and the
// closing one.
bool IsQuoted(std::string_view word) {
    return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

// A quoted text of the manifest as CP932 bytes.
std::optional<std::string> Text(std::string_view word, std::string& error) {
    if (!IsQuoted(word)) {
        error = "expected a quoted text";
        return std::nullopt;
    }
    return UnquoteToCp932(word.substr(1, word.size() - 2), error);
}

// A file name, bare or quoted (where \\ and \" stand for themselves).
std::string FileName(std::string_view word) {
    if (!IsQuoted(word)) {
        return std::string(word);
    }
    std::string name;
    // Both bounds leave out the surrounding quotes. A backslash before any other character is
    // simply dropped, so "a\b.png" names ab.png; unlike Text, the bytes are not converted to
    // CP932.
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '\\' && i + 2 < word.size()) {
            ++i;
        }
        name.push_back(word[i]);
    }
    return name;
}

// Collects one manifest. The caller sets line_number before each Line call, stops at the first
// false, and calls Finish once at the end, since the version check there needs the final header.
class ManifestReader {
public:
    ManifestReader(const std::filesystem::path& base_dir, std::string& error)
        : base_dir_(base_dir), error_(error) {}

    bool Line(std::string_view line) {
        std::vector<std::string_view> words;
        if (!SplitWords(line, words)) {
            return Fail("a quoted text has no end");
        }
        // SplitWords never yields an empty word, so front() is valid. A # counts only at the start
        // of the first word; after `version = 1.02` it would add words and fail the count below.
        if (words.empty() || words[0].front() == '#') {
            return true;
        }
        if (words[0] == "entry") {
            return Entry(words);
        }
        // The equals sign must be a word of its own: `version=1.02` is a single word and is
        // refused.
        if (words.size() != 3 || words[1] != "=") {
            return Fail("expected `key = value` or `entry ARCHIVE VERSION FILE [NAME]`");
        }
        if (words[0] == "version") {
            std::optional<int32_t> version = ParseVersion(words[2]);
            if (!version) {
                return Fail("a version is written like 1.02");
            }
            // A repeated key replaces the earlier value; Finish compares the entries with the last
            // version given.
            header_.version = *version;
            has_version_ = true;
            return true;
        }
        if (words[0] == "registry_key" || words[0] == "caption") {
            std::optional<std::string> text = Text(words[2], error_);
            if (!text) {
                // Text has put its reason into error_. The full message is built from it before
                // Fail overwrites that same string.
                return Fail(std::string(words[0]) + ": " + error_);
            }
            // Counted in CP932 bytes after conversion, so 25 two-byte characters just fit. Without
            // this check WriteTextField would cut the text silently.
            if (text->size() > kUpdateTextMax) {
                return Fail(std::string(words[0]) + " is longer than 50 bytes");
            }
            (words[0] == "caption" ? header_.caption : header_.registry_key) = *text;
            (words[0] == "caption" ? has_caption_ : has_key_) = true;
            return true;
        }
        return Fail("unknown key " + std::string(words[0]));
    }

    std::optional<std::vector<uint8_t>> Finish() {
        if (!has_version_ || !has_key_ || !has_caption_) {
            error_ = "version, registry_key and caption are all needed";
            return std::nullopt;
        }
        // Checked here because the version line may come after the entries. With a header of 102,
        // an entry of 102 passes and one of 103 is reported by its remembered line.
        for (const auto& [line, version] : entry_versions_) {
            if (version > header_.version) {
                error_ = "line " + std::to_string(line) +
                         ": the entry is newer than the update, so every run would apply it again";
                return std::nullopt;
            }
        }
        return SerializeUpdateFile(header_, records_);
    }

    int line_number = 0;

private:
    // Builds one record from an entry line. It joins records_ only after each check has passed,
    // and entry_versions_ gains its line number at the same time.
    bool Entry(const std::vector<std::string_view>& words) {
        if (words.size() != 4 && words.size() != 5) {
            return Fail("expected `entry ARCHIVE VERSION FILE [NAME]`");
        }
        UpdateRecord record;
        size_t archive = 0;
        while (archive < kUpdateArchiveCount && kArchiveWords[archive] != words[1]) {
            ++archive;
        }
        if (archive == kUpdateArchiveCount) {
            return Fail("the archive is one of scenario, graphic, sound, bgm, voice");
        }
        record.archive = static_cast<UpdateArchive>(archive);
        std::optional<int32_t> version = ParseVersion(words[2]);
        if (!version) {
            return Fail("a version is written like 1.02");
        }
        record.version = *version;
        // An absolute file name replaces base_dir_ altogether, as the path operator / does.
        std::filesystem::path file = base_dir_ / FileName(words[3]);
        std::string problem;
        if (words.size() == 5) {
            std::optional<std::string> name = Text(words[4], problem);
            if (!name) {
                return Fail("the name: " + problem);
            }
            // The runtime lower-cases every name it looks up.
            record.name = LowerAsciiCp932(*name);
            // The length is stored in a single byte, and ParseUpdateFile stops at a name longer
            // than kArchiveNameMax.
            if (record.name.empty() || record.name.size() > kArchiveNameMax) {
                return Fail("entry names are 1 to 51 bytes");
            }
        } else {
            record.name = EntryNameForFile(file, problem);
            // The name comes back as a plain string, so a failure shows only in `problem`, which
            // is still empty when this branch begins.
            if (!problem.empty()) {
                return Fail(problem);
            }
        }
        std::optional<std::vector<uint8_t>> data = EntryFromSource(file, problem);
        if (!data) {
            return Fail(problem);
        }
        // The record's size field has 32 bits; a larger size would lose its upper bits in
        // SerializeUpdateFile's cast.
        if (data->size() > std::numeric_limits<uint32_t>::max()) {
            return Fail(file.string() + ": an entry holds at most 4 GiB");
        }
        record.data = std::move(*data);
        entry_versions_.emplace_back(line_number, record.version);
        records_.push_back(std::move(record));
        return true;
    }

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(line_number) + ": " + message;
        return false;
    }

    std::filesystem::path base_dir_;
    // The caller's own string, which must outlive the reader.
    std::string& error_;
    UpdateHeader header_;
    std::vector<UpdateRecord> records_;
    std::vector<std::pair<int, int32_t>> entry_versions_;
    bool has_version_ = false;
    bool has_key_ = false;
    bool has_caption_ = false;
};

}  // namespace

std::optional<std::vector<uint8_t>> BuildUpdateFromManifest(std::string_view manifest,
                                                            const std::filesystem::path& base_dir,
                                                            std::string& error) {
    ManifestReader reader(base_dir, error);
    size_t start = 0;
    // A last line without a newline is still read, and a final newline adds no extra empty line.
    // An empty manifest goes straight to Finish, which reports the missing keys.
    while (start < manifest.size()) {
        size_t end = manifest.find('\n', start);
        if (end == std::string_view::npos) {
            end = manifest.size();
        }
        std::string_view line = manifest.substr(start, end - start);
        start = end + 1;
        // SplitWords breaks only at spaces and tabs, so the \r of a CRLF line would stick to the
        // last word and make "1.02" unreadable as a version.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counted before the call, blank lines and comments included, so messages carry the
        // 1-based number an editor shows.
        ++reader.line_number;
        if (!reader.Line(line)) {
            return std::nullopt;
        }
    }
    return reader.Finish();
}

// `error` is written only for a damaged file, so the caller should pass it empty. The entry lines
// are for reading, not for building: their fourth word is the entry's name instead of a file, and
// Entry would refuse the unquoted size.
std::string ListUpdateFile(std::span<const uint8_t> bytes, std::string& error) {
    ParsedUpdateFile file = ParseUpdateFile(bytes);
    std::string out;
    out += "version = " + FormatUpdateVersion(file.header.version) + "\n";
    out += "registry_key = " + QuoteCp932(file.header.registry_key) + "\n";
    out += "caption = " + QuoteCp932(file.header.caption) + "\n";
    out += "# entry ARCHIVE VERSION NAME SIZE_BYTES\n";
    for (const UpdateRecordView& record : file.records) {
        // The byte comes unchecked from the file; a 7 is listed as "archive7(skipped)" instead of
        // indexing past the table.
        std::string archive = record.archive < kUpdateArchiveCount
                                  ? std::string(kArchiveWords[record.archive])
                                  : "archive" + std::to_string(record.archive) + "(skipped)";
        out += "entry " + archive + " " + FormatUpdateVersion(record.version) + " " +
               QuoteCp932(record.name) + " " + std::to_string(record.data.size()) + "\n";
    }
    // Counts the complete records: "after record 2" means that the third one is damaged.
    std::string where = "after record " + std::to_string(file.records.size());
    switch (file.damage) {
        case UpdateDamage::kNone:
            break;
        case UpdateDamage::kShortHeader:
            error = "the file ends inside its header";
            break;
        case UpdateDamage::kCutRecord:
            error = where + " the file ends inside a record";
            break;
        case UpdateDamage::kNameTooLong:
            error = where + " a record's name is longer than 51 bytes";
            break;
    }
    return out;
}

}  // namespace vornu
