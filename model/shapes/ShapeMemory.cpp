#include "model/shapes/ShapeMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARAY_SHAPE_SLOTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARAY_SHAPE_SLOTS 0
#endif
#endif
#ifndef TESSARAY_SHAPE_SLOTS
#define TESSARAY_SHAPE_SLOTS 1
#endif

namespace shape_memory {

#if TESSARAY_SHAPE_SLOTS

namespace {

// Shapes hold doubles and pointers, nothing aligned wider.
constexpr std::size_t kGrain = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
// Larger objects are rare (pictures keep their data apart): the general allocator takes them.
constexpr std::size_t kLargestSlot = 512;
constexpr std::size_t kPageBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargestSlot / kGrain;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest page
    char* end = nullptr;
};

struct Slots {
    std::array<SizeClass, kClasses> classes;
};

// Constant-initialised and trivially destroyed: no guard on each use, and a thread's end frees
// none of its pages, whose slots may be in use or freed later on other threads.
thread_local Slots t_slots;

Slots& ThreadSlots() {
    return t_slots;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > kLargestSlot) return ::operator new(size);
    SizeClass& c = ThreadSlots().classes[ClassOf(size)];
    if (FreeSlot* slot = c.free) {
        c.free = slot->next;
        return slot;
    }
    const std::size_t slotBytes = (ClassOf(size) + 1) * kGrain;
    if (static_cast<std::size_t>(c.end - c.next) < slotBytes) {
        c.next = static_cast<char*>(::operator new(kPageBytes));
        c.end = c.next + kPageBytes;
    }
    void* slot = c.next;
    c.next += slotBytes;
    return slot;
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestSlot) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = ThreadSlots().classes[ClassOf(size)];
    c.free = new (block) FreeSlot{c.free};
}

namespace {

// A transient page counts the shapes living in it; each slot starts with its page.
struct TransientPage {
    std::size_t live = 0;
};
constexpr std::size_t kSlotHeader = sizeof(TransientPage*);
static_assert(kSlotHeader % kGrain == 0);

struct TransientSlots {
    TransientPage* page = nullptr;  // the page being filled
    char* next = nullptr;
    char* end = nullptr;
};
thread_local TransientSlots t_transient;

// A freed transient page is given to the system too: its memory would otherwise stay the
// program's, since the pages free late, when little is left to reuse them.
void FreeTransientPage(TransientPage* page) noexcept {
    static const std::uintptr_t systemPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(page);
    // The allocator keeps its own records at the block's start: that system page stays.
    const std::uintptr_t first = (start + systemPage) / systemPage * systemPage;
    const std::uintptr_t last = (start + kPageBytes) / systemPage * systemPage;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    ::operator delete(page);
}

}  // namespace

void* AllocateTransient(std::size_t size) {
    const std::size_t slotBytes = kSlotHeader + (size + kGrain - 1) / kGrain * kGrain;
    if (slotBytes > kPageBytes / 4) return ::operator new(size);
    TransientSlots& t = t_transient;
    if (!t.page || static_cast<std::size_t>(t.end - t.next) < slotBytes) {
        // The full page goes once its last shape does; an empty one goes now.
        if (t.page && t.page->live == 0) FreeTransientPage(t.page);
        char* page = static_cast<char*>(::operator new(kPageBytes));
        t.page = new (page) TransientPage;
        t.next = page + (sizeof(TransientPage) + kGrain - 1) / kGrain * kGrain;
        t.end = page + kPageBytes;
    }
    char* slot = t.next;
    t.next += slotBytes;
    *reinterpret_cast<TransientPage**>(slot) = t.page;
    ++t.page->live;
    return slot + kSlotHeader;
}

void ReleaseTransient(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (kSlotHeader + (size + kGrain - 1) / kGrain * kGrain > kPageBytes / 4) {
        ::operator delete(block);
        return;
    }
    TransientPage* page = *reinterpret_cast<TransientPage**>(static_cast<char*>(block) - kSlotHeader);
    // The page being filled stays for the next shapes.
    if (--page->live == 0 && page != t_transient.page) FreeTransientPage(page);
}

#else

void* Allocate(std::size_t size) {
    return ::operator new(size);
}

void Release(void* block, std::size_t size) noexcept {
    ::operator delete(block);
}

void* AllocateTransient(std::size_t size) {
    return ::operator new(size);
}

void ReleaseTransient(void* block, std::size_t size) noexcept {
    ::operator delete(block);
}

#endif

}  // namespace shape_memory
