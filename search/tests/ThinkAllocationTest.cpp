// A think allocates nothing: the global operators new and delete are replaced by counting
// ones, and whole thinks of every phase run between two readings of the count.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "search/Think.h"
#include "search/tests/SearchReference.h"
#include "search/tests/ThinkHarness.h"

namespace {

// Counts calls to new and is never lowered by a delete, so memory taken and given back within a
// think still shows up. Only the difference between two readings means anything.
std::atomic<long> Allocations{0};

void* CountedAllocation(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, while operator new must
    // return a non-null pointer even for size 0.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // bad_alloc must not leave a noexcept function, since that would end the program; the nothrow
    // form reports failure as null.
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// Memory from the replaced new comes from malloc, so each replaced delete must hand it to free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace orvane {
namespace {

using namespace orvane::testing;

TEST(ThinkAllocationTest, WholeThinksAllocateNothing) {
    BuildPatternTables();
    struct Case {
        int32_t empties;
        // Hundreds give the midgame depth, the last two digits the endgame threshold: 414 is depth
        // 4 and threshold 14, so 12 empty squares get both phases.
        int32_t level;
    };
    // Midgame only, midgame then exact, win/loss/draw, exact alone, and a single move.
    const Case cases[] = {{40, 500}, {12, 414}, {14, 16}, {10, 12}, {20, 605}, {3, 605}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        const std::vector<Position> positions = PositionsWithEmpties(rng(), c.empties, 2);
        for (const Position& position : positions) {
            LocalRecords records;
            records.record.side = position.side;
            records.record.level = c.level;
            SetThinkClock(TestClock);
            const long before = Allocations.load();
            Think(position.board.data());
            // Taken before the checks below, whose messages may allocate.
            const long during = Allocations.load() - before;
            SetThinkClock(nullptr);
            EXPECT_EQ(during, 0) << c.empties << " empty, level " << c.level;
            // Shows that the think ran to its end, so a zero count can't come from one that
            // stopped early.
            EXPECT_EQ(records.record.progress, PROGRESS_DONE);
        }
    }
}

}  // namespace
}  // namespace orvane
