/*
 * Script bytecode is turned into assembly text in three passes. The first decodes instructions
 * from the start of the code until one fails, keeping whatever follows as raw bytes. The second
 * gathers jump targets and statement starts and gives a label to each target that falls on a
 * start. The third prints the decoded tree with those labels. Positions are absolute indexes into
 * the entry's code, also inside blocks nested in message texts, so one label map serves the whole
 * entry.
 */
#include "tools/disassembler.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "script/formats/byte_reader.h"
#include "script/formats/instruction_table.h"
#include "tools/message_text_scan.h"
#include "tools/script_text.h"

namespace vornu {

namespace {

// Declared ahead because the two types contain each other: a part can hold a vector of
// instructions, and an instruction holds parts.
struct Instruction;

// A piece of an instruction's source: plain text, or a jump target to be shown
// as a label when one can stand there.
struct Part {
    std::string text;
    // Unset for parts that are not jumps. It can lie outside the code or inside an instruction,
    // and then gets no label.
    std::optional<int64_t> target;  // absolute position of an offset field
    // The offset as stored in the code, kept beside the target so that a jump without a label can
    // still be written as a number.
    int64_t offset = 0;
    std::vector<Instruction> block;  // an embedded block of a message text
    bool is_block = false;
};

struct Instruction {
    size_t start = 0;
    std::string mnemonic;
    std::vector<Part> parts;
};

// Reads through a caller-owned position that moves forward as fields are consumed. After a failure
// that position may stand in the middle of an instruction, so a caller that needs the start must
// keep its own copy. The code vector is held by reference and must outlive the decoder.
class Decoder {
public:
    explicit Decoder(const std::vector<uint8_t>& code) : code_(code) {}

    // Decodes instructions from `pos` until the code ends, or (in a block) until a
    // block end. False when the bytes do not form instructions.
    bool DecodeSequence(size_t& pos, bool in_block, std::vector<Instruction>& out) {
        while (pos < code_.size()) {
            // The block end is looked for before decoding, since the decoder would otherwise take
            // it as an ordinary instruction and run past the block. The size test comes first
            // because the load reads two bytes.
            if (in_block && pos + 2 <= code_.size() &&
                static_cast<int16_t>(LoadU16(&code_[pos])) == kBlockEnd) {
                pos += 2;
                return true;
            }
            Instruction instruction;
            if (!DecodeInstruction(pos, instruction)) {
                return false;
            }
            out.push_back(std::move(instruction));
        }
        // Running out of code is a normal end at the top level, but inside a block it means the
        // block end was missing.
        return !in_block;
    }

    // One instruction at the top level, where a block end is an instruction too.
    bool DecodeOne(size_t& pos, Instruction& instruction) {
        return DecodeInstruction(pos, instruction);
    }

private:
    bool Byte(size_t& pos, uint8_t& out) {
        if (pos >= code_.size()) {
            return false;
        }
        out = code_[pos++];
        return true;
    }

    // On failure neither the position nor the output changes. The value is signed, so the bytes of
    // 0xFFFF give -1.
    bool Word(size_t& pos, int16_t& out) {
        if (pos + 2 > code_.size()) {
            return false;
        }
        out = static_cast<int16_t>(LoadU16(&code_[pos]));
        pos += 2;
        return true;
    }

    bool Long(size_t& pos, int32_t& out) {
        if (pos + 4 > code_.size()) {
            return false;
        }
        out = static_cast<int32_t>(LoadU32(&code_[pos]));
        pos += 4;
        return true;
    }

    // Returns the operand type byte of the narrowest signed form that holds the value: 1 for a
    // byte, 4 for a word, 7 for a double word. 127 gives 1, 128 gives 4 and 40000 gives 7.
    static int SmallestType(int64_t value) {
        return value >= INT8_MIN && value <= INT8_MAX     ? 1
               : value >= INT16_MIN && value <= INT16_MAX ? 4
                                                          : 7;
    }

    // A suffix appears when the stored width is not the narrowest one, because the number alone
    // would then lose the encoding. 5 stored as a word prints as "5.w", 300 as a word prints as
    // "300", and 300 as a double word prints as "300.d".
    static std::string Immediate(int64_t value, int type) {
        std::string text = std::to_string(value);
        if (SmallestType(value) != type) {
            text += type == 1 ? ".b" : type == 4 ? ".w" : ".d";
        }
        return text;
    }

