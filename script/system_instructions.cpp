// Menu entries, settings, the fullscreen setting, dates and directories.
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "script/instruction_handlers.h"
#include "script/operand_decoder.h"
#include "script/operand_storage.h"
#include "script/runtime_error.h"
#include "shell/settings_file.h"

namespace vornu {

namespace {

// Uses localtime_r, which writes into this function's own struct, so a conversion on another
// thread cannot overwrite the result.
std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

// The number in the name is used directly as the index into the four-element array, so 2 is the
// third element and 3 the last valid one.
void MenuEntry2On(Runtime& runtime) {
    runtime.menu.top_level_enabled[2] = true;
}
void MenuEntry2Off(Runtime& runtime) {
    runtime.menu.top_level_enabled[2] = false;
}
// The menu bar has three entries; position 3 changes nothing visible.
void MenuEntry3On(Runtime& runtime) {
    runtime.menu.top_level_enabled[3] = true;
}
void MenuEntry3Off(Runtime& runtime) {
    runtime.menu.top_level_enabled[3] = false;
}

// Runs on the script's request; SetFullscreen alone only changes the value in memory.
void WriteSettings(Runtime& runtime) {
    WriteWholeSettings(runtime);
}

// Any nonzero operand is stored as 1. Only the stored setting changes here; the flag that
// IsFullscreen reports is left alone.
void SetFullscreen(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    runtime.settings.fullscreen = Num(runtime, 1) != 0 ? 1 : 0;
}

// Num yields a reference, so the decoded operand also serves as the destination. This reads the
// setting, which can differ from the state IsFullscreen returns.
void GetFullscreen(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = runtime.settings.fullscreen != 0 ? 1 : 0;
}

void IsFullscreen(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    Num(runtime, 1) = runtime.shell.fullscreen ? 1 : 0;
}

// Writes the value of operand 3 into consecutive cells starting at operand 1: a count of 3 and a
// value of 7 set cells[0] to cells[2] to 7.
void FillCells(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    // Both are copied before the loop, so a fill that runs over the operands' own variables cannot
    // change its length or value midway.
    int32_t count = Num(runtime, 2);
    int32_t value = Num(runtime, 3);
    if (count <= 0) {
        return;
    }
    // The room check must come before the raw pointer writes below, which have no bounds of their
    // own. Counts of zero or less have already returned, since a negative one would turn into a
    // huge unsigned number here.
    RequireNumericRoom(runtime, 1, static_cast<uint64_t>(count));
    int32_t* cells = runtime.machine.slots[1].number;
    for (int32_t i = 0; i < count; ++i) {
        cells[i] = value;
    }
}

// The file's last modification in local time; a file that cannot be opened is
// runtime error 1 with its name.
std::tm FileTime(Runtime& runtime) {
    // Decodes all four operands on behalf of both callers, which then store their results in
    // operands 2 to 4.
    DecodeOperands(runtime, 1, 4);
    std::string name(StrView(runtime, 1));
    std::optional<std::filesystem::path> path = runtime.files.Find(name);
    struct stat info {};
    // A directory also counts as a failure, because only regular files pass S_ISREG.
    if (!path || ::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        RaiseRuntimeError(runtime, 1, name);
    }
    return LocalTime(info.st_mtime);
}

void FileDate(Runtime& runtime) {
    std::tm when = FileTime(runtime);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2 and is stored
    // as 2024 and 3.
    Num(runtime, 2) = when.tm_year + 1900;
    Num(runtime, 3) = when.tm_mon + 1;
    Num(runtime, 4) = when.tm_mday;
}

void FileTimeOfDay(Runtime& runtime) {
    std::tm when = FileTime(runtime);
    Num(runtime, 2) = when.tm_hour;
    Num(runtime, 3) = when.tm_min;
    Num(runtime, 4) = when.tm_sec;
}

void Today(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    // The clock is read once, so year, month and day belong to the same moment even around
    // midnight.
    std::tm now = LocalTime(std::time(nullptr));
    Num(runtime, 1) = now.tm_year + 1900;
    Num(runtime, 2) = now.tm_mon + 1;
    Num(runtime, 3) = now.tm_mday;
}

void Now(Runtime& runtime) {
    DecodeOperands(runtime, 1, 3);
    std::tm now = LocalTime(std::time(nullptr));
    Num(runtime, 1) = now.tm_hour;
    Num(runtime, 2) = now.tm_min;
    Num(runtime, 3) = now.tm_sec;
}

void SettingsMenu(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    runtime.menu.settings_enabled = Num(runtime, 1) != 0;
}

void TitleMenu(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    runtime.menu.return_to_title_enabled = Num(runtime, 1) != 0;
}

// Creates one level only, so the parent must exist. The error_code overload keeps a failure from
// throwing, and the result is dropped: the script carries on either way.
void MakeDirectory(Runtime& runtime) {
    DecodeOperand(runtime, 1);
    std::optional<std::filesystem::path> path = runtime.files.ForWriting(StrView(runtime, 1));
    if (path) {
        std::error_code error;
        std::filesystem::create_directory(*path, error);
    }
}

// Pairs each instruction number with its handler; the numbers have gaps.
constexpr HandlerEntry kHandlers[] = {
    {130, &MenuEntry2On},  {131, &MenuEntry2Off}, {132, &MenuEntry3On},  {133, &MenuEntry3Off},
    {136, &WriteSettings}, {137, &SetFullscreen}, {138, &GetFullscreen}, {139, &IsFullscreen},
    {140, &FillCells},     {150, &FileDate},      {151, &FileTimeOfDay}, {152, &Today},
    {153, &Now},           {154, &SettingsMenu},  {156, &TitleMenu},     {160, &MakeDirectory},
};

}  // namespace

std::span<const HandlerEntry> SystemHandlers() {
    return kHandlers;
}

}  // namespace vornu
