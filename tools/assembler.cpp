/*
 * Turns assembly source into a script entry in a single pass over the characters, emitting code
 * bytes as it reads. ParseStatements drives the line loop, ParseStatement picks a label, directive
 * or instruction, and ParseInstruction follows the instruction's layout to call the operand, text
 * and ruby parsers. All of them share the cursor pos_, the growing code_ and the error list.
 * Labels may be used before they are defined, so offsets are left as zeros with a Fixup and filled
 * in by Run once the whole source is read. Any recorded error makes the result not ok.
 */
#include "tools/assembler.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <optional>

#include "script/formats/byte_writer.h"
#include "script/formats/instruction_table.h"
#include "tools/message_text_scan.h"
#include "tools/script_text.h"

namespace vornu {

std::string AssemblyResult::ErrorReport(std::string_view source_name) const {
    std::string report;
    for (const AssemblyError& error : errors) {
        report += std::string(source_name) + ":" + std::to_string(error.line) + ": " +
                  error.message + "\n";
    }
    return report;
}

namespace {

// A label reference waiting for its value. Example: for an instruction at 0 with a 2-byte number
// and one offset, at is 2 and base is 6; a label at 10 then stores 4, and a label at 0 stores -6.
struct Fixup {
    size_t at = 0;    // where the 32-bit offset goes
    size_t base = 0;  // the position the offset counts from
    std::string label;
    // Kept because an unknown label is noticed only after parsing, when line_ has moved to the end
    // of the source.
    int line = 0;
};

// A parse error is recorded and the parser goes on with the next line.
class Assembler {
public:
    explicit Assembler(std::string_view source) : source_(source) {}

    // Call once per Assembler: it moves the errors, entry and code out. The entry is handed over
    // even when there are errors, so callers must look at ok before using it.
    AssemblyResult Run() {
        ParseStatements(false);
        // Must follow the parsing, since a label may stand after its use. Unknown labels are
        // therefore listed after all parse errors, not in line order.
        for (const Fixup& fixup : fixups_) {
            auto it = labels_.find(fixup.label);
            if (it == labels_.end()) {
                errors_.push_back({fixup.line, "unknown label '" + fixup.label + "'"});
                continue;
            }
            // Both positions are unsigned, so they are widened to signed first; a backward jump
            // gives a negative offset.
            int64_t offset = static_cast<int64_t>(it->second) - static_cast<int64_t>(fixup.base);
            StoreU32(code_.data() + fixup.at, static_cast<uint32_t>(static_cast<int32_t>(offset)));
        }
        AssemblyResult result;
        result.errors = std::move(errors_);
        result.ok = result.errors.empty();
        result.entry = std::move(entry_);
        result.entry.code = std::move(code_);
        return result;
    }

private:
    // ---- characters ----

    bool AtEnd() const { return pos_ >= source_.size(); }
    // The '\0' at the end matches none of the characters the parsers look for, so they can peek
    // without testing AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : source_[pos_]; }

    // Skips comments from ';' as well, but stops in front of a newline. ParseStatements has to see
    // each newline itself, because that is where line_ is advanced.
    void SkipSpaces() {
        while (!AtEnd()) {
            char c = source_[pos_];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == ';') {
                while (!AtEnd() && source_[pos_] != '\n') {
                    ++pos_;
                }
            } else {
                break;
            }
        }
    }

    bool AtLineEnd() {
        SkipSpaces();
        return AtEnd() || Peek() == '\n';
    }

    // Leaves the cursor on the newline so that the line is still counted.
    void SkipLine() {
        while (!AtEnd() && source_[pos_] != '\n') {
            ++pos_;
        }
    }

