/*
 * Creates the hidden window and its GL context on the first Acquire and hands out the same object
 * afterwards. A step that fails undoes what came before it and yields null.
 */
#include "support/GlContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstdio>

namespace {
GlContext* Make() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  if (!glfwInit()) return nullptr;
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 4);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  GLFWwindow* window = glfwCreateWindow(320, 240, "NavalTests", nullptr, nullptr);
  if (!window) {
    glfwTerminate();
    return nullptr;
  }
  glfwMakeContextCurrent(window);
  glewExperimental = GL_TRUE;
  // GLEW looks up the entry points through the current context, so the context is made current
  // first.
  if (glewInit() != GLEW_OK) {
    glfwDestroyWindow(window);
    glfwTerminate();
    return nullptr;
  }
  glGetError();  // GLEW's start-up leaves a harmless GL_INVALID_ENUM behind in core profiles.
  static GlContext context;
  return &context;
}
}  // namespace

GlContext* GlContext::Acquire() {
  // Make runs once, so a null result is kept too and no later call retries.
  static GlContext* context = Make();
  if (context && !context->m_window) context->m_window = glfwGetCurrentContext();
  return context;
}
