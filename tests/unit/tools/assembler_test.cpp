/*
 * Checks the assembler against hand-written byte sequences and error positions, then checks it
 * together with the disassembler. For the second part a generator emits random code bytes from the
 * instruction table, which are disassembled, assembled again and compared with the original. The
 * comparison is on bytes and not on text, so the disassembler is free in its spelling as long as
 * nothing is lost.
 */
#include <gtest/gtest.h>

#include <random>

#include "script/formats/byte_writer.h"
#include "script/formats/instruction_table.h"
#include "tools/assembler.h"
#include "tools/disassembler.h"

namespace vornu {
namespace {

// Assembles a source and returns its code alone. A failed assembly is recorded but does not stop
// the test, so the comparison that follows is still made.
std::vector<uint8_t> Code(std::string_view source) {
    AssemblyResult result = Assemble(source);
    EXPECT_TRUE(result.ok) << result.ErrorReport("test");
    return result.entry.code;
}

TEST(Assembler, EncodesOperandsAsTheMachineReadsThem) {
    // A 16-bit instruction number comes first, then operands led by a type byte: 1 is a one-byte
    // constant, 5 a numeric variable with a 16-bit index, 8 a numeric array whose index is itself
    // an operand.
    EXPECT_EQ(Code("add 1, n100, na2[n5]"),
              (std::vector<uint8_t>{1, 0, 1, 1, 5, 100, 0, 8, 2, 0, 5, 5, 0}));
    // 300 does not fit in one byte and takes the 16-bit type 4 with 0x012C; the index -1 is stored
    // as 0xFFFF.
    EXPECT_EQ(Code("set 300, s-1"), (std::vector<uint8_t>{6, 0, 4, 0x2C, 1, 6, 0xFF, 0xFF}));
    // The suffix .d forces the 32-bit type 7 although 1 would fit in a byte. ?2 becomes a bare
    // type byte without a value.
    EXPECT_EQ(Code("set 1.d, ?2"), (std::vector<uint8_t>{6, 0, 7, 1, 0, 0, 0, 2}));
    EXPECT_EQ(
        Code("scopy \"A\\x82\", sa1[0]"),
        (std::vector<uint8_t>{23, 0, 3, static_cast<uint8_t>(~'A'), 0x7D, 0xFF, 9, 1, 0, 1, 0}));
    // Offsets count from the end of the instruction; counts come from the operands.
    EXPECT_EQ(Code("top:\ngoto top"), (std::vector<uint8_t>{110, 0, 0xFA, 0xFF, 0xFF, 0xFF}));
    // The 2 after the instruction number counts the operands behind the file name; the source does
    // not spell it out.
    EXPECT_EQ(Code("gosubfile \"a\", 1, 2"),
              (std::vector<uint8_t>{113, 0, 2, 0, 3, 0x9E, 0xFF, 1, 1, 1, 2}));
    // The second 1 counts byte pairs, so these bytes are stored as they are, without complement or
    // end mark.
    EXPECT_EQ(Code("ruby 2, \"\\x82\\xA0\""), (std::vector<uint8_t>{0x8D, 3, 2, 1, 0x82, 0xA0}));
    // A message text: complemented pieces, a block behind an at sign, the block end.
    EXPECT_EQ(Code("text \"a\" { put_at } \"b\""),
              (std::vector<uint8_t>{0x84, 3, 0x9E, 0xBF, 0x8E, 3, 0xE7, 3, 0x9D, 0xFF}));
}

TEST(Assembler, ReportsMistakesWithTheirLines) {
    struct Case {
        const char* source;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"set 1, n100\nfrobnicate 3", 2, "unknown instruction"},
        {"add 1, 2", 1, "takes more operands"},
        {"goto nowhere", 1, "unknown label"},
        {"\n\ntext \"a@b\"", 3, "@"},
        {"scopy \"\\q\", s1", 1, "unknown escape"},
        {"set 1, x5", 1, "unknown operand"},
        {"set 1, n100 n101", 1, "unexpected text"},
        {"l:\nl:", 2, "defined twice"},
        {".numeric_vars -1", 1, "count"},
        {"text \"a\" {\nput_at\n", 3, "no closing }"},
        {"1234 n0", 1, "does not exist"},
    };
    for (const Case& c : cases) {
        AssemblyResult result = Assemble(c.source);
        ASSERT_FALSE(result.ok) << c.source;
        EXPECT_EQ(result.errors[0].line, c.line) << c.source;
        EXPECT_NE(result.errors[0].message.find(c.message), std::string::npos)
            << c.source << ": " << result.errors[0].message;
    }
}

TEST(Assembler, AliasesAndDirectives) {
    AssemblyResult result = Assemble(R"(
        .numeric_vars 2
        .string_vars 1
        .numeric_array 10
        .numeric_array 3
        .string_array 4
        .alias score n100
        add score, 1, score
    )");
    ASSERT_TRUE(result.ok) << result.ErrorReport("test");
    EXPECT_EQ(result.entry.numeric_variables, 2);
    EXPECT_EQ(result.entry.string_variables, 1);
    EXPECT_EQ(result.entry.numeric_array_sizes, (std::vector<int32_t>{10, 3}));
    EXPECT_EQ(result.entry.string_array_sizes, (std::vector<int32_t>{4}));
    // Directives add nothing to the code, and an alias leaves no trace: the bytes equal those of
    // the plain add.
    EXPECT_EQ(result.entry.code, Code("add n100, 1, n100"));
}

// Random instruction streams, well-formed and not, must disassemble to text that
// assembles to the same bytes.
class RandomScripts {
public:
    explicit RandomScripts(uint32_t seed) : random_(seed) {}