    bool Accept(char c) {
        SkipSpaces();
        if (Peek() == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    static bool IsWordStart(char c) {
        // The cast matters: the source is UTF-8, and a negative char passed to the cctype
        // functions is undefined behaviour.
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    }
    static bool IsWordChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    // Returns an empty string, with only blanks skipped, if no word starts here. A dot is accepted
    // as the first character only, which is how directives are read; "na3[n0]" yields "na3".
    std::string ReadWord() {
        SkipSpaces();
        size_t start = pos_;
        if (!AtEnd() && (IsWordStart(Peek()) || Peek() == '.')) {
            ++pos_;
            while (!AtEnd() && IsWordChar(Peek())) {
                ++pos_;
            }
        }
        return std::string(source_.substr(start, pos_ - start));
    }

    // Returns false so that a parser can record the error and give up in one statement.
    bool Fail(const std::string& message) {
        errors_.push_back({line_, message});
        return false;
    }

    // Reads an optional sign and a decimal or 0x number. With no digits it restores the cursor and
    // returns nothing without recording an error, leaving the message to the caller; a number that
    // is too large records its own error.
    std::optional<int64_t> ReadInteger() {
        SkipSpaces();
        size_t start = pos_;
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++pos_;
        }
        int base = 10;
        if (Peek() == '0' && pos_ + 1 < source_.size() &&
            (source_[pos_ + 1] == 'x' || source_[pos_ + 1] == 'X')) {
            base = 16;
            pos_ += 2;
        }
        size_t digits = pos_;
        // In base 10 the scan ends at the first letter, so "12ab" reads 12 and leaves "ab" for the
        // caller.
        while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(Peek()))) {
            if (base == 10 && !std::isdigit(static_cast<unsigned char>(Peek()))) {
                break;
            }
            ++pos_;
        }
        if (digits == pos_) {
            pos_ = start;
            return std::nullopt;
        }
        uint64_t value = 0;
        auto [end, error] =
            std::from_chars(source_.data() + digits, source_.data() + pos_, value, base);
        // A loose bound that admits signed and unsigned 32-bit values and keeps the negation below
        // from overflowing. Callers apply their own tighter range.
        if (error != std::errc() || value > (uint64_t{1} << 32)) {
            Fail("number out of range");
            return std::nullopt;
        }
        int64_t signed_value =
            negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        return signed_value;
    }

    std::optional<std::string> ReadQuoted() {
        SkipSpaces();
        if (Peek() != '"') {
            Fail("a quoted text was expected");
            return std::nullopt;
        }
        ++pos_;
        size_t start = pos_;
        // A backslash takes the next character with it, so an escaped quote does not end the text.
        // A newline does end the scan, which keeps a quoted text on one line.
        while (!AtEnd() && Peek() != '"' && Peek() != '\n') {
            if (Peek() == '\\') {
                ++pos_;
            }
            ++pos_;
        }
        if (Peek() != '"') {
            Fail("the text has no closing quote");
            return std::nullopt;
        }
        // The escapes are still in this slice; UnquoteToCp932 resolves them while converting.
        std::string_view inside = source_.substr(start, pos_ - start);
        ++pos_;
        std::string error;
        std::optional<std::string> bytes = UnquoteToCp932(inside, error);
        if (!bytes) {
            Fail(error);
        }
        return bytes;
    }

    // ---- statements ----

    void ParseStatements(bool in_block) {
        for (;;) {
            SkipSpaces();
            if (AtEnd()) {
                if (in_block) {
                    Fail("a block has no closing }");
                }
                return;
            }
            char c = Peek();
            if (c == '\n') {
                ++pos_;
                ++line_;
                continue;
            }
            if (c == '}') {
                if (in_block) {
                    ++pos_;
                    return;
                }
                // The stray brace must be consumed after the report, or the loop would meet it
                // again without end.
                Fail("} without a block");
                ++pos_;
                continue;
            }
            // The rest of a bad line is dropped, so that one mistake does not set off more errors
            // on the same line.
            if (!ParseStatement()) {
                SkipLine();
                continue;
            }
            SkipSpaces();
            // Lets a block close on the line of its last statement, as in "{ put_at }"; the next
            // turn of the loop takes the brace.
            if (in_block && Peek() == '}') {
                continue;
            }
            if (!AtLineEnd()) {
                Fail("unexpected text after the statement");
                SkipLine();
            }
        }
    }

