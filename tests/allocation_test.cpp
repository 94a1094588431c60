// The game allocates nothing once started: every heap allocation of the
// process is counted, and the passes are run between two readings.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "platform/display.h"
#include "platform/main_loop.h"

// Under AddressSanitizer or ThreadSanitizer their allocator serves malloc and
// operator new, and tells a hook of each allocation instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RIZIDI_SANITIZER_ALLOCATOR 1
#endif

#ifndef RIZIDI_SANITIZER_ALLOCATOR
// glibc's own allocator under the names the process calls; operator new of
// the C++ library comes here too.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
#endif

namespace {

std::atomic<long> allocations{0};
MainLoop loop;

long run_passes(int passes) {
    const long before = allocations.load();
    for (int pass = 0; pass < passes; ++pass) main_loop_pass(loop, kHeldRight | kHeldDown);
    return allocations.load() - before;
}

}  // namespace

#ifdef RIZIDI_SANITIZER_ALLOCATOR
extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
#else
extern "C" {
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? ENOMEM : 0;
}
}
#endif

TEST(Allocation, CounterSeesAllocations) {
    const long before = allocations.load();
    // Volatile, so that the optimiser cannot leave out an unused allocation.
    int* volatile probe = new int(5);
    void* volatile block = std::malloc(64);
    EXPECT_EQ(allocations.load() - before, 2);
    std::free(block);
    delete probe;
}

TEST(Allocation, NoneInTheWarmUpNorInTheRunningPasses) {
    ASSERT_EQ(main_loop_start(loop), 0);
    const long warm_up = run_passes(4000);
    const long running = run_passes(36000);
    display_close();
    EXPECT_EQ(loop.world.car_count, kCarCapacity);
    EXPECT_EQ(loop.frames_drawn, 36001);
    EXPECT_EQ(warm_up, 0) << "allocations in passes 1 to 4000";
    EXPECT_EQ(running, 0) << "allocations in passes 4001 to 40000";
}
