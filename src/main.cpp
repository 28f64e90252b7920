#include "Core/Log.h"

int main() {
  Log::CoreInfo("NavalBattle starting");
  return 0;
}
