// Integer enlargement of a picture for the screen: every pixel as an n x n
// block, copied, never smoothed.
#pragma once

#include <QImage>
#include <QRect>

namespace platform {

// Copies `source` (a rectangle of `picture`) into `target`, each pixel as an
// n x n block whose top-left corner is at n times the pixel's position.
// Both images hold 32-bit pixels; what falls outside `target` is left out.
void EnlargeInto(const QImage& picture, const QRect& source, QImage& target, int n);

// The rectangle of `picture` whose enlargement by n covers `screenRect`.
QRect SourceOf(const QRect& screenRect, int n);

}  // namespace platform
