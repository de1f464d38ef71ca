// Writing a page of message text at speed 0, against the cheapest way to put the
// same glyphs there: copies of cells rendered once beforehand, all in one run.
//
// The page: 400 two-byte characters in ten lines of forty, size 16, ruby line 8,
// into a 640 × 256 window of a 640 × 480 screen. "Page" runs the page clear (804)
// and the text (900) through the script machine; "Copies" clears the window the
// same way and makes one keyed copy per character from a cell that holds exactly
// that character's pixels. Each is measured alone and with the one refresh that
// shows the page (RefreshFromScene). Shadowed text is measured too, with cells
// that hold the shadow as well.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap_operations.h"
#include "graphics/blitter.h"
#include "graphics/display.h"
#include "graphics/frame_composition.h"
#include "graphics/scene_setup.h"
#include "graphics/text_drawing.h"
#include "platform/headless/headless_platform.h"
#include "platform/portable/cp932.h"
#include "script/script_loader.h"
#include "script/step.h"
#include "shell/runtime.h"
#include "tools/assembler.h"

namespace vornu {
namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kWindowWidth = 640;
constexpr int32_t kWindowHeight = 256;
constexpr int32_t kLines = 10;
constexpr int32_t kColumns = 40;
constexpr int32_t kSize = 16;
constexpr int32_t kRubyLine = 8;
constexpr int32_t kShadowColour = 0x402000;
// Around every cell, room for glyph pixels that reach past it.
constexpr int32_t kCellMargin = 4;

// An ordinary paragraph: kana with some kanji and punctuation.
constexpr const char* kProse =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。";

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "message_page_bench: %s\n", what);
        std::abort();
    }
}

ScriptEntry AssembleOrDie(const std::string& source) {
    AssemblyResult assembled = Assemble(source);
    if (!assembled.ok) {
        std::fputs(assembled.ErrorReport("bench").c_str(), stderr);
        std::abort();
    }
    return std::move(assembled.entry);
}

// The 400 characters, CP932, one string per character.
std::vector<std::string> PageCharacters() {
    std::string prose = Cp932Literal(kProse);
    std::vector<std::string> characters;
    size_t at = 0;
    while (characters.size() < static_cast<size_t>(kLines * kColumns)) {
        if (at >= prose.size()) {
            at = 0;
        }
        characters.push_back(prose.substr(at, 2));
        at += 2;
    }
    return characters;
}

struct Placed {
    const Bitmap* cell;
    int32_t x;
    int32_t y;
};