    // Reads a type byte and then the value it calls for. Array operands call this again for their
    // index, and the depth limit stops a long chain of nested indexes from using up the stack.
    bool Operand(size_t& pos, std::string& out, int depth) {
        uint8_t type = 0;
        if (!Byte(pos, type) || depth > 16) {
            return false;
        }
        switch (type) {
            case 1: {
                uint8_t value = 0;
                if (!Byte(pos, value)) {
                    return false;
                }
                out = Immediate(static_cast<int8_t>(value), 1);
                return true;
            }
            case 4: {
                int16_t value = 0;
                if (!Word(pos, value)) {
                    return false;
                }
                out = Immediate(value, 4);
                return true;
            }
            case 7: {
                int32_t value = 0;
                if (!Long(pos, value)) {
                    return false;
                }
                out = Immediate(value, 7);
                return true;
            }
            case 3: {
                std::string bytes;
                for (;;) {
                    uint8_t byte = 0;
                    if (!Byte(pos, byte)) {
                        return false;
                    }
                    // String bytes are stored inverted: 0xBE stands for 0x41, the letter A, and a
                    // stored 0xFF becomes the zero that ends the string.
                    byte = static_cast<uint8_t>(~byte);
                    if (byte == 0) {
                        break;
                    }
                    bytes.push_back(static_cast<char>(byte));
                }
                out = QuoteCp932(bytes);
                return true;
            }
            case 5:
            case 6: {
                int16_t number = 0;
                if (!Word(pos, number)) {
                    return false;
                }
                out = (type == 5 ? "n" : "s") + std::to_string(number);
                return true;
            }
            case 8:
            case 9: {
                int16_t number = 0;
                std::string index;
                if (!Word(pos, number) || !Operand(pos, index, depth + 1)) {
                    return false;
                }
                // The index is an operand in its own right, so element 2 of numeric array 3 prints
                // as "na3[2]" and an index held in a variable prints as "na3[n1]".
                out = (type == 8 ? "na" : "sa") + std::to_string(number) + "[" + index + "]";
                return true;
            }
            default:
                out = "?" + std::to_string(type);
                return true;
        }
    }

    // Splits a message text into quoted pieces and embedded blocks, in stored order. Text bytes
    // are inverted, while the instructions inside a block are read as they stand. A block leads
    // back through DecodeSequence to DecodeInstruction, so texts can nest.
    bool Text(size_t& pos, Instruction& instruction) {
        std::string piece;
        auto flush = [&] {
            if (!piece.empty()) {
                Part part;
                part.text = QuoteCp932(piece);
                instruction.parts.push_back(std::move(part));
                piece.clear();
            }
        };
        for (;;) {
            uint8_t byte = 0;
            if (!Byte(pos, byte)) {
                return false;
            }
            byte = static_cast<uint8_t>(~byte);
            size_t length = 1;
            TextUnit unit = ClassifyTextByte(byte, length);
            if (unit == TextUnit::kEnd) {
                break;
            }
            if (unit == TextUnit::kBlock) {
                // The text gathered so far has to become a part before the block does, or the two
                // would change places in the output.
                flush();
                Part block;
                block.is_block = true;
                if (!DecodeSequence(pos, true, block.block)) {
                    return false;
                }
                instruction.parts.push_back(std::move(block));
                continue;
            }
            piece.push_back(static_cast<char>(byte));
            // The second byte of a two-byte character is taken without being classified, since on
            // its own it could look like an end or block marker.
            if (length == 2) {
                uint8_t next = 0;
                if (!Byte(pos, next)) {
                    return false;
                }
                piece.push_back(static_cast<char>(static_cast<uint8_t>(~next)));
            }
        }
        flush();
        // A text with no characters and no blocks still gets an empty quoted string, so the
        // instruction is printed with an operand.
        if (instruction.parts.empty()) {
            Part empty;
            empty.text = "\"\"";
            instruction.parts.push_back(std::move(empty));
        }
        return true;
    }

