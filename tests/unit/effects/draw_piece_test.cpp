/*
 * Draws small letter pictures on small screens and compares the result letter by letter, with '.'
 * for untouched background. The source-cutting cases call DrawPiece through Piece; the others go
 * through Draw with an effect kind, where kind 28 with zero parameters serves as a plain draw. The
 * whole suite runs at depths 16 and 32.
 */
#include "effects/draw_piece.h"

#include "tests/unit/effects/effect_test_support.h"

namespace vornu::test {
namespace {

class DrawPieces : public EffectDrawing {
protected:
    std::vector<std::string> Piece(const PieceRect& source, int64_t x, int64_t y) {
        Fill(Code('.'));
        DrawPiece(runtime, image, source, x, y);
        return Shown();
    }
};

TEST_P(DrawPieces, CutsTheSourceToThePictureAndKeepsTheRestInPlace) {
    Screen(8, 2);
    Picture({"abcd", "efgh"});
    // The two columns left of the picture are dropped but still take up room: a lands at 1 + 2 =
    // 3.
    EXPECT_EQ(Piece(PieceRect{-2, 0, 2, 1}, 1, 0),
              (std::vector<std::string>{"...ab...", "........"}));
    EXPECT_EQ(Piece(PieceRect{3, 1, 9, 5}, 6, 0),
              (std::vector<std::string>{"......h.", "........"}));
    EXPECT_EQ(Piece(PieceRect{4, 0, 9, 2}, 0, 0),
              (std::vector<std::string>{"........", "........"}));
    // Left 2 is past right 1, so the piece is empty.
    EXPECT_EQ(Piece(PieceRect{2, 0, 1, 2}, 0, 0),
              (std::vector<std::string>{"........", "........"}));
}

TEST_P(DrawPieces, ClipsToTheScreenThenTheClipRectangleCuttingTheSourceOnTheSameSide) {
    Screen(8, 4);
    Picture({"abcd", "efgh", "ijkl"}, 1, 0);
    image.clip_left = 2;
    image.clip_top = 1;
    image.clip_right = 5;
    image.clip_bottom = 3;
    // The picture starts at (1, 0) and the clip at (2, 1), so one column and one row are cut and f
    // comes first.
    EXPECT_EQ(Draw(28, {}),
              (std::vector<std::string>{"........", "..fgh...", "..jkl...", "........"}));
    // A clip rectangle larger than the screen is cut to it.
    image.clip_left = -50;
    image.clip_top = -50;
    image.clip_right = 50;
    image.clip_bottom = 50;
    image.x = -2;
    image.y = 2;
    EXPECT_EQ(Draw(28, {}),
              (std::vector<std::string>{"........", "........", "cd......", "gh......"}));
}

TEST_P(DrawPieces, DrawAMaskedPictureThroughItsMask) {
    Screen(4, 2);
    Picture({"abcd", "efgh"});
    Mask({"9090", "0909"});
    for (bool hardware : {false, true}) {
        runtime.settings.hardware_acceleration = hardware;
        EXPECT_EQ(Draw(2, {1, 2, 1, 0, 0, 2, 0, 0}), (std::vector<std::string>{"a.c.", ".f.h"}));
    }
}

TEST_P(DrawPieces, PlaceAnImageThatIsNotFixedByTheScroll) {
    Screen(6, 3);
    Picture({"ab"}, 3, 2);
    image.fixed = 0;
    runtime.scene.scroll_x = 2;
    runtime.scene.scroll_y = 1;
    // x is 3, less 2 of scroll, plus 1 from p[0], which gives 2; y is 2 − 1 = 1.
    EXPECT_EQ(Draw(28, {1, 0, 0, 0, 0, 0, 0, 0}),
              (std::vector<std::string>{"......", "..ab..", "......"}));
}

TEST_P(DrawPieces, NothingIsDrawnWithoutAPictureOrForAKindThatDoesNotExist) {
    Screen(2, 1);
    Picture({"ab"});
    for (int32_t kind : {26, 36, -1}) {
        EXPECT_EQ(Draw(kind, {}), (std::vector<std::string>{".."})) << kind;
    }
    image.SetOwnBitmap(nullptr);
    EXPECT_EQ(Draw(28, {}), (std::vector<std::string>{".."}));
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawPieces, testing::Values(16, 32), DepthName);

}  // namespace
}  // namespace vornu::test