    bool ParseStatement() {
        SkipSpaces();
        if (Peek() == '.') {
            return ParseDirective();
        }
        // An instruction can be given by number instead of mnemonic; its operands are then parsed
        // in the same way.
        if (std::isdigit(static_cast<unsigned char>(Peek()))) {
            std::optional<int64_t> number = ReadInteger();
            if (!number) {
                return false;
            }
            const InstructionInfo* info = FindInstruction(static_cast<int>(*number));
            if (!info) {
                return Fail("instruction " + std::to_string(*number) + " does not exist");
            }
            return ParseInstruction(*info);
        }
        std::string word = ReadWord();
        if (word.empty()) {
            return Fail("a statement was expected");
        }
        // The colon must touch the word, since ReadWord does not skip what follows it.
        if (Peek() == ':') {
            ++pos_;
            if (labels_.count(word)) {
                return Fail("label '" + word + "' is defined twice");
            }
            // A label names the position of the next byte to be emitted. Blocks write into the
            // same code_, so a label inside a text block works like any other.
            labels_[word] = code_.size();
            if (AtLineEnd() || Peek() == '}') {
                return true;
            }
            // A statement may follow the label on its line, and so may further labels.
            return ParseStatement();
        }
        const InstructionInfo* info = FindInstructionByMnemonic(word);
        if (!info) {
            return Fail("unknown instruction '" + word + "'");
        }
        return ParseInstruction(*info);
    }

