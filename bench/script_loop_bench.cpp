// The script machine's speed on a plain loop (add, compare, conditional jump),
// against the same loop in Lua 5.4, measured in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "bench/script_machine_fixture.h"

namespace {

// Both loop texts spell this count out as 10000000, so the three change together: RunVornuLoop
// compares the script's counter with it, and the per-iteration figures divide by it.
constexpr int kIterations = 10'000'000;

constexpr const char* kScript = R"(
    set 0, n100
loop:
    add n100, 1, n100
    lt n100, 10000000, n101
    branch n101, loop, +0
    end
)";

constexpr const char* kLua = "local i = 0 while i < 10000000 do i = i + 1 end";

double SecondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunVornuLoop() {
    vornu::bench::ScriptMachineFixture fixture(kScript);
    double seconds = SecondsOf([&] { fixture.RunTo(fixture.end_position); });
    // n100 is raised before it is compared, so a complete run leaves exactly 10,000,000 in it. A
    // loop that broke off early would look fast, hence the abort.
    if (fixture.runtime->machine.globals.numbers[100] != kIterations) {
        std::fprintf(stderr, "the script loop did not count to the end\n");
        std::abort();
    }
    return seconds;
}

double RunLuaLoop() {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    // Compiling the chunk comes before the clock starts, just as the script is assembled before
    // its own timing.
    if (luaL_loadstring(lua, kLua) != LUA_OK) {
        std::abort();
    }
    double seconds = SecondsOf([&] { lua_pcall(lua, 0, 0, 0); });
    lua_close(lua);
    return seconds;
}

void ScriptLoopAgainstLua(benchmark::State& state) {
    double vornu_seconds = 0;
    double lua_seconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        // Alternating keeps drift of the machine's speed out of the ratio.
        vornu_seconds += RunVornuLoop();
        lua_seconds += RunLuaLoop();
        ++rounds;
    }
    // With 20 rounds this is 200,000,000 passes, so one second in total comes out as 5 ns per
    // iteration.
    double loops = static_cast<double>(rounds) * kIterations;
    state.counters["vornu_ns_per_iteration"] = vornu_seconds * 1e9 / loops;
    state.counters["lua_ns_per_iteration"] = lua_seconds * 1e9 / loops;
    state.counters["ratio_to_lua"] = vornu_seconds / lua_seconds;
}
BENCHMARK(ScriptLoopAgainstLua)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
