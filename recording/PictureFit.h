// PictureFit - a picture of any size fitted into a recording's fixed size.
// A screen that changes size while it is recorded (a tablet turned, a
// window leaving full screen) goes on in the GIF's frames whole: as it is
// when it has the recording's size; otherwise scaled down if it is larger,
// and centred on white.
#pragma once

#include "canvas/Image.h"
#include "canvas/Types.h"

namespace gif {

class PictureFit {
 public:
  PictureFit(int width, int height);

  // The shown part of `image` (its top-left shownWidth x shownHeight) at
  // the recording's size.  `changed` says, on the way in, where the shown
  // picture may differ from the last one fitted, and on the way out, where
  // the fitted one may.  The result lives until the next call.
  const canvas::Image& fit(const canvas::Image& image, int shownWidth, int shownHeight, canvas::Region& changed);

 private:
  // The fitted pixels of `area`, a rectangle of the fitted picture.
  void Resample(const canvas::Image& image, const canvas::Rect& area);
  // The rectangle of the fitted picture that `shown`, a rectangle of the
  // shown picture, lands in.
  canvas::Rect Landing(const canvas::Rect& shown) const;

  int width_, height_;
  canvas::Image fitted_;
  int shownWidth_ = 0, shownHeight_ = 0;  // the size fitted last; 0 before any
  canvas::Rect placed_;                   // where the shown picture lies in the fitted one
};

}  // namespace gif
