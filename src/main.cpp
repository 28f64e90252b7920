/*
 * Runs the engine and returns its result as exit code.
 */
#include "Core/Engine.h"

int main() { return Engine::Run(); }
