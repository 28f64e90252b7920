#pragma once

#include <dlfcn.h>

// Keeps Mesa's software driver mapped until the process ends. The driver is loaded with the first GL context
// and unloaded by glfwTerminate; what it leaks itself would then be reported from an unmapped address that
// the suppressions (tests/support/lsan.supp, by library name) cannot match. Call before the first window.
inline void PinGraphicsDriver() {
  static void* pinned = [] {
    void* driver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    // Without the file (another driver, another layout) the run goes on; only the leak report could differ.
    return driver;
  }();
  (void)pinned;
}
