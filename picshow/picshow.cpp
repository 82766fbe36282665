#include "picshow.h"

#include <cstring>

int modeForFlag(const char* flag) {
  return flag != nullptr && std::strcmp(flag, "1") == 0 ? 18 : 19;
}
