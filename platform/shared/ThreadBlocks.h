#pragma once

// The blocks behind thread handles where threads are pthreads (POSIX, the browser). A
// handle is the address of a block from a small static pool, so the module allocates
// nothing. A block is held by its handle and by its thread, and goes back to the pool once
// both have let it go, whichever lets go first, so a handle released early never frees a
// block that its thread still reads.

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform::shared {

// What every layer keeps in a block; a layer's own block adds what its threads need.
struct ThreadBlock {
    // 0 when the block is free; otherwise one for the handle and one for the thread.
    std::atomic<int32_t> references{0};
    ThreadRoutine routine = nullptr;
    void* parameter = nullptr;
    // The start gate: 0 while the thread must wait, 1 once it may run.
    std::atomic<int32_t> released{0};
};

// At most a think thread and a message-box thread are held at a time; the spare blocks
// cover threads that are still letting theirs go when a new one starts.
inline constexpr int32_t THREAD_BLOCK_COUNT = 8;

template <typename Block>
class ThreadBlockPool {
  public:
    // A free block, held twice (handle and thread), with the body and the gate set; null
    // when every block is held.
    Block* Reserve(ThreadRoutine routine, void* parameter, bool suspended) {
        for (Block& block : blocks_) {
            int32_t expected = 0;
            if (block.references.compare_exchange_strong(expected, 2, std::memory_order_acquire)) {
                block.routine = routine;
                block.parameter = parameter;
                block.released.store(suspended ? 0 : 1, std::memory_order_relaxed);
                return &block;
            }
        }
        return nullptr;
    }

    // Gives back a block whose thread never started.
    static void Unreserve(Block* block) { block->references.store(0, std::memory_order_release); }

    // The handle or the thread lets its block go.
    static void Drop(Block* block) { block->references.fetch_sub(1, std::memory_order_acq_rel); }

    static Block* Of(ThreadHandle thread) { return reinterpret_cast<Block*>(thread); }
    static ThreadHandle HandleOf(Block* block) { return reinterpret_cast<ThreadHandle>(block); }

  private:
    Block blocks_[THREAD_BLOCK_COUNT];
};

}  // namespace orvane::platform::shared