    bool ParseDirective() {
        std::string name = ReadWord();
        if (name == ".bytes") {
            // Each byte is a separate group of exactly two hex digits: "01 FF" is accepted and
            // "01FF" is refused as a group of four. A character that is not hex gives a group of
            // zero digits and is refused too, so the loop cannot stall.
            while (!AtLineEnd()) {
                SkipSpaces();
                size_t start = pos_;
                while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(Peek()))) {
                    ++pos_;
                }
                unsigned value = 0;
                auto [end, error] =
                    std::from_chars(source_.data() + start, source_.data() + pos_, value, 16);
                if (pos_ - start != 2 || error != std::errc()) {
                    return Fail(".bytes takes two-digit hex bytes");
                }
                code_.push_back(static_cast<uint8_t>(value));
            }
            return true;
        }
        if (name == ".alias") {
            std::string alias = ReadWord();
            SkipSpaces();
            size_t start = pos_;
            // The operand is kept as raw text up to the line end, a trailing comment included;
            // that comment is skipped when the alias is parsed.
            SkipLine();
            std::string text(source_.substr(start, pos_ - start));
            while (!text.empty() &&
                   (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
                text.pop_back();
            }
            if (alias.empty() || text.empty()) {
                return Fail(".alias takes a name and an operand");
            }
            // A later definition of the same name replaces the earlier one for the uses that
            // follow it.
            aliases_[alias] = text;
            return true;
        }
        if (name != ".numeric_vars" && name != ".string_vars" && name != ".numeric_array" &&
            name != ".string_array") {
            return Fail("unknown directive '" + name + "'");
        }
        std::optional<int64_t> value = ReadInteger();
        if (!value || *value < 0 || *value > INT32_MAX) {
            return Fail(name + " takes a count of 0 or more");
        }
        int32_t count = static_cast<int32_t>(*value);
        // The variable counts are overwritten by a repeated directive, while each array directive
        // appends the size of one more array, so the order of those lines numbers the arrays.
        if (name == ".numeric_vars") {
            entry_.numeric_variables = count;
        } else if (name == ".string_vars") {
            entry_.string_variables = count;
        } else if (name == ".numeric_array") {
            entry_.numeric_array_sizes.push_back(count);
        } else {
            entry_.string_array_sizes.push_back(count);
        }
        return true;
    }

    // ---- operands ----

    void EmitImmediate(int64_t value, int type) {
        ByteWriter writer(code_);
        writer.U8(static_cast<uint8_t>(type));
        if (type == 1) {
            writer.U8(static_cast<uint8_t>(static_cast<int8_t>(value)));
        } else if (type == 4) {
            writer.I16(static_cast<int16_t>(value));
        } else {
            writer.I32(static_cast<int32_t>(value));
        }
    }

    // Emits one operand, starting with its type byte. The first character decides the form: a
    // quote for text, '?' for a bare type byte, a sign or digit for a number, and otherwise a word
    // that is an alias or a variable.
    bool ParseOperand() {
        SkipSpaces();
        char c = Peek();
        if (c == '"') {
            std::optional<std::string> text = ReadQuoted();
            if (!text) {
                return false;
            }
            // Bytes are stored inverted and 0xFF, the inverse of 0, ends the text. A 0 in the text
            // would be stored as 0xFF and cut it short.
            if (text->find('\0') != std::string::npos) {
                return Fail("a text may not hold a 0 byte");
            }
            code_.push_back(3);
            for (char byte : *text) {
                code_.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(byte)));
            }
            code_.push_back(0xFF);
            return true;
        }
        if (c == '?') {
            ++pos_;
            std::optional<int64_t> type = ReadInteger();
            if (!type || *type < 0 || *type > 255) {
                return Fail("? takes a type byte");
            }
            code_.push_back(static_cast<uint8_t>(*type));
            return true;
        }
        if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
            std::optional<int64_t> value = ReadInteger();
            if (!value) {
                return Fail("a number was expected");
            }
            // The smallest type that holds the value: 127 gets type 1, 128 gets type 4 and 40000
            // gets type 7. A suffix overrides this, so "5.d" is stored in 32 bits.
            int type = (*value >= INT8_MIN && *value <= INT8_MAX)     ? 1
                       : (*value >= INT16_MIN && *value <= INT16_MAX) ? 4
                                                                      : 7;
            if (Peek() == '.') {
                ++pos_;
                char size = Peek();
                ++pos_;
                type = size == 'b' ? 1 : size == 'w' ? 4 : size == 'd' ? 7 : -1;
                if (type < 0) {
                    return Fail("the size suffix is .b, .w or .d");
                }
            }
            // Values above INT32_MAX are allowed so that 32-bit patterns can be written unsigned;
            // 0xFFFFFFFF is stored with the same bits as -1.
            if (*value < INT32_MIN || *value > UINT32_MAX) {
                return Fail("number out of range");
            }
            EmitImmediate(*value, type);
            return true;
        }
        std::string word = ReadWord();
        if (word.empty()) {
            return Fail("an operand was expected");
        }
        // Aliases are looked up first, so one named like a variable, such as "n1", hides that
        // variable.
        if (auto alias = aliases_.find(word); alias != aliases_.end()) {
            return ParseAliased(alias->second);
        }
        return ParseVariable(word);
    }

    // Expands an alias by pointing the cursor at its text for the length of one ParseOperand call.
    // The view borrows the string in aliases_, which parsing an operand does not change. The old
    // source and position are put back on failure as well, so the line loop resumes in the right
    // place.
    bool ParseAliased(const std::string& text) {
        // Stops an alias that leads back to itself. The depth is 0 at the first expansion, so nine
        // nested ones are accepted and a tenth is refused.
        if (alias_depth_ > 8) {
            return Fail("aliases nest too deeply");
        }
        std::string_view saved_source = source_;
        size_t saved_pos = pos_;
        source_ = text;
        pos_ = 0;
        ++alias_depth_;
        bool ok = ParseOperand() && AtLineEnd();
        --alias_depth_;
        source_ = saved_source;
        pos_ = saved_pos;
        // If the operand itself failed, its own error is already recorded and this one is added
        // after it.
        return ok || Fail("alias does not hold one operand");
    }

    // Splits a word such as "n12" into prefix and number. A negative number is not part of the
    // word: for "n-5" the word is "n" and the rest is read from the cursor.
    bool ParseVariable(const std::string& word) {
        size_t digits = word.find_first_of("0123456789");
        std::string prefix = word.substr(0, digits);
        std::optional<int64_t> number;
        if (digits != std::string::npos) {
            int64_t value = 0;
            auto [end, error] =
                std::from_chars(word.data() + digits, word.data() + word.size(), value);
            // The digits must reach the end of the word, so "n5x" is an unknown operand and not
            // n5.
            if (error == std::errc() && end == word.data() + word.size()) {
                number = value;
            }
        } else if (Peek() == '-') {
            number = ReadInteger();
        }
        int type = prefix == "n"    ? 5
                   : prefix == "s"  ? 6
                   : prefix == "na" ? 8
                   : prefix == "sa" ? 9
                                    : 0;
        if (type == 0 || !number) {
            return Fail("unknown operand '" + word + "'");
        }
        if (*number < INT16_MIN || *number > INT16_MAX) {
            return Fail("variable numbers are 16-bit");
        }
        code_.push_back(static_cast<uint8_t>(type));
        ByteWriter(code_).I16(static_cast<int16_t>(*number));
        // An element is the type, the 16-bit array number and then the index as a complete
        // operand. The index may itself be an element, as in "na1[na2[n0]]"; the brackets leave no
        // bytes.
        if (type == 8 || type == 9) {
            if (!Accept('[')) {
                return Fail("an array element needs [index]");
            }
            if (!ParseOperand()) {
                return false;
            }
            if (!Accept(']')) {
                return Fail("missing ]");
            }
        }
        return true;
    }

    // ---- instructions ----

    bool ExpectComma(bool& first) {
        if (first) {
            first = false;
            return true;
        }
        if (!Accept(',')) {
            return Fail("a comma was expected");
        }
        return true;
    }

    // Emits the instruction number and then walks the layout, letting each field read its own part
    // of the line. Text and ruby fields return at once, so nothing after them in a layout is read.
    bool ParseInstruction(const InstructionInfo& info) {
        int line = line_;
        ByteWriter(code_).I16(info.number);
        std::vector<LayoutField> fields = ParseLayout(info.layout);
        std::vector<Fixup> pending;
        // An index, not a pointer, because code_ may reallocate while the operands are added.
        // SIZE_MAX means the layout has no count field.
        size_t count_at = SIZE_MAX;
        bool first = true;
        for (const LayoutField& field : fields) {
            switch (field.kind) {
                case FieldKind::kText:
                    return ParseText();
                case FieldKind::kRuby:
                    return ParseRuby();
                // The count precedes the operands in the code but is known only after them, so its
                // place is held by zeros.
                case FieldKind::kCount:
                    count_at = code_.size();
                    ByteWriter(code_).U16(0);
                    break;
                case FieldKind::kOffset: {
                    if (!ExpectComma(first)) {
                        return false;
                    }
                    Fixup fixup;
                    fixup.at = code_.size();
                    fixup.line = line;
                    SkipSpaces();
                    // A label leaves four zero bytes to be patched. A number is stored as written
                    // and is not made relative to the instruction.
                    if (IsWordStart(Peek())) {
                        fixup.label = ReadWord();
                        ByteWriter(code_).U32(0);
                        pending.push_back(fixup);
                    } else {
                        std::optional<int64_t> offset = ReadInteger();
                        if (!offset || *offset < INT32_MIN || *offset > INT32_MAX) {
                            return Fail("an offset is a label or a number");
                        }
                        ByteWriter(code_).I32(static_cast<int32_t>(*offset));
                    }
                    break;
                }
                case FieldKind::kOperand:
                    if (field.repeated) {
                        uint32_t repeats = 0;
                        // Zero operands are allowed when the line ends at once. After the first
                        // operand, the list goes on for as long as a comma follows.
                        while (first ? !AtLineEnd() : (SkipSpaces(), Peek() == ',')) {
                            if (!ExpectComma(first) || !ParseOperand()) {
                                return false;
                            }
                            ++repeats;
                        }
                        if (repeats > UINT16_MAX) {
                            return Fail("too many operands");
                        }
                        if (count_at != SIZE_MAX) {
                            StoreU16(code_.data() + count_at, static_cast<uint16_t>(repeats));
                        }
                        break;
                    }
                    // Tested before ExpectComma so that a missing operand is reported with the
                    // instruction's name instead of as a missing comma.
                    if (AtLineEnd() || (!first && Peek() != ',')) {
                        return Fail(std::string(info.mnemonic) + " takes more operands");
                    }
                    if (!ExpectComma(first) || !ParseOperand()) {
                        return false;
                    }
                    break;
            }
        }
        // Offsets count from the end of the instruction, which is known only now that its last
        // field is written. All offsets of one instruction get the same base.
        for (Fixup& fixup : pending) {
            fixup.base = code_.size();
            fixups_.push_back(fixup);
        }
        return true;
    }

    // Checks a text piece the way the message writer will read it.
    bool CheckTextPiece(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            size_t length = 1;
            TextUnit unit = ClassifyTextByte(static_cast<uint8_t>(bytes[i]), length);
            if (unit == TextUnit::kBlock) {
                return Fail("an @ in a text starts instructions; write { put_at } for the sign");
            }
            if (unit == TextUnit::kEnd) {
                return Fail("a text may not hold a 0 byte");
            }
            // A unit that needs more bytes than the piece has left would take its remainder from
            // the block mark, the next piece or the terminator. Example: a 2-byte character
            // starting at the last byte of a 5-byte piece gives 4 + 2 > 5.
            if (i + length > bytes.size()) {
                return Fail("a text piece may not end inside a character or after \\r");
            }
            i += length;
        }
        return true;
    }

    // Joins quoted pieces and { } blocks, written side by side without commas, into one text.
    // Piece bytes and the block mark are stored inverted, the instructions of a block are not, and
    // 0xFF ends the whole. A newline ends the text unless it lies inside a block.
    bool ParseText() {
        for (;;) {
            SkipSpaces();
            char c = Peek();
            if (c == '"') {
                std::optional<std::string> piece = ReadQuoted();
                if (!piece || !CheckTextPiece(*piece)) {
                    return false;
                }
                for (char byte : *piece) {
                    code_.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(byte)));
                }
            } else if (c == '{') {
                ++pos_;
                code_.push_back(static_cast<uint8_t>(~kTextBlockMark));
                ParseStatements(true);
                // Tells the reader that instructions stop and text resumes, so it is needed for an
                // empty block too.
                ByteWriter(code_).I16(kBlockEnd);
            } else {
                break;
            }
        }
        code_.push_back(0xFF);
        return true;
    }

    bool ParseRuby() {
        std::optional<int64_t> base = ReadInteger();
        if (!base || *base < 0 || *base > 255) {
            return Fail("ruby takes the number of base characters (0 to 255)");
        }
        if (!Accept(',')) {
            return Fail("a comma was expected");
        }
        std::optional<std::string> text = ReadQuoted();
        if (!text) {
            return false;
        }
        // The length is stored in one byte as a number of double-byte characters, so 6 bytes are
        // stored as 3 and the limit is 255 characters.
        if (text->size() % 2 != 0 || text->size() / 2 > 255) {
            return Fail("ruby text is up to 255 double-byte characters");
        }
        code_.push_back(static_cast<uint8_t>(*base));
        code_.push_back(static_cast<uint8_t>(text->size() / 2));
        // Unlike message text, ruby bytes are stored as they are, with no terminator; the length
        // byte marks their end.
        for (char byte : *text) {
            code_.push_back(static_cast<uint8_t>(byte));
        }
        return true;
    }

    // Not owned: the caller's source, or an alias text while ParseAliased runs.
    std::string_view source_;
    size_t pos_ = 0;
    int line_ = 1;
    int alias_depth_ = 0;
    std::vector<AssemblyError> errors_;
    // Labels and fixups are positions in this vector, so bytes may only be appended or overwritten
    // in place.
    std::vector<uint8_t> code_;
    ScriptEntry entry_;
    std::map<std::string, size_t> labels_;
    // Operands are kept as text and parsed at each use, so an alias may name another one that is
    // defined later but before that use.
    std::map<std::string, std::string> aliases_;
    std::vector<Fixup> fixups_;
};

}  // namespace

AssemblyResult Assemble(std::string_view source) {
    return Assembler(source).Run();
}

}  // namespace vornu
