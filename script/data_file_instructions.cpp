// Data files that scripts open by number, and simple file-system operations. Every
// name resolves inside the game directory; a name that would leave it counts as a
// file that cannot be opened.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/operand_storage.h"
#include "script/runtime_error.h"

namespace vornu {

namespace {

constexpr size_t kNumericRecordBytes = 4;
constexpr size_t kStringRecordBytes = 100;

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The table entry for a file number; numbers outside the table are reported as
// a file that is not open.
OpenFile& EntryFor(Runtime& runtime, int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(runtime.open_files.size())) {
        RaiseRuntimeError(runtime, 14, std::to_string(number));
    }
    return runtime.open_files[static_cast<size_t>(number)];
}

std::FILE* OpenEntryFor(Runtime& runtime, int32_t number) {
    OpenFile& entry = EntryFor(runtime, number);
    if (!entry) {
        RaiseRuntimeError(runtime, 14, std::to_string(number));
    }
    return entry.get();
}

std::optional<std::filesystem::path> ResolveForMode(Runtime& runtime, std::string_view name,
                                                    int32_t mode) {
    if (mode == 1 || mode == 2) {
        return runtime.files.ForWriting(name);
    }
    std::optional<std::filesystem::path> path = runtime.files.Find(name);
    if (path && !IsRegularFile(*path)) {
        return std::nullopt;
    }
    return path;
}

void Open(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    int32_t number = Num(runtime, 1);
    std::string name(StrView(runtime, 2));
    int32_t mode = Num(runtime, 3);
    OpenFile& entry = EntryFor(runtime, number);
    entry.reset();  // an entry that held a file closes it first
    static constexpr const char* kModes[] = {"rb", "wb", "ab", "rb+"};
    if (mode >= 0 && mode <= 3) {
        std::optional<std::filesystem::path> path = ResolveForMode(runtime, name, mode);
        if (path) {
            entry.reset(std::fopen(path->c_str(), kModes[mode]));
        }
    }
    if (!entry) {
        RaiseRuntimeError(runtime, mode == 0 ? 1 : 25, name);
    }
}

// The bytes that a multi-cell transfer covers must lie inside the storage the
// operand is bound to.
void CheckNumericRoom(Runtime& runtime, int slot, int32_t count) {
    RequireNumericRoom(runtime, slot, static_cast<uint32_t>(count));
}

void CheckStringRoom(Runtime& runtime, int slot, int32_t count) {
    RequireStringRoom(runtime, slot, uint64_t{static_cast<uint32_t>(count)} * kStringRecordBytes);
}

// The three operands of a transfer (121 to 124): the file, the memory in slot 2
// and the record count. Null when there are no records to move.
std::FILE* BeginTransfer(Runtime& runtime, int32_t& count) {
    DecodeOperands(runtime, 1, 3);
    std::FILE* file = OpenEntryFor(runtime, Num(runtime, 1));
    count = Num(runtime, 3);
    return count > 0 ? file : nullptr;
}

void ReadNumbers(Runtime& runtime) {
    int32_t count = 0;
    std::FILE* file = BeginTransfer(runtime, count);
    if (file == nullptr) {
        return;
    }
    CheckNumericRoom(runtime, 2, count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kNumericRecordBytes);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // A short read is not reported; what was read stays, byte by byte.
    int32_t* cells = runtime.machine.slots[2].number;
    for (size_t i = 0; i < got; ++i) {
        uint32_t cell = static_cast<uint32_t>(cells[i / 4]);
        unsigned shift = static_cast<unsigned>((i % 4) * 8);
        cell = (cell & ~(0xFFu << shift)) | (uint32_t{bytes[i]} << shift);
        cells[i / 4] = static_cast<int32_t>(cell);
    }
}

// String records are 100 bytes; they are moved as one block over slots of 101
// bytes, as the games' own files expect.
void ReadStrings(Runtime& runtime) {
    int32_t count = 0;
    std::FILE* file = BeginTransfer(runtime, count);
    if (file == nullptr) {
        return;
    }
    CheckStringRoom(runtime, 2, count);
    uint8_t* memory = Str(runtime, 2);
    size_t total = static_cast<size_t>(count) * kStringRecordBytes;
    std::vector<uint8_t> bytes(total);
    size_t got = std::fread(bytes.data(), 1, total, file);
    std::memcpy(memory, bytes.data(), got);
    memory[kStringMax] = 0;
}

void WriteNumbers(Runtime& runtime) {
    int32_t count = 0;
    std::FILE* file = BeginTransfer(runtime, count);
    if (file == nullptr) {
        return;
    }
    CheckNumericRoom(runtime, 2, count);
    const int32_t* cells = runtime.machine.slots[2].number;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kNumericRecordBytes);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t value = static_cast<uint32_t>(cells[i]);
        for (int b = 0; b < 4; ++b) {
            bytes[static_cast<size_t>(i) * 4 + static_cast<size_t>(b)] =
                static_cast<uint8_t>(value >> (8 * b));
        }
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
}

void WriteStrings(Runtime& runtime) {
    int32_t count = 0;
    std::FILE* file = BeginTransfer(runtime, count);
    if (file == nullptr) {
        return;
    }
    CheckStringRoom(runtime, 2, count);
    std::fwrite(Str(runtime, 2), 1, static_cast<size_t>(count) * kStringRecordBytes, file);
}

void Seek(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    std::FILE* file = OpenEntryFor(runtime, Num(runtime, 1));
    int32_t offset = Num(runtime, 2);
    int32_t origin = Num(runtime, 3);
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin >= 0 && origin <= 2) {
        fseeko(file, offset, kOrigins[origin]);
    }
}

void Close(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    EntryFor(runtime, Num(runtime, 1)).reset();
}

void Delete(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    std::optional<std::filesystem::path> path = runtime.files.Find(StrView(runtime, 1));
    if (path && IsRegularFile(*path)) {
        std::error_code error;
        std::filesystem::remove(*path, error);
    }
}

void Copy(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    std::optional<std::filesystem::path> from = runtime.files.Find(StrView(runtime, 1));
    std::optional<std::filesystem::path> to = runtime.files.ForWriting(StrView(runtime, 2));
    if (from && to && IsRegularFile(*from)) {
        std::error_code error;
        std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing,
                                   error);
    }
}

void Exists(Runtime& runtime) {
    DecodeOperands(runtime, 1, 2);
    std::optional<std::filesystem::path> path = runtime.files.Find(StrView(runtime, 1));
    bool readable = false;
    if (path && IsRegularFile(*path)) {
        OpenFile probe(std::fopen(path->c_str(), "rb"));
        readable = probe != nullptr;
    }
    Num(runtime, 2) = readable ? 1 : 0;
}

constexpr HandlerEntry kHandlers[] = {
    {120, &Open},         {121, &ReadNumbers}, {122, &ReadStrings}, {123, &WriteNumbers},
    {124, &WriteStrings}, {125, &Seek},        {126, &Close},       {127, &Delete},
    {128, &Copy},         {129, &Exists},
};

}  // namespace

std::span<const HandlerEntry> DataFileHandlers() {
    return kHandlers;
}

}  // namespace vornu
