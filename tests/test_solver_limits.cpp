// The limits of a search the game starts: a stop request ends it at the next state, and its
// memory cap holds for every byte it allocates (counted here by a replaced operator new, so
// this program is its own test binary).
#include "board_fixture.h"

#include "solver/solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stop_token>

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};
// Room in front of each block for its size, keeping the block's alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

void* allocate(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    const size_t live = liveBytes.fetch_add(size) + size;
    size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void release(void* pointer) {
    if (pointer == nullptr) return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    liveBytes.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    void* p = allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace {


TEST(SolverLimits, AStopRequestIsSeenAtTheFirstState) {
    const GameMap hall = fixture::boardFromRows(fixture::kHall);
    std::stop_source source;
    source.request_stop();
    SolveLimits limits;
    limits.stop = source.get_token();
    const SolveOutcome outcome = solveLevel(hall, limits);
    EXPECT_EQ(outcome.status, SolveStatus::GaveUp);
    EXPECT_LE(outcome.statesExpanded, 1u);
}

TEST(SolverLimits, MemoryCapHoldsForEveryByteAllocated) {
    const GameMap hall = fixture::boardFromRows(fixture::kHall);
    for (const size_t cap : {size_t{4} << 20, size_t{12} << 20}) {
        SCOPED_TRACE(cap);
        SolveLimits limits;
        limits.maxMemoryBytes = cap;
        limits.maxSeconds = 120.0;
        const size_t before = liveBytes.load();
        peakBytes.store(before);
        const SolveOutcome outcome = solveLevel(hall, limits);
        // The search really ran into the cap, and never held more than it allows, but used
        // most of it: the arrays grow by what the cap leaves instead of stopping short of a
        // doubling they could not take.
        EXPECT_EQ(outcome.status, SolveStatus::GaveUp);
        EXPECT_GT(outcome.statesStored, 10000u);
        EXPECT_LE(peakBytes.load() - before, cap);
        EXPECT_GT(peakBytes.load() - before, cap / 4 * 3);
        std::printf("cap %zu MB: peak %.1f MB, %llu states stored\n", cap >> 20,
                    static_cast<double>(peakBytes.load() - before) / 1048576.0,
                    static_cast<unsigned long long>(outcome.statesStored));
    }
}

// A cap smaller than the push distance tables alone is refused before they are allocated.
TEST(SolverLimits, ACapBelowTheDistanceTablesGivesUpAtOnce) {
    const GameMap hall = fixture::boardFromRows(fixture::kHall);
    SolveLimits limits;
    limits.maxMemoryBytes = 1000;
    const size_t before = liveBytes.load();
    peakBytes.store(before);
    EXPECT_EQ(solveLevel(hall, limits).status, SolveStatus::GaveUp);
    EXPECT_LE(peakBytes.load() - before, size_t{1000});
}

}  // namespace
