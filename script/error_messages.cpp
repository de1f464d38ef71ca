/*
 * Turns a runtime error code and up to three arguments into the CP932 text shown to the player.
 * RuntimeErrorTemplate finds the template and converts it from UTF-8, FormatRuntimeErrorMessage
 * fills in the arguments, and ComposeRuntimeErrorText puts the script name and instruction number
 * in front. Both finished texts pass through Cut, which applies the byte limit. No state is kept
 * between calls.
 */
#include "script/error_messages.h"

#include <string>

#include "platform/portable/cp932.h"

namespace vornu {

namespace {

// The texts are held in UTF-8 and converted at each lookup, so a new entry needs no CP932 bytes in
// the source.
struct ErrorTemplate {
    int code;
    std::string_view utf8;
};

// The fixed texts of every runtime error, in the order of their codes.
constexpr ErrorTemplate kTemplates[] = {
    {1, "ファイル\r\n%s\r\nが開けませんでした"},
    {2, "gosubによる階層が５０を超えました"},
    {3, "%sを開こうとして\r\ngosubfileによる階層が５０を超えました"},
    {4, "作成されていない番号%sの\r\nイメージにアクセスされました"},
    {5, "作成されていない番号%sの\r\nグラフィックリストにアクセスされました"},
    {6, "作成されていない番号%sの\r\n矩形リストにアクセスされました"},
    {7, "作成されていない番号%sの\r\nメッセージウィンドウにアクセスされました"},
    {8, "読み込まれていない番号%sの\r\nファイルにアクセスされました"},
    {9, "作成できる範囲を超えた番号%sの\r\nイメージを作成しようとしました"},
    {10, "作成できる範囲を超えた番号%sの\r\nグラフィックリストを作成しようとしました"},
    {11, "作成できる範囲を超えた番号%sの\r\n矩形リストを作成しようとしました"},
    {12, "作成できる範囲を超えた番号%sの\r\nメッセージウィンドウを作成しようとしました"},
    {13, "キーリストの番号が３０を超えました"},
    {14, "開かれていない番号%sのファイルにアクセスされました"},
    {15, "%s\r\nこのファイルはサポートしていない形式のＷＡＶＥファイルです"},
    {16, "アクセスできない番号%sの\r\nメッセージウィンドウに\r\nメッセージを書き込もうとしました"},
    {17, "アクセスできる範囲を超えた番号%sの\r\nＷＡＶＥにアクセスされました"},
    {18, "０による除算が行われました"},
    {19, "０による剰余演算が行われました"},
    {20, "定義されていない番号%sの\r\n命令が使用されました"},
    {21,
     "大きさが%sで確保されている\r\n%s番目のグローバル数値配列変数の\r\n%"
     "s番目の要素にアクセスされました"},
    {22,
     "大きさが%sで確保されている\r\n%s番目のローカル数値配列変数の\r\n%"
     "s番目の要素にアクセスされました"},
    {23,
     "大きさが%sで確保されている\r\n%s番目のグローバル文字列配列変数の\r\n%"
     "s番目の要素にアクセスされました"},
    {24,
     "大きさが%sで確保されている\r\n%s番目のローカル文字列配列変数の\r\n%"
     "s番目の要素にアクセスされました"},
    {25,
     "ファイル\r\n%s\r\nが開けませんでした\r\nファイルが読み取り専用になっている可能性があります"},
    {30, "番号%sのイメージが作成できませんでした"},
    {99, "作業に必要なメモリが足りませんでした"},
    {100, "%s\r\nこのファイルは正しいビットマップ形式ではありません"},
    {101, "%s\r\nこのファイルは色数が8bitまたは24bitではありません"},
};

// The limit counts bytes, not characters; a text of exactly 199 bytes is returned whole.
std::string Cut(std::string text) {
    if (text.size() > kRuntimeErrorTextMax) {
        text.resize(kRuntimeErrorTextMax);
    }
    return text;
}

}  // namespace

// Searches by code instead of indexing, because the codes have gaps, such as those from 26 to 29.
std::string RuntimeErrorTemplate(int code) {
    for (const ErrorTemplate& entry : kTemplates) {
        if (entry.code == code) {
            return Cp932Literal(entry.utf8);
        }
    }
    // An unknown code thus formats to an empty message, though the composed text still carries its
    // heading.
    return {};
}

std::string FormatRuntimeErrorMessage(int code, std::string_view a, std::string_view b,
                                      std::string_view c) {
    std::string format = RuntimeErrorTemplate(code);
    // Arguments are used strictly in this order. Code 21 with "10", "3" and "12" names size 10,
    // variable 3 and element 12.
    const std::string_view arguments[] = {a, b, c};
    size_t next_argument = 0;
    std::string message;
    // Only the template is scanned, so a "%s" inside an argument is copied as plain text.
    for (size_t i = 0; i < format.size(); ++i) {
        // CP932 trail bytes never equal '%' (0x25), so a byte scan is safe.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next_argument < 3) {
                message.append(arguments[next_argument]);
            }
            ++next_argument;
            // Steps over the 's'; the loop's own increment has only the '%' to account for.
            ++i;
        } else {
            message.push_back(format[i]);
        }
    }
    return Cut(std::move(message));
}

std::string ComposeRuntimeErrorText(int code, std::string_view script_name, int16_t instruction,
                                    std::string_view a, std::string_view b, std::string_view c) {
    std::string message = FormatRuntimeErrorMessage(code, a, b, c);
    if (code == 99) {
        return message;
    }
    std::string text(script_name);
    text += "\r\n";
    text += Cp932Literal("命令");
    text += " ";
    text += std::to_string(instruction);
    text += "\r\n\r\n";
    text += message;
    // The message was already cut alone, but the heading makes the text longer, so it is cut
    // again.
    return Cut(std::move(text));
}

}  // namespace vornu
