/*
 * Tests a GLEW function pointer because it stays null until glewInit loads it.
 */
#include "Graphics/CurrentContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

bool HasCurrentGlContext() { return glfwGetCurrentContext() != nullptr && glGenerateMipmap != nullptr; }