    std::vector<uint8_t> Make() {
        std::vector<uint8_t> code;
        int count = Below(30);
        for (int i = 0; i < count; ++i) {
            Instruction(code, 0);
        }
        // About a quarter of the scripts get up to 19 arbitrary bytes at the end, which need not
        // form whole instructions.
        if (Below(4) == 0) {
            for (int i = Below(20); i > 0; --i) {
                code.push_back(static_cast<uint8_t>(Below(256)));
            }
        }
        return code;
    }

private:
    // Returns 0 to n - 1; n must be positive. The standard fixes the output of std::mt19937, so a
    // seed gives the same sequence of draws wherever the test runs.
    int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    void Operand(std::vector<uint8_t>& code, int depth) {
        ByteWriter writer(code);
        // Types 0, 2, 10 and 11 have no value after the type byte and end up in the default
        // branch.
        int type = Below(12);
        writer.U8(static_cast<uint8_t>(type));
        switch (type) {
            case 1:
                writer.U8(static_cast<uint8_t>(Below(256)));
                break;
            case 4:
            case 5:
            case 6:
                writer.U16(static_cast<uint16_t>(random_()));
                break;
            case 7:
                writer.U32(random_());
                break;
            case 3:
                for (int i = Below(8); i > 0; --i) {
                    writer.U8(static_cast<uint8_t>(Below(255)));  // never 0xFF, the end
                }
                writer.U8(0xFF);
                break;
            case 8:
            case 9:
                writer.U16(static_cast<uint16_t>(Below(40)));
                // An array index is an operand and may be an array element again. At depth 3 a
                // constant 0 is written instead, which ends the recursion.
                if (depth < 3) {
                    Operand(code, depth + 1);
                } else {
                    writer.U8(1);
                    writer.U8(0);
                }
                break;
            default:
                break;
        }
    }

    // Writes a message text of up to 11 pieces, complemented, with 0xFF as the end. Blocks of
    // instructions can contain texts themselves, so the depth is passed on and no block is opened
    // from depth 2 onwards.
    void Text(std::vector<uint8_t>& code, int depth) {
        for (int i = Below(12); i > 0; --i) {
            int choice = Below(10);
            if (choice == 0 && depth < 2) {
                code.push_back(static_cast<uint8_t>(~0x40));
                for (int j = Below(3); j > 0; --j) {
                    Instruction(code, depth + 1);
                }
                ByteWriter(code).I16(kBlockEnd);
            } else if (choice == 1) {
                code.push_back(static_cast<uint8_t>(~13));  // a CR takes any byte along
                // The range stops at 254, so this second byte can never be mistaken for the end of
                // the text.
                code.push_back(static_cast<uint8_t>(Below(255)));
            } else if (choice == 2) {
                code.push_back(static_cast<uint8_t>(~(0x80 + Below(0x80))));
                code.push_back(static_cast<uint8_t>(Below(255)));
            } else {
                // The range 0x20 to 0x7E includes the at sign, so a block can also be opened with
                // no proper instructions behind it. That is one source of malformed streams.
                code.push_back(static_cast<uint8_t>(~(0x20 + Below(0x5F))));
            }
        }
        code.push_back(0xFF);
    }

