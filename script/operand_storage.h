#pragma once

#include <cstdint>

namespace vornu {

struct Runtime;

// What a binding points into, for the messages of accesses that run past the end
// of that storage. Worked out from the pointer only when such a check is made, so
// that decoding an operand stays a few instructions.
enum class StorageKind : uint8_t {
    kOwnCell,
    kGlobalNumber,
    kLocalNumber,
    kGlobalNumericArray,
    kLocalNumericArray,
    kOwnBuffer,
    kGlobalString,
    kLocalString,
    kGlobalStringArray,
    kLocalStringArray,
};

struct BindingOrigin {
    StorageKind kind = StorageKind::kOwnCell;
    int32_t number = -1;  // array number (local index for local arrays); -1 for plain variables
    int32_t index = 0;    // the bound element's index within its storage
    int32_t size = 1;     // number of elements of the storage
};

BindingOrigin LocateNumber(const Runtime& runtime, const int32_t* cell);
BindingOrigin LocateString(const Runtime& runtime, const uint8_t* slot);

// Multi-cell instructions: `cells` numeric cells, or `bytes` of string-slot
// memory, from the binding of `slot` must lie inside its storage; otherwise the
// bounds error of that storage (codes 21 to 24) is raised.
void RequireNumericRoom(Runtime& runtime, int slot, uint64_t cells);
void RequireStringRoom(Runtime& runtime, int slot, uint64_t bytes);

// The bounds error for an access to element `index` of the given storage.
[[noreturn]] void RaiseBeyondStorage(Runtime& runtime, const BindingOrigin& origin, int64_t index);

}  // namespace vornu