struct PageFixture {
    PageFixture(int depth, bool shadow)
        : platform(std::make_unique<HeadlessPlatform>()),
          runtime(std::make_unique<Runtime>(platform->platform, ".")) {
        Runtime& rt = *runtime;
        rt.install.screen_width = kScreenWidth;
        rt.install.screen_height = kScreenHeight;
        rt.install.colour_depth = depth;
        rt.install.transparent_colour = 0x00FF00FF;
        rt.install.max_image = 4;
        rt.install.max_message_window = 2;
        rt.install.max_graphic_list = 2;
        rt.shell.fullscreen = true;
        rt.shell.screen_width = kScreenWidth;
        rt.shell.screen_height = kScreenHeight;
        rt.shell.colour_depth = static_cast<int16_t>(depth);
        Check(SetUpDisplay(rt), "no display");
        AllocateScene(rt);
        rt.machine.root = std::make_unique<ScriptFrame>();
        rt.machine.root->name = "bench";
        rt.machine.current = rt.machine.root.get();

        // Set-up: the window, the ruby line, the shadow.
        std::string setup = "msgwin_new 1, 0, 0, " + std::to_string(kWindowWidth) + ", " +
                            std::to_string(kWindowHeight) + "\nruby_height " +
                            std::to_string(kRubyLine) + "\nshadow_colour " +
                            std::to_string(shadow ? kShadowColour : -1) + "\nmsgwin_select 1\nend";
        Run(AssembleOrDie(setup));

        // The page: clear, the text, end.
        characters = PageCharacters();
        std::string text;
        for (size_t i = 0; i < characters.size(); ++i) {
            if (i > 0 && i % kColumns == 0) {
                text += "\\r\\n";
            }
            text += Cp932ToUtf8Lossy(characters[i]);
        }
        page = AssembleOrDie("msg_clear\ntext \"" + text + "\"\nend");
        InstallScript(*rt.machine.root, ScriptEntry(page));

        // One cell per distinct character, drawn as the text draws it.
        const PixelFormat& format = rt.display.format;
        for (const std::string& character : characters) {
            if (cells.count(character) != 0) {
                continue;
            }
            Bitmap& cell = cells[character];
            int32_t side = kSize + 2 * kCellMargin;
            CreateBitmap(cell, format, side, side, false);
            FillBitmap(cell, format, 0, 0, -1, -1, 0xFFFFFFFFu);
            DrawMessageChar(rt.fonts, format, cell, kCellMargin, kCellMargin, character,
                            rt.text.style);
        }
        for (size_t i = 0; i < characters.size(); ++i) {
            int32_t line = static_cast<int32_t>(i) / kColumns;
            int32_t column = static_cast<int32_t>(i) % kColumns;
            placed.push_back(Placed{&cells[characters[i]], column * kSize - kCellMargin,
                                    kRubyLine + line * (kSize + kRubyLine) - kCellMargin});
        }

        // Both ways must give the very same page.
        WritePage();
        std::vector<uint8_t> written = window().surface.pixels;
        CopyPage();
        Check(written == window().surface.pixels, "the copies do not give the written page");
    }

    void Run(ScriptEntry entry) {
        ScriptFrame& root = *runtime->machine.root;
        InstallScript(root, std::move(entry));
        while (root.position + 2 < root.code.size()) {
            StepInstruction(*runtime);
        }
    }

    Bitmap& window() { return *runtime->scene.message_windows[1]->current_bitmap(); }

    void WritePage() {
        runtime->machine.root->position = 0;
        StepInstruction(*runtime);  // 804
        StepInstruction(*runtime);  // 900
    }

    void CopyPage() {
        Bitmap& bitmap = window();
        const PixelFormat& format = runtime->display.format;
        FillBitmap(bitmap, format, 0, 0, -1, -1, 0xFFFFFFFFu);
        for (const Placed& glyph : placed) {
            const Surface& cell = glyph.cell->surface;
            CopyBlit(bitmap.surface, glyph.x, glyph.y, cell,
                     PixelRect{0, 0, cell.width, cell.height}, KeyMode::kSourceKey,
                     format.transparent_pixel);
        }
    }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> characters;
    ScriptEntry page;
    std::map<std::string, Bitmap> cells;
    std::vector<Placed> placed;
};

enum class Way { kPage, kCopies };

void BM_MessagePage(benchmark::State& state, Way way, bool refresh) {
    PageFixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        if (way == Way::kPage) {
            fixture.WritePage();
        } else {
            fixture.CopyPage();
        }
        if (refresh) {
            RefreshFromScene(*fixture.runtime, false);
        }
        benchmark::DoNotOptimize(fixture.window().surface.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines * kColumns);
}

void PageArguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"depth", "shadow"});
    for (int depth : {16, 32}) {
        for (int shadow : {0, 1}) {
            benchmark->Args({depth, shadow});
        }
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_MessagePage, Page, Way::kPage, false)->Apply(PageArguments);
BENCHMARK_CAPTURE(BM_MessagePage, Copies, Way::kCopies, false)->Apply(PageArguments);
BENCHMARK_CAPTURE(BM_MessagePage, PageAndRefresh, Way::kPage, true)->Apply(PageArguments);
BENCHMARK_CAPTURE(BM_MessagePage, CopiesAndRefresh, Way::kCopies, true)->Apply(PageArguments);

}  // namespace
}  // namespace vornu
