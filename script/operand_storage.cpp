/*
 * Works out from a bare operand pointer which storage it points into, so that an access spanning
 * several elements can be held against the end of that storage. The two Require functions take a
 * slot's binding, locate it by address and compare the room left with the request. Nothing is
 * cached: the vectors are searched as they stand at the call, so the binding must still name
 * living storage. A request that does not fit ends in RaiseBeyondStorage, which does not return.
 */
#include "script/operand_storage.h"

#include <string>

#include "script/runtime_error.h"
#include "shell/runtime.h"

namespace vornu {

namespace {

// Compares byte addresses, so one test serves both int32_t cells and string slots reached through
// a uint8_t pointer. The end is exclusive and the division rounds down: with 4-byte numbers, a
// pointer 12 bytes past the start gives index 3. The index is written only on success.
template <typename Element, typename Pointer>
bool Within(const std::vector<Element>& storage, const Pointer* p, int32_t& index) {
    if (storage.empty()) {
        return false;
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(storage.data());
    const auto* end = begin + storage.size() * sizeof(Element);
    const auto* at = reinterpret_cast<const uint8_t*>(p);
    if (at < begin || at >= end) {
        return false;
    }
    index = static_cast<int32_t>(static_cast<size_t>(at - begin) / sizeof(Element));
    return true;
}

// Fills origin only on a hit, with the position of the array in the outer vector as its number.
// Empty arrays match nothing.
template <typename Element, typename Pointer>
bool InArrays(const std::vector<std::vector<Element>>& arrays, const Pointer* p,
              BindingOrigin& origin, StorageKind kind) {
    for (size_t a = 0; a < arrays.size(); ++a) {
        int32_t index = 0;
        if (Within(arrays[a], p, index)) {
            origin = {kind, static_cast<int32_t>(a), index, static_cast<int32_t>(arrays[a].size())};
            return true;
        }
    }
    return false;
}

}  // namespace

// Without a current frame only the globals are searched. A pointer found in none of the vectors
// counts as the slot's own cell, a storage of one element.
BindingOrigin LocateNumber(const Runtime& runtime, const int32_t* cell) {
    const ScriptMachine& machine = runtime.machine;
    BindingOrigin origin;
    int32_t index = 0;
    if (Within(machine.globals.numbers, cell, index)) {
        return {StorageKind::kGlobalNumber, -1, index,
                static_cast<int32_t>(machine.globals.numbers.size())};
    }
    if (InArrays(machine.globals.numeric_arrays, cell, origin, StorageKind::kGlobalNumericArray)) {
        return origin;
    }
    if (const ScriptFrame* frame = machine.current) {
        if (Within(frame->locals.numbers, cell, index)) {
            return {StorageKind::kLocalNumber, -1, index,
                    static_cast<int32_t>(frame->locals.numbers.size())};
        }
        if (InArrays(frame->locals.numeric_arrays, cell, origin, StorageKind::kLocalNumericArray)) {
            return origin;
        }
    }
    return BindingOrigin{StorageKind::kOwnCell, -1, 0, 1};
}

BindingOrigin LocateString(const Runtime& runtime, const uint8_t* slot) {
    const ScriptMachine& machine = runtime.machine;
    BindingOrigin origin;
    int32_t index = 0;
    if (Within(machine.globals.strings, slot, index)) {
        return {StorageKind::kGlobalString, -1, index,
                static_cast<int32_t>(machine.globals.strings.size())};
    }
    if (InArrays(machine.globals.string_arrays, slot, origin, StorageKind::kGlobalStringArray)) {
        return origin;
    }
    if (const ScriptFrame* frame = machine.current) {
        if (Within(frame->locals.strings, slot, index)) {
            return {StorageKind::kLocalString, -1, index,
                    static_cast<int32_t>(frame->locals.strings.size())};
        }
        if (InArrays(frame->locals.string_arrays, slot, origin, StorageKind::kLocalStringArray)) {
            return origin;
        }
    }
    return BindingOrigin{StorageKind::kOwnBuffer, -1, 0, 1};
}

void RequireNumericRoom(Runtime& runtime, int slot, uint64_t cells) {
    BindingOrigin origin =
        LocateNumber(runtime, runtime.machine.slots[static_cast<size_t>(slot)].number);
    // An array of 10 bound at index 7 leaves room for 3 cells: a request for 3 passes, one for 4
    // raises the error with index 10, the first element past the end.
    uint64_t room = static_cast<uint64_t>(origin.size - origin.index);
    if (cells > room) {
        RaiseBeyondStorage(runtime, origin, int64_t{origin.size});
    }
}

void RequireStringRoom(Runtime& runtime, int slot, uint64_t bytes) {
    BindingOrigin origin =
        LocateString(runtime, runtime.machine.slots[static_cast<size_t>(slot)].text);
    // Counted in bytes, unlike the numeric check: 5 strings bound at index 2 leave three times
    // kStringSlotSize.
    uint64_t room = static_cast<uint64_t>(origin.size - origin.index) * kStringSlotSize;
    if (bytes > room) {
        RaiseBeyondStorage(runtime, origin, int64_t{origin.size});
    }
}

void RaiseBeyondStorage(Runtime& runtime, const BindingOrigin& origin, int64_t index) {
    // A slot's own cell shares code 21 with the global numbers, and its own buffer shares 23 with
    // the global strings; locals have 22 and 24.
    int code = 21;
    switch (origin.kind) {
        case StorageKind::kOwnCell:
        case StorageKind::kGlobalNumber:
        case StorageKind::kGlobalNumericArray:
            code = 21;
            break;
        case StorageKind::kLocalNumber:
        case StorageKind::kLocalNumericArray:
            code = 22;
            break;
        case StorageKind::kOwnBuffer:
        case StorageKind::kGlobalString:
        case StorageKind::kGlobalStringArray:
            code = 23;
            break;
        case StorageKind::kLocalString:
        case StorageKind::kLocalStringArray:
            code = 24;
            break;
    }
    RaiseRuntimeError(runtime, code, std::to_string(origin.size), std::to_string(origin.number),
                      std::to_string(index));
}

}  // namespace vornu
