// The piece effects, drawn on small character pictures: each case is the effect's
// state and the screen it must show.
#include <algorithm>

#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

// One drawing to check. Unlike DrawCase it carries its own picture, position and screen size,
// because the pieces depend on how the picture lies on the screen: how far a strip has to travel,
// or which part of it is cut off.
struct PieceCase {
    const char* what;
    // Each row is a string of equal length. Apart from '~', a letter may occur only once in a
    // picture, since the masked test finds a pixel again by its letter wherever the effect has
    // moved it.
    std::vector<std::string> picture;
    // May be negative, which puts part of the picture off the screen, as the mirror rows at -1 do.
    int32_t x;
    int32_t y;
    int32_t screen_width;
    int32_t screen_height;
    int32_t kind;
    std::array<int32_t, 8> p;  // p1 … p8; p6 is the progress s
    // Needs exactly screen_height strings of screen_width characters, because the whole screen is
    // compared, untouched pixels included.
    std::vector<std::string> shown;
};

// The names give width by height. Five rows do not divide into bands of 2, so the last band is a
// partial one.
const std::vector<std::string> k4x5 = {"abcd", "efgh", "ijkl", "mnop", "qrst"};
// The same for column bands: five columns in bands of 2 leave one over.
const std::vector<std::string> k5x2 = {"abcde", "fghij"};
// Two strips one pixel thick are enough to show the delay between neighbouring strips.
const std::vector<std::string> k2x2 = {"ab", "cd"};
const std::vector<std::string> k4x4 = {"abcd", "efgh", "ijkl", "mnop"};

