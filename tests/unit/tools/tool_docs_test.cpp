#include <gtest/gtest.h>

#include "script/formats/file_bytes.h"
#include "tools/commands.h"

namespace vornu {
namespace {

// docs/instructions.md is the tool's own output; a change to the instruction
// table must come with the regenerated page (vornu-tool script instructions).
TEST(ToolDocs, TheInstructionPageMatchesTheTable) {
    std::optional<std::vector<uint8_t>> page =
        ReadFileBytes(std::filesystem::path(VORNU_SOURCE_DIR) / "docs" / "instructions.md");
    ASSERT_TRUE(page);
    EXPECT_EQ(std::string(page->begin(), page->end()), tool::InstructionReference());
}

}  // namespace
}  // namespace vornu
