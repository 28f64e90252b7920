#pragma once

#include <GL/glew.h>

// Sets GL's unpack row alignment to 1 for its lifetime and restores the previous one after. Decoded rows are
// tightly packed; the default alignment of 4 would shear 1- and 3-channel images of odd widths and read past
// the end of the pixels.
class TightRowAlignment {
 public:
  TightRowAlignment() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~TightRowAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_previous); }
  TightRowAlignment(const TightRowAlignment&) = delete;
  TightRowAlignment& operator=(const TightRowAlignment&) = delete;

 private:
  GLint m_previous = 4;
};
