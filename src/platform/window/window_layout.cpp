#include "platform/window/window_layout.h"

PicturePoint WindowPointOnPicture(int pointX, int pointY, int pointWidth, int pointHeight, int outputWidth,
                                  int outputHeight) {
  PicturePoint point;
  point.fit = FitPicture(outputWidth, outputHeight);
  if (pointWidth <= 0 || pointHeight <= 0) return point;
  if (pointX < 0 || pointY < 0 || pointX >= pointWidth || pointY >= pointHeight) return point;
  // The output pixel under the point, then its place on the picture.
  point.x = int64_t(pointX) * outputWidth / pointWidth - point.fit.x;
  point.y = int64_t(pointY) * outputHeight / pointHeight - point.fit.y;
  return point;
}