// Rows are grouped by kind, whose number opens each label, and most give a state partway through,
// where a wrong direction or delay shows. In the second row of kind 3, bands of 2 columns open one
// column per step, each band a step later than the one before: at s = 2 the first shows 2 columns,
// the second 1, which gives "abc" after the offset x = 1. In the first row of kind 17, strip j
// stands at 2 + 2s − j, so at s = 1 "ab" starts in column 4 and "cd" in column 3.
const PieceCase kPieceCases[] = {
    // 2: bands of 2 rows from the top, 1 row per step: band i has opened s - i rows.
    {"2 revealing from the top",
     k4x5,
     1,
     0,
     6,
     5,
     2,
     {3, 2, 1, 0, 0, 2, 0, 0},
     {".abcd.", ".efgh.", ".ijkl.", "......", "......"}},
    {"2 the partial last band shows only its row inside the picture",
     k4x5,
     1,
     0,
     6,
     5,
     2,
     {3, 2, 1, 0, 0, 4, 0, 0},
     {".abcd.", ".efgh.", ".ijkl.", ".mnop.", ".qrst."}},
    // From the bottom, hiding: band 0 (rows 3, 4) has lost its bottom row; band 2
    // (rows -1, 0) has not started.
    {"2 hiding from the bottom",
     k4x5,
     1,
     0,
     6,
     5,
     2,
     {3, -2, -1, 0, 0, 1, 0, 0},
     {".abcd.", ".efgh.", ".ijkl.", ".mnop.", "......"}},
    {"3 revealing from the right",
     k5x2,
     1,
     0,
     7,
     2,
     3,
     {3, 2, -1, 0, 0, 1, 0, 0},
     {".....e.", ".....j."}},
    {"3 revealing from the left",
     k5x2,
     1,
     0,
     7,
     2,
     3,
     {3, 2, 1, 0, 0, 2, 0, 0},
     {".abc...", ".fgh..."}},
    // 4: offsets trunc(cos(r × 3.141592 / 2) × 2) = 2, 0 and -1 (cos(3.141592) is
    // a little above -1).
    {"4 wave",
     {"abc", "def", "ghi"},
     2,
     0,
     7,
     3,
     4,
     {0, 0, 0, 2, 2, 0, 0, 0},
     {"....abc", "..def..", ".ghi..."}},
    {"4 a half period of 0 leaves every row in place",
     {"abc", "def", "ghi"},
     2,
     0,
     7,
     3,
     4,
     {0, 0, 0, 2, 0, 0, 0, 0},
     {"..abc..", "..def..", "..ghi.."}},
    // 6: every band of 2 rows open by s = 1 from its leading edge.
    {"6 revealing from the top edges",
     k4x5,
     0,
     0,
     4,
     5,
     6,
     {2, 0, 1, 0, 0, 1, 0, 0},
     {"abcd", "....", "ijkl", "....", "qrst"}},
    {"6 revealing from the bottom edges",
     k4x5,
     0,
     0,
     4,
     5,
     6,
     {2, 0, -1, 0, 0, 1, 0, 0},
     {"....", "efgh", "....", "mnop", "...."}},
    {"6 hiding from the top edges",
     k4x5,
     0,
     0,
     4,
     5,
     6,
     {-2, 0, 1, 0, 0, 1, 0, 0},
     {"....", "efgh", "....", "mnop", "...."}},
    {"7 revealing from the left edges",
     k5x2,
     0,
     0,
     5,
     2,
     7,
     {2, 0, 1, 0, 0, 1, 0, 0},
     {"a.c.e", "f.h.j"}},
    {"8 wrap scroll by one column and one row",
     {"abc", "def"},
     0,
     0,
     3,
     2,
     8,
     {1, 1, 0, 0, 0, 0, 0, 0},
     {"fde", "cab"}},
    {"8 with p1 = w draws the picture unshifted",
     {"abc", "def"},
     0,
     0,
     3,
     2,
     8,
     {3, 0, 0, 0, 0, 0, 0, 0},
     {"abc", "def"}},
    // 10: radius 2 about (2, 2): half widths 0, 1, 2, 1 for rows 0 to 3.
    {"10 iris",
     {"abcde", "fghij", "klmno", "pqrst", "uvwxy"},
     0,
     0,
     5,
     5,
     10,
     {0, 0, 0, 2, 2, 2, 0, 0},
     {".....", ".gh..", "klmn.", ".qr..", "....."}},
    {"10 radius 0 draws nothing",
     k4x4,
     0,
     0,
     4,
     4,
     10,
     {0, 0, 0, 2, 2, 0, 0, 0},
     {"....", "....", "....", "...."}},
    // R² overflows 32 bits here; every row still spans the whole picture.
    {"10 a radius beyond every corner draws every row whole",
     k4x4,
     0,
     0,
     4,
     4,
     10,
     {0, 0, 0, 2, 2, 100000, 0, 0},
     k4x4},
    {"11 diagonal wipe from the top left",
     k4x4,
     0,
     0,
     4,
     4,
     11,
     {0, 0, 1, 0, 0, 3, 0, 0},
     {"abc.", "ef..", "i...", "...."}},
    {"11 from the top right",
     k4x4,
     0,
     0,
     4,
     4,
     11,
     {0, 0, -1, 0, 0, 3, 0, 0},
     {".bcd", "..gh", "...l", "...."}},
    {"11 near its end the rows reach past the picture",
     k4x4,
     0,
     0,
     4,
     4,
     11,
     {0, 0, 1, 0, 0, 6, 0, 0},
     {"abcd", "efgh", "ijkl", "mno."}},
    {"12 diagonal wipe from the bottom left",
     k4x4,
     0,
     0,
     4,
     4,
     12,
     {0, 0, 1, 0, 0, 3, 0, 0},
     {"....", "e...", "ij..", "mno."}},
    {"13 mirror both ways", {"abc", "def"}, 0, 0, 3, 2, 13, {}, {"fed", "cba"}},
    {"14 mirror left-right", {"abc", "def"}, 0, 0, 3, 2, 14, {}, {"cba", "fed"}},
    {"15 mirror top-bottom", {"abc", "def"}, 0, 0, 3, 2, 15, {}, {"def", "abc"}},
    {"13 half off the left edge", {"abc", "def"}, -1, 0, 3, 2, 13, {}, {"ed.", "ba."}},
    {"14 half off the left edge", {"abc", "def"}, -1, 0, 3, 2, 14, {}, {"ba.", "ed."}},
    {"15 half off the left edge", {"abc", "def"}, -1, 0, 3, 2, 15, {}, {"ef.", "bc."}},
    {"14 half off the top edge", {"ab", "cd", "ef"}, 0, -1, 2, 3, 14, {}, {"dc", "fe", ".."}},
    // 16: X = 2s - j - w while short of x′ = 4.
    {"16 strips slide in from the left",
     k2x2,
     4,
     0,
     8,
     2,
     16,
     {0, 2, 2, 1, 1, 2, 0, 0},
     {"..ab....", ".cd....."}},
    {"16 each strip stops at the Image's position",
     k2x2,
     4,
     0,
     8,
     2,
     16,
     {0, 2, 2, 1, 1, 4, 0, 0},
     {"....ab..", "....cd.."}},
    {"16 strips slide in from the right, counted from the bottom",
     k2x2,
     4,
     0,
     8,
     2,
     16,
     {0, 2, -2, 1, -1, 1, 0, 0},
     {".......a", "......cd"}},
    {"17 strips slide out to the right",
     k2x2,
     2,
     0,
     8,
     2,
     17,
     {0, 2, 2, 1, 1, 1, 0, 0},
     {"....ab..", "...cd..."}},
    {"17 strips slide out to the left",
     k2x2,
     4,
     0,
     8,
     2,
     17,
     {0, 2, -2, 1, 1, 1, 0, 0},
     {"..ab....", "...cd..."}},
    {"18 strips slide in from the top",
     k2x2,
     0,
     4,
     2,
     8,
     18,
     {0, 2, 2, 1, 1, 2, 0, 0},
     {"..", ".b", "ad", "c.", "..", "..", "..", ".."}},
    {"18 strips counted from the right slide in from the bottom",
     k2x2,
     0,
     2,
     2,
     8,
     18,
     {0, 2, -2, -1, 1, 1, 0, 0},
     {"..", "..", "..", "..", "..", "..", ".b", "ad"}},
    {"19 strips slide out downwards",
     k2x2,
     0,
     2,
     2,
     8,
     19,
     {0, 2, 2, 1, 1, 1, 0, 0},
     {"..", "..", "..", ".b", "ad", "c.", "..", ".."}},
    // 20: blocks of 2 from the corner of the visible part, each its corner's pixel.
    {"20 mosaic",
     {"abcde", "fghij", "klmno"},
     0,
     0,
     5,
     3,
     20,
     {1, 0, 0, 0, 0, 1, 0, 0},
     {"aacce", "aacce", "kkmmo"}},
    {"20 blocks with a transparent corner leave the screen",
     {"ab~de", "fghij", "klmno"},
     0,
     0,
     5,
     3,
     20,
     {2, 0, 0, 0, 0, 0, 0, 0},
     {"aa..e", "aa..e", "kkmmo"}},
    {"20 blocks start at the visible part's corner",
     {"abcde", "fghij", "klmno"},
     -1,
     0,
     4,
     3,
     20,
     {2, 0, 0, 0, 0, 0, 0, 0},
     {"bbdd", "bbdd", "llnn"}},
    {"20 block sizes below 1 draw as 1",
     {"ab~de", "fghij"},
     0,
     0,
     5,
     2,
     20,
     {-5, 0, 0, 0, 0, 1, 0, 0},
     {"ab.de", "fghij"}},
    // 21: tiles of 4 with the margin T div 2 - s (growing) or -s (shrinking) at 1.
    {"21 growing tiles",
     {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"},
     0,
     0,
     8,
     4,
     21,
     {4, 0, 1, 2, 1, 1, 0, 0},
     {"........", ".jk..no.", ".rs..vw.", "........"}},
    {"21 shrinking tiles",
     {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"},
     0,
     0,
     8,
     4,
     21,
     {4, 0, -1, 2, 1, -1, 0, 0},
     {"........", ".jk..no.", ".rs..vw.", "........"}},
    // 22: even strips X = 3 + 2s - 3 + 1 - 2, odd ones X = 3 - 2s + 1 + 3.
    {"22 comb in horizontally",
     k2x2,
     3,
     0,
     8,
     2,
     22,
     {1, 3, 2, 0, 2, 1, 0, 0},
     {".ab.....", ".....cd."}},
    {"22 the teeth stop at the Image's position",
     k2x2,
     3,
     0,
     8,
     2,
     22,
     {1, 3, 2, 0, 2, 3, 0, 0},
     {"...ab...", "...cd..."}},
    {"23 comb in vertically",
     k2x2,
     0,
     3,
     2,
     8,
     23,
     {1, 3, 2, 2, 0, 1, 0, 0},
     {"..", "a.", "c.", "..", "..", ".b", ".d", ".."}},
    {"24 comb out horizontally",
     k2x2,
     3,
     0,
     8,
     2,
     24,
     {1, 0, 2, 0, 2, 1, 0, 0},
     {".....ab.", ".cd....."}},
    {"25 comb out vertically, counted from the right",
     k2x2,
     0,
     3,
     2,
     8,
     25,
     {-1, 0, 2, 2, 0, 1, 0, 0},
     {"..", "a.", "c.", "..", "..", ".b", ".d", ".."}},
    {"28 shake",
     k2x2,
     2,
     1,
     5,
     4,
     28,
     {-1, 2, 0, 0, 0, 0, 0, 0},
     {".....", ".....", ".....", ".ab.."}},
    {"29 split left and right: an odd width's right half has the last column",
     {"abc", "def"},
     0,
     0,
     8,
     2,
     29,
     {0, 5, 0, 0, 0, 0, 0, 0},
     {"a....bc.", "d....ef."}},
    {"30 split top and bottom",
     {"ab", "cd", "ef"},
     1,
     0,
     4,
     7,
     30,
     {0, 4, 0, 0, 0, 0, 0, 0},
     {".ab.", "....", "....", "....", ".cd.", ".ef.", "...."}},
    // 31 with raggedness 1: every remainder is 0, so strips show [0, 2s - 1).
    {"31 ragged wipe revealing from the left",
     k4x4,
     0,
     0,
     4,
     4,
     31,
     {0, 0, 2, 1, 2, 1, 0, 0},
     {"a...", "e...", "i...", "m..."}},
    {"31 hiding from the right",
     k4x4,
     0,
     0,
     4,
     4,
     31,
     {0, 0, -1, -1, 1, 1, 0, 0},
     {"abc.", "efg.", "ijk.", "mno."}},
    {"31 without strip height draws nothing",
     k4x4,
     0,
     0,
     4,
     4,
     31,
     {0, 0, 2, 1, 0, 1, 0, 0},
     {"....", "....", "....", "...."}},
};

class PieceKinds : public EffectDrawing {};

// Sets the state directly through Draw, with no setup and no stepping, so a failure here points at
// the drawing and not at how the state came about. EXPECT lets the remaining rows run after a
// mismatch, and the label tells which row it was.
TEST_P(PieceKinds, DrawEveryKindAsItsPiecesSay) {
    for (const PieceCase& c : kPieceCases) {
        // Each row has its own screen size. This makes a new back buffer and also sets the clip
        // rectangle to the whole of it; without the call the previous row's limits would still cut
        // the picture.
        Screen(c.screen_width, c.screen_height);
        Picture(c.picture, c.x, c.y);
        EXPECT_EQ(Draw(c.kind, c.p), c.shown) << c.what;
    }
}

// 100 rows in bands of 30 at 10 rows a step: four bands, the last one 10 rows high.
TEST_P(PieceKinds, HundredRowsInBandsOfThirtyAreAllOpenFromTheFifthStep) {
    Screen(1, 100);
    // A hundred rows of a single pixel, so that counting equal rows is counting opened ones.
    Picture(std::vector<std::string>(100, "a"));
    // Draws kind 2 from the top with progress s and counts the rows that show the picture. Band i
    // has opened 10 × (s − i) rows, at least 0 and at most its 30. Each call draws on a freshly
    // filled screen, so the counts do not build up.
    auto rows_drawn = [&](int32_t s) {
        int drawn = 0;
        for (const std::string& row : Draw(2, {4, 30, 10, 0, 0, s, 0, 0})) {
            drawn += row == "a";
        }
        return drawn;
    };
    // At s = 4 the third band (rows 60 to 89) has opened 20 rows.
    EXPECT_EQ(rows_drawn(4), 90);
    // The third band now has its 30 rows. The fourth has opened 20, of which only the 10 inside
    // the picture exist: 30 + 30 + 30 + 10 = 100.
    EXPECT_EQ(rows_drawn(5), 100);
    // By the same sum the fourth band would be at 40 rows, past its own height, and must still
    // draw no more than it has. The steps test stores 7 as the limit for these band sizes, so this
    // is the last state before that effect ends.
    EXPECT_EQ(rows_drawn(7), 100);
}

// The same pieces from a masked picture: pixels whose mask is 0 are not drawn, and
// those of mask 255 are drawn as they are. The letters of each picture differ, so
// the screen must show each case's letters less the masked ones.
TEST_P(PieceKinds, DrawMaskedPicturesThroughTheirMasks) {
    // Kinds this test passes over. Of these only 13, 14, 15 and 20 have rows in the table. Kind 14
    // does draw through its mask, despite the list's name; its masked cases are in
    // geometry_kinds_test.cpp, which also shows 13 and 15 ignoring theirs.
    const std::vector<int32_t> unmasked_kinds = {1, 5, 9, 13, 14, 15, 20, 27, 34, 35};
    for (const PieceCase& c : kPieceCases) {
        if (std::find(unmasked_kinds.begin(), unmasked_kinds.end(), c.kind) !=
            unmasked_kinds.end()) {
            continue;
        }
        Screen(c.screen_width, c.screen_height);
        // Has to come before Mask, which writes into the bitmap that this call creates.
        Picture(c.picture, c.x, c.y);
        std::vector<std::string> mask;
        // Collects the letters of the masked pixels. A letter identifies its pixel even after the
        // effect has moved it, so no position has to be worked out again for each kind.
        std::string hidden;
        for (size_t j = 0; j < c.picture.size(); ++j) {
            mask.emplace_back();
            for (size_t i = 0; i < c.picture[j].size(); ++i) {
                // Clears every third pixel, one column further right in each row, so that a mask
                // read with a wrong row or column offset shows. A 4 by 4 picture gets the rows
                // 0990, 9099, 9909 and 0990, and even the 2 by 2 one keeps both masked and drawn
                // pixels.
                bool clear = (i + 2 * j) % 3 == 0;
                // Only the two extremes, 0 and 255, are used. A value between them would mix
                // picture and background into a pixel that need not match any letter.
                mask.back() += clear ? '0' : '9';
                if (clear) {
                    hidden += c.picture[j][i];
                }
            }
        }
        Mask(mask);
        // A copy, since the table is constant and shared with the unmasked test.
        std::vector<std::string> expected = c.shown;
        for (std::string& row : expected) {
            for (char& ch : row) {
                // In the wrap scroll by one column and one row, "abc" and "def" lose a and e, so
                // the plain screen "fde", "cab" is expected as "fd.", "c.b". Characters that are
                // already '.' stay as they are.
                if (hidden.find(ch) != std::string::npos) {
                    ch = '.';
                }
            }
        }
        EXPECT_EQ(Draw(c.kind, c.p), expected) << c.what << ", masked";
    }
}

// Runs each test once per pixel depth; the fixture takes the number through GetParam and picks the
// pixel format from it. The character codes lie below 0x180, so they fit even 16-bit pixels and
// the same expected screens serve all three depths.
INSTANTIATE_TEST_SUITE_P(Depths, PieceKinds, testing::Values(16, 24, 32), DepthName);

}  // namespace
}  // namespace vornu::test
