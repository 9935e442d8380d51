// Memory for shapes. A drawing holds shapes by the million, each a few dozen to a few hundred
// bytes: they are kept in pages of equal slots, without the general allocator's header and its
// rounding to 16 bytes (a line takes 120 bytes instead of 128), and a freed slot serves the next
// shape of its size. Pages stay with the program once taken. Each thread has its own slots; a
// slot freed on another thread than its own joins that thread's. Under AddressSanitizer every
// shape goes to the general allocator, so that misuse of a freed shape is still found.
//
// Shapes that live only a while, by the thousand (an import's placeholders), take transient
// slots instead: their pages go back to the general allocator as soon as the last shape in them
// is gone, and their memory to the system. A transient shape is freed on the thread that made it.
#pragma once

#include <cstddef>

namespace shape_memory {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;
void* AllocateTransient(std::size_t size);
void ReleaseTransient(void* block, std::size_t size) noexcept;

}  // namespace shape_memory
