#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <version>

namespace orvane {

// Atomic access to a plain object that the module shares with a host: the host records are
// the host's own memory, not std::atomic objects. Where the standard library has
// std::atomic_ref this is that; libc++ before 19 (the WebAssembly tool chain's, for one) has
// none, and there the compiler's atomic built-ins do the same on the object itself.
#if defined(__cpp_lib_atomic_ref)

template <typename T>
using AtomicRef = std::atomic_ref<T>;

#else

template <typename T>
class AtomicRef {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(__atomic_always_lock_free(sizeof(T), 0), "only lock-free sizes");

  public:
    static constexpr size_t required_alignment = alignof(T) > sizeof(T) ? alignof(T) : sizeof(T);

    explicit AtomicRef(T& object) : object_(&object) {}

    T load(std::memory_order order = std::memory_order_seq_cst) const {
        return __atomic_load_n(object_, BuiltinOrder(order));
    }
    void store(T value, std::memory_order order = std::memory_order_seq_cst) const {
        __atomic_store_n(object_, value, BuiltinOrder(order));
    }

  private:
    static constexpr int BuiltinOrder(std::memory_order order) {
        switch (order) {
            case std::memory_order_relaxed:
                return __ATOMIC_RELAXED;
            case std::memory_order_consume:
                return __ATOMIC_CONSUME;
            case std::memory_order_acquire:
                return __ATOMIC_ACQUIRE;
            case std::memory_order_release:
                return __ATOMIC_RELEASE;
            case std::memory_order_acq_rel:
                return __ATOMIC_ACQ_REL;
            case std::memory_order_seq_cst:
                return __ATOMIC_SEQ_CST;
        }
        return __ATOMIC_SEQ_CST;
    }

    T* object_;
};

#endif

}  // namespace orvane
