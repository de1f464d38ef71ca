/*
 * Feeds key changes to an InputState and reads them back in two ways: KeyDown gives the present
 * state, while PollKey also reports a key that was pressed and released since the last poll. Such
 * a tap is used up by the poll that reports it and lapses after the tap memory time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/input_state.h"

namespace vornu {
namespace {

TEST(InputState, ATapBetweenTwoPollsCountsOnce) {
    InputState input;
    input.set_tap_memory_ms(50);
    input.SetKey(VK_RETURN, true);
    input.SetKey(VK_RETURN, false);
    EXPECT_FALSE(input.KeyDown(VK_RETURN));  // the window thread sees it up
    EXPECT_TRUE(input.PollKey(VK_RETURN));   // the game still gets its press
    EXPECT_FALSE(input.PollKey(VK_RETURN));
}

TEST(InputState, AHeldKeyReadsDownAtEveryPoll) {
    InputState input;
    input.SetKey('Z', true);
    EXPECT_TRUE(input.PollKey('Z'));
    EXPECT_TRUE(input.PollKey('Z'));
    input.SetKey('Z', false);
    EXPECT_FALSE(input.PollKey('Z'));
}

TEST(InputState, AnOldTapOrOneWithoutTapMemoryIsNotAPress) {
    InputState input;
    input.SetKey(VK_SPACE, true);
    input.SetKey(VK_SPACE, false);
    // No tap memory has been set yet, so the tap is lost on release.
    EXPECT_FALSE(input.PollKey(VK_SPACE));
    input.set_tap_memory_ms(20);
    input.SetKey(VK_SPACE, true);
    input.SetKey(VK_SPACE, false);
    // Well over the 20 ms of memory, and sleep_for does not return early.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(input.PollKey(VK_SPACE));
}

}  // namespace
}  // namespace vornu
