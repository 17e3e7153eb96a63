#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sigdata_fixture.h"

// The position of SigCurrent, as the list keeps it through the moves and changes that the
// programs make, checked against counting from the head after every step.

namespace {

using wren_test::writeBytes;

class SigPosition : public wren_test::SigDataTest {
  protected:
    // The position by walking from the head: what currentIndex must agree with.
    std::size_t countedIndex() {
        std::size_t i = 0;
        for (const sigdata::TSigNode* n = state().SigHead; n; n = n->Next, ++i)
            if (n == state().SigCurrent) return i;
        return state().SigCount;
    }
    sigdata::TSigNode* nodeAt(std::size_t index) {
        sigdata::TSigNode* n = state().SigHead;
        while (index-- > 0 && n) n = n->Next;
        return n;
    }
    sigdata::TSigNode* last() {
        sigdata::TSigNode* n = state().SigHead;
        while (n && n->Next) n = n->Next;
        return n;
    }
    void loadDatabase(std::size_t count) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) bytes += "sig " + std::to_string(i) + '\0';
        writeBytes(dir.file("SIGS.DB"), bytes);
        sigdata::FreeSigs(state());
        state().SigsDbPath = dir.file("SIGS.DB");
        ASSERT_TRUE(sigdata::LoadSigs(state()));
    }
};

TEST_F(SigPosition, NoCurrentSigIsTheCount) {
    EXPECT_EQ(sigdata::currentIndex(state()), 0u);
    setTexts({"A", "B"});
    state().SigCurrent = nullptr;
    EXPECT_EQ(sigdata::currentIndex(state()), 2u);
}

TEST_F(SigPosition, ALoadEndsOnTheLastWithoutWalking) {
    loadDatabase(5000);
    const std::size_t walks = sigdata::detail::positionWalks(state());
    EXPECT_EQ(sigdata::currentIndex(state()), 4999u);
    state().SigCurrent = state().SigHead;  // as the browse opening does
    EXPECT_EQ(sigdata::currentIndex(state()), 0u);
    state().SigCurrent = last();  // Last
    EXPECT_EQ(sigdata::currentIndex(state()), 4999u);
    EXPECT_EQ(sigdata::detail::positionWalks(state()), walks);
}

TEST_F(SigPosition, ARandomChoiceTellsWhereItLanded) {
    loadDatabase(1000);
    state().ActiveSigPath = dir.file("ACTIVE.SIG");
    const std::size_t walks = sigdata::detail::positionWalks(state());
    for (drawSeed = 1; drawSeed < 40; ++drawSeed) {
        ASSERT_EQ(sigdata::ChooseRandomSig(state()), sigdata::ActiveSigWrite::Written);
        ASSERT_EQ(sigdata::currentIndex(state()), countedIndex()) << "seed " << drawSeed;
    }
    EXPECT_EQ(sigdata::detail::positionWalks(state()), walks);
}

// Seeded random runs of what the sig window and the shell do to the list: steps either way, adds
// after the current sig, deletes of it, jumps to either end, told jumps, reloads. Every answer is
// checked by counting, and none of these may need a walk.
TEST_F(SigPosition, FollowsEveryOperationWithoutWalking) {
    for (std::uint32_t run = 1; run <= 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::mt19937 random(run);
        loadDatabase(random() % 8);
        const std::size_t walks = sigdata::detail::positionWalks(state());
        for (int step = 0; step < 300; ++step) {
            sigdata::TSigNode* c = state().SigCurrent;
            const unsigned kind = random() % 8;
            switch (kind) {
                case 0:
                    if (c && c->Next) state().SigCurrent = c->Next;
                    break;
                case 1:
                    if (c && c->Prev) state().SigCurrent = c->Prev;
                    break;
                case 2:
                case 3:
                    sigdata::insertAfterCurrent(state(), sigdata::newSigNode(state(), "new"));
                    break;
                case 4:
                    if (c) {
                        sigdata::unlinkSig(state(), c);
                        sigdata::releaseSig(state(), c);
                    }
                    break;
                case 5:
                    state().SigCurrent = random() % 2 ? state().SigHead : last();
                    break;
                case 6:
                    if (state().SigCount > 0) {
                        const std::size_t to = random() % state().SigCount;
                        state().SigCurrent = nodeAt(to);
                        sigdata::notePosition(state(), state().SigCurrent, to);
                    }
                    break;
                case 7:
                    if (random() % 10 == 0) loadDatabase(random() % 8);
                    break;
            }
            ASSERT_EQ(sigdata::currentIndex(state()), countedIndex()) << "step " << step;
            ASSERT_EQ(sigdata::detail::positionWalks(state()), walks)
                << "step " << step << " kind " << kind;
        }
        EXPECT_EQ(sigdata::detail::positionWalks(state()), walks);
    }
}

TEST_F(SigPosition, AJumpNobodyToldOfIsCountedRight) {
    setTexts({"A", "B", "C", "D", "E"});
    state().SigCurrent = nodeAt(2);
    EXPECT_EQ(sigdata::currentIndex(state()), 2u);
    // Removing a sig other than the current one: the remembered position may have moved.
    sigdata::TSigNode* first = state().SigHead;
    sigdata::unlinkSig(state(), first);
    sigdata::releaseSig(state(), first);
    EXPECT_EQ(sigdata::currentIndex(state()), 1u);
    state().SigCurrent = nodeAt(2);
    EXPECT_EQ(sigdata::currentIndex(state()), 2u);
}

}  // namespace