    void Instruction(std::vector<uint8_t>& code, int depth) {
        std::span<const InstructionInfo> table = InstructionTable();
        const InstructionInfo& info =
            table[static_cast<size_t>(Below(static_cast<int>(table.size())))];
        // Inside a block this number would close it early, so nothing is written; at the top level
        // it is kept.
        if (info.number == kBlockEnd && depth > 0) {
            return;
        }
        ByteWriter writer(code);
        writer.I16(info.number);
        // Holds the latest count field for the repeated operands, so a layout has to place the
        // count ahead of them.
        uint16_t count = 0;
        for (const LayoutField& field : ParseLayout(info.layout)) {
            switch (field.kind) {
                case FieldKind::kOffset:
                    // Offsets count from the end of the instruction, so minus the bytes written so
                    // far leads back close to the start of the code. The others range from -20 to
                    // 19 and may land between instructions or outside the code.
                    writer.I32(Below(3) == 0 ? -static_cast<int32_t>(code.size()) : Below(40) - 20);
                    break;
                case FieldKind::kCount:
                    count = static_cast<uint16_t>(Below(4));
                    writer.U16(count);
                    break;
                case FieldKind::kText:
                    Text(code, depth);
                    break;
                case FieldKind::kRuby: {
                    writer.U8(static_cast<uint8_t>(Below(4)));
                    int m = Below(3);
                    writer.U8(static_cast<uint8_t>(m));
                    // The length is known from m, so any byte value is allowed here, 0xFF
                    // included.
                    for (int i = 0; i < 2 * m; ++i) {
                        writer.U8(static_cast<uint8_t>(Below(256)));
                    }
                    break;
                }
                case FieldKind::kOperand:
                    for (int i = field.repeated ? count : 1; i > 0; --i) {
                        // The depth starts again at 0 because it limits nested array indexes here,
                        // not nested text blocks.
                        Operand(code, 0);
                    }
                    break;
            }
        }
    }

    std::mt19937 random_;
};

TEST(Disassembler, EveryRandomScriptRoundTrips) {
    RandomScripts scripts(12345);
    // One generator serves all 1500 rounds, so a failing script depends on the rounds before it
    // and cannot be made again from the seed alone without running those first.
    for (int i = 0; i < 1500; ++i) {
        ScriptEntry entry;
        entry.code = scripts.Make();
        entry.numeric_variables = i % 3;
        entry.numeric_array_sizes = {10, i % 7};
        std::string text = Disassemble(entry);
        AssemblyResult again = Assemble(text);
        ASSERT_TRUE(again.ok) << again.ErrorReport("disassembly") << text;
        ASSERT_EQ(again.entry.code, entry.code) << text;
        ASSERT_EQ(again.entry.numeric_array_sizes, entry.numeric_array_sizes);
    }
}

TEST(Disassembler, NamesJumpTargetsAndKeepsUndecodableTailsAsBytes) {
    ScriptEntry entry;
    entry.code = Code("start:\n inc n100\n branch n100, start, done\ndone:\n end\n");
    entry.code.push_back(0xE8);  // instruction 1000 does not exist
    entry.code.push_back(0x03);
    std::string text = Disassemble(entry);
    // Label names are not part of the code. The disassembler makes its own, so start at offset 0
    // returns as L0001 and done as L0002.
    EXPECT_NE(text.find("L0001:\n    inc n100\n    branch n100, L0001, L0002\nL0002:\n    end\n"),
              std::string::npos)
        << text;
    // An unknown instruction number has no layout to give its length, so the rest is kept as raw
    // bytes and still assembles to the same code.
    EXPECT_NE(text.find(".bytes E8 03"), std::string::npos) << text;
}

}  // namespace
}  // namespace vornu
