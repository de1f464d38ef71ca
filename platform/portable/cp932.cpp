/*
 * Converts text between CP932 and UTF-8 through iconv, and lower-cases CP932 names without
 * touching double-byte characters. Each conversion opens its own converter, runs the whole input
 * through it and closes it on return, so calls share no state. The strict functions give nullopt
 * for input that cannot be converted, the lossy one puts in '?' and carries on, and Cp932Literal
 * ends the program.
 */
#include "platform/portable/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vornu {

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    // A copy would hold the same handle and close it a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as -1, not as a null handle.
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; on an invalid sequence either stops (strict) or
    // emits '?' for one input byte and goes on.
    std::optional<std::string> Convert(std::string_view input, bool strict) {
        if (!valid()) {
            return std::nullopt;
        }
        std::string output;
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        char buffer[256];
        while (in_left > 0) {
            char* out = buffer;
            size_t out_left = sizeof(buffer);
            size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
            output.append(buffer, static_cast<size_t>(out - buffer));
            if (result == static_cast<size_t>(-1)) {
                // The buffer is full, which is no fault of the input: the converted part is
                // already appended and `in` has moved on, so the next round continues from there.
                if (errno == E2BIG) {
                    continue;
                }
                if (strict) {
                    return std::nullopt;
                }
                output.push_back('?');
                ++in;
                --in_left;
                // Returns the converter to its initial state before it resumes after the skipped
                // byte.
                iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* out = buffer;
        size_t out_left = sizeof(buffer);
        iconv(handle_, nullptr, nullptr, &out, &out_left);
        output.append(buffer, static_cast<size_t>(out - buffer));
        return output;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    Iconv converter("UTF-8", "CP932");
    return converter.Convert(cp932, true);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    Iconv converter("CP932", "UTF-8");
    return converter.Convert(utf8, true);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    Iconv converter("UTF-8", "CP932");
    // Without strict, Convert gives nullopt only when the converter could not be opened; the bytes
    // are then returned unconverted.
    return converter.Convert(cp932, false).value_or(std::string(cp932));
}

std::string Cp932Literal(std::string_view utf8) {
    std::optional<std::string> converted = Utf8ToCp932(utf8);
    if (!converted) {
        std::fprintf(stderr, "vornu: a built-in text has no CP932 form\n");
        std::abort();
    }
    return *converted;
}

std::string LowerAsciiCp932(std::string_view name) {
    std::string lowered(name);
    for (size_t i = 0; i < lowered.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(lowered[i]);
        if (IsLeadByte(byte)) {
            ++i;  // the trail byte stays as it is, even when it looks like a letter
        } else if (byte >= 'A' && byte <= 'Z') {
            lowered[i] = static_cast<char>(byte + 0x20);
        }
    }
    return lowered;
}

}  // namespace vornu