    bool Ruby(size_t& pos, Instruction& instruction) {
        uint8_t base = 0;
        uint8_t count = 0;
        // The count is in two-byte units, so 3 means 6 bytes. Unlike the other strings, these
        // bytes are not inverted.
        if (!Byte(pos, base) || !Byte(pos, count) || pos + 2u * count > code_.size()) {
            return false;
        }
        std::string bytes(code_.begin() + static_cast<long>(pos),
                          code_.begin() + static_cast<long>(pos + 2u * count));
        pos += 2u * count;
        Part part;
        part.text = std::to_string(base) + ", " + QuoteCp932(bytes);
        instruction.parts.push_back(std::move(part));
        return true;
    }

    // Walks the layout that the instruction table gives for the number and adds parts in field
    // order. An unknown number or a field cut off by the end of the code fails the whole
    // instruction.
    bool DecodeInstruction(size_t& pos, Instruction& instruction) {
        size_t start = pos;
        int16_t number = 0;
        if (!Word(pos, number)) {
            return false;
        }
        const InstructionInfo* info = FindInstruction(number);
        if (info == nullptr) {
            return false;
        }
        instruction.start = start;
        instruction.mnemonic = std::string(info->mnemonic);
        std::vector<LayoutField> fields = ParseLayout(info->layout);
        uint16_t count = 0;
        // Indexes rather than pointers, because the parts vector may reallocate as later fields
        // are added.
        std::vector<size_t> offset_parts;
        for (const LayoutField& field : fields) {
            switch (field.kind) {
                case FieldKind::kText:
                    if (!Text(pos, instruction)) {
                        return false;
                    }
                    break;
                case FieldKind::kRuby:
                    if (!Ruby(pos, instruction)) {
                        return false;
                    }
                    break;
                case FieldKind::kCount: {
                    int16_t value = 0;
                    if (!Word(pos, value)) {
                        return false;
                    }
                    // Read as unsigned, so stored 0xFFFF means 65535 operands. The count itself
                    // gets no part: the number of operands printed shows it. A count too large for
                    // the remaining code fails when an operand runs out of bytes.
                    count = static_cast<uint16_t>(value);
                    break;
                }
                case FieldKind::kOffset: {
                    int32_t offset = 0;
                    if (!Long(pos, offset)) {
                        return false;
                    }
                    Part part;
                    part.offset = offset;
                    offset_parts.push_back(instruction.parts.size());
                    instruction.parts.push_back(std::move(part));
                    break;
                }
                case FieldKind::kOperand: {
                    int repeats = field.repeated ? count : 1;
                    for (int i = 0; i < repeats; ++i) {
                        Part part;
                        if (!Operand(pos, part.text, 0)) {
                            return false;
                        }
                        instruction.parts.push_back(std::move(part));
                    }
                    break;
                }
            }
        }
        // Offsets count from the end of the instruction.
        for (size_t index : offset_parts) {
            // This has to wait until the last field is read, as only then is the end known. An
            // instruction ending at 18 with offset 6 targets 24; with offset -18 it targets 0.
            instruction.parts[index].target =
                static_cast<int64_t>(pos) + instruction.parts[index].offset;
        }
        return true;
    }

    const std::vector<uint8_t>& code_;
};

class Printer {
public:
    Printer(const std::map<size_t, std::string>& labels) : labels_(labels) {}

    // The indent must be at least 4, because labels stand four columns to the left of their
    // instructions and a smaller value would wrap around in the unsigned conversion.
    void Sequence(const std::vector<Instruction>& instructions, int indent, std::string& out) {
        for (const Instruction& instruction : instructions) {
            auto label = labels_.find(instruction.start);
            if (label != labels_.end()) {
                out += std::string(static_cast<size_t>(indent - 4), ' ') + label->second + ":\n";
            }
            Line(instruction, indent, out);
        }
    }

