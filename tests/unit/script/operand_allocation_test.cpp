/*
 * Replaces the global allocation functions with counting ones, then runs a looping script and
 * expects a count of zero. The script, platform and variable storage are built by hand before
 * counting starts, so only the decoding and execution of instructions is measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/headless/headless_platform.h"
#include "script/script_loader.h"
#include "script/step.h"
#include "shell/runtime.h"
#include "tools/assembler.h"

// Counts the allocations the current thread makes while counting is on, to show
// that decoding operands and stepping ordinary instructions allocate nothing.
namespace {
// Per-thread state keeps allocations by other threads out of the count.
thread_local bool counting = false;
thread_local size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
    if (counting) {
        ++allocations;
    }
    // malloc may return null for size 0, which would be mistaken for running out of memory.
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (counting) {
        ++allocations;
    }
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// The memory came from malloc, so each replaced delete must hand it to free.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace vornu {
namespace {

TEST(OperandDecoding, AllocatesNothing) {
    AssemblyResult assembled = Assemble(R"(
        .numeric_vars 2
        .string_vars 1
        .numeric_array 4
        .string_array 2
    top:
        add n100, 1, n100
        set n100, na0[2]
        set na0[2], n200
        add na1[na0[1]], 300.w, n201
        scopy "an inline text", s100
        concat s100, sa0[1], s120
        seq s120, sa1[1], n101
        set_cells na0[0], 1, 2, n100
        lt n100, 1000, n102
        branch n102, top, +0
        end
    )");
    ASSERT_TRUE(assembled.ok) << assembled.ErrorReport("test");
    HeadlessPlatform platform;
    Runtime runtime(platform.platform, ".");
    // The counts must agree with the storage assigned below. With one global array of each kind,
    // na1 and sa1 in the script are the first local ones.
    runtime.machine.counts = GlobalCounts{200, 120, 1, 1};
    runtime.machine.globals.numbers.assign(200, 0);
    runtime.machine.globals.strings.assign(120, StringSlot{});
    runtime.machine.globals.numeric_arrays.assign(1, std::vector<int32_t>(10, 0));
    runtime.machine.globals.string_arrays.assign(1, std::vector<StringSlot>(5));
    runtime.machine.root = std::make_unique<ScriptFrame>();
    // The script closes with end, a bare two-byte instruction number, so this is its position. It
    // has to be read before the code is moved into the frame.
    uint32_t end = static_cast<uint32_t>(assembled.entry.code.size() - 2);
    InstallScript(*runtime.machine.root, std::move(assembled.entry));
    runtime.machine.current = runtime.machine.root.get();

    allocations = 0;
    counting = true;
    RunInstructions(runtime, [end](size_t position) { return position == end; });
    // Counting stops before the checks, because the test macros may allocate themselves.
    counting = false;
    EXPECT_EQ(allocations, 0u);
    // Each pass adds 1 and the loop repeats while n100 is below 1000, so this proves that 1000
    // passes really ran.
    EXPECT_EQ(runtime.machine.globals.numbers[100], 1000);
}

}  // namespace
}  // namespace vornu
