#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vornu {

// The fields of an instruction after its 16-bit number, as the instruction table
// spells them:
//   N  numeric operand read        >N  numeric operand written
//   S  string operand read         >S  string operand written
//   A  operand of any kind read    >A  operand of any kind written
//   @  raw 32-bit offset, relative to the next instruction
//   #  raw 16-bit count of the repeated operand that ends the layout (N*, S*)
//   text  complemented inline text with embedded instruction blocks (900)
//   ruby  raw ruby bytes: base count, ruby count, two-byte ruby characters (909)
enum class FieldKind : uint8_t { kOperand, kOffset, kCount, kText, kRuby };
enum class OperandKind : uint8_t { kNumber, kString, kAny };

struct LayoutField {
    FieldKind kind = FieldKind::kOperand;
    OperandKind operand = OperandKind::kNumber;
    bool written = false;
    bool repeated = false;  // one operand per unit of the preceding count
};

struct InstructionInfo {
    int16_t number = 0;
    std::string_view mnemonic;
    std::string_view layout;
};

// Every instruction number the system defines, in ascending order.
std::span<const InstructionInfo> InstructionTable();

const InstructionInfo* FindInstruction(int number);
const InstructionInfo* FindInstructionByMnemonic(std::string_view mnemonic);

std::vector<LayoutField> ParseLayout(std::string_view layout);

inline constexpr int16_t kBlockEnd = 999;
inline constexpr int kInstructionNumberLimit = 1000;

}  // namespace vornu