    void Line(const Instruction& instruction, int indent, std::string& out) {
        std::string pad(static_cast<size_t>(indent), ' ');
        out += pad + instruction.mnemonic;
        bool text = instruction.mnemonic == "text";
        bool first = true;
        for (const Part& part : instruction.parts) {
            // Pieces of a text are parted by spaces, operands of other instructions by commas.
            out += first ? " " : (text ? " " : ", ");
            first = false;
            if (part.is_block) {
                out += "{\n";
                Sequence(part.block, indent + 4, out);
                out += pad + "}";
            } else if (part.target) {
                // A negative target converts to a huge key that no label has, so it falls through
                // to the numeric form, such as "+6" or "-12".
                auto label = labels_.find(static_cast<size_t>(*part.target));
                out += label != labels_.end()
                           ? label->second
                           : (part.offset >= 0 ? "+" : "") + std::to_string(part.offset);
            } else {
                out += part.text;
            }
        }
        out += "\n";
    }

private:
    const std::map<size_t, std::string>& labels_;
};

// Descends into text blocks too, so a jump can be labelled across a block boundary. The position
// of a block end is not recorded as a start, so a jump there stays numeric.
void CollectTargets(const std::vector<Instruction>& instructions, std::set<int64_t>& targets,
                    std::set<int64_t>& starts) {
    for (const Instruction& instruction : instructions) {
        starts.insert(static_cast<int64_t>(instruction.start));
        for (const Part& part : instruction.parts) {
            if (part.target) {
                targets.insert(*part.target);
            }
            CollectTargets(part.block, targets, starts);
        }
    }
}

void AppendBytes(const std::vector<uint8_t>& code, size_t from, std::string& out) {
    for (size_t i = from; i < code.size(); i += 16) {
        out += "    .bytes";
        for (size_t j = i; j < code.size() && j < i + 16; ++j) {
            // Room for a space, two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof(hex), " %02X", code[j]);
            out += hex;
        }
        out += "\n";
    }
}

}  // namespace

std::string Disassemble(const ScriptEntry& entry) {
    std::string out;
    if (entry.numeric_variables != 0) {
        out += ".numeric_vars " + std::to_string(entry.numeric_variables) + "\n";
    }
    if (entry.string_variables != 0) {
        out += ".string_vars " + std::to_string(entry.string_variables) + "\n";
    }
    for (int32_t size : entry.numeric_array_sizes) {
        out += ".numeric_array " + std::to_string(size) + "\n";
    }
    for (int32_t size : entry.string_array_sizes) {
        out += ".string_array " + std::to_string(size) + "\n";
    }
    if (!out.empty()) {
        out += "\n";
    }

    // Whole instructions as far as they decode; what follows stays raw bytes.
    const std::vector<uint8_t>& code = entry.code;
    Decoder decoder(code);
    std::vector<Instruction> instructions;
    size_t pos = 0;
    size_t raw_from = code.size();
    while (pos < code.size()) {
        Instruction instruction;
        // Decoding works on a copy, so that after a failure the position still marks the start of
        // the failed instruction. The raw bytes begin there, even if the failure lay deep inside a
        // nested block.
        size_t probe = pos;
        if (!decoder.DecodeOne(probe, instruction)) {
            raw_from = pos;
            break;
        }
        instructions.push_back(std::move(instruction));
        pos = probe;
    }

    // Labels stand where a statement begins: an instruction, the raw bytes, the end.
    std::set<int64_t> targets;
    std::set<int64_t> starts;
    CollectTargets(instructions, targets, starts);
    starts.insert(static_cast<int64_t>(raw_from));
    starts.insert(static_cast<int64_t>(code.size()));
    std::map<size_t, std::string> labels;
    int next_label = 1;
    // The set is sorted, so labels are numbered by position in the code, not by the order of the
    // jumps. Several jumps to one place share a label, and targets that fall on no start use up no
    // number.
    for (int64_t target : targets) {
        if (starts.count(target)) {
            char name[16];
            std::snprintf(name, sizeof(name), "L%04d", next_label++);
            labels[static_cast<size_t>(target)] = name;
        }
    }

    Printer printer(labels);
    printer.Sequence(instructions, 4, out);
    if (raw_from < code.size()) {
        if (auto label = labels.find(raw_from); label != labels.end()) {
            out += label->second + ":\n";
        }
        AppendBytes(code, raw_from, out);
    }
    // A jump to the very end of the code has no statement to stand before, so its label is printed
    // last, after any raw bytes.
    if (auto label = labels.find(code.size()); label != labels.end()) {
        out += label->second + ":\n";
    }
    return out;
}

}  // namespace vornu
