#pragma once

// True when this thread has a current OpenGL context with its functions loaded (GLEW initialised).
// Resource code that may run in headless tools and tests asks before touching OpenGL.
bool HasCurrentGlContext();
