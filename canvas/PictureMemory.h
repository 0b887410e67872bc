// Memory for a picture.  Drawing touches a picture row by row in far-apart
// places (a steep line crosses hundreds of rows), so with small memory pages
// nearly every row drawn costs a page-table walk; where the system offers
// large pages, the picture's pixels lie in them.
#pragma once

#include <cstddef>

namespace canvas {

// `bytes` of uninitialised memory, in large pages where the system has them
// and the picture is large enough; null when memory runs out.
void* AllocatePictureMemory(std::size_t bytes);
// Gives back what AllocatePictureMemory gave; null is allowed.
void ReleasePictureMemory(void* pixels);

}  // namespace canvas
