// Memory for a picture.  Drawing touches a picture row by row in far-apart
// places (a steep line crosses hundreds of rows), so with small memory pages
// nearly every row drawn costs a page-table walk; where the system offers
// large pages, the picture's pixels lie in them.
#pragma once

#include <QImage>

namespace platform {

// An uninitialised width x height image in `format`, in large pages where
// the system has them; a null image when memory runs out.
QImage MakePictureImage(int width, int height, QImage::Format format);

}  // namespace platform
