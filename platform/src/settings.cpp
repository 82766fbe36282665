#include "settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vpc::detail {

namespace {
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

bool read_settings(Settings* s, std::string* error) {
  *s = Settings{};
  if (const char* v = env("VPC_HEADLESS")) s->headless = std::strcmp(v, "0") != 0;
  if (const char* v = env("VPC_INPUT")) s->input = v;
  if (const char* v = env("VPC_SHOTS")) s->shots = v;
  if (const char* v = env("VPC_AUDIO")) s->audio = v;
  if (const char* v = env("VPC_MOUSE")) s->mouse = std::strcmp(v, "0") != 0;
  if (const char* v = env("VPC_JOYSTICK")) s->joystick = std::strcmp(v, "0") != 0;
  if (const char* v = env("VPC_LIMIT")) {
    char* end = nullptr;
    double secs = std::strtod(v, &end);
    if (*end != '\0' || !(secs > 0) || secs > 1e7) {
      *error = "VPC_LIMIT must be a positive number of seconds, not \"" + std::string(v) + "\"";
      return false;
    }
    s->limit_us = uint64_t(std::llround(secs * 1e6));
  }
  if (const char* v = env("VPC_CLOCK")) {
    unsigned h = 0, m = 0, sec = 0;
    char tail = 0;
    if (std::sscanf(v, "%2u:%2u:%2u%c", &h, &m, &sec, &tail) != 3 || h > 23 || m > 59 || sec > 59) {
      *error = "VPC_CLOCK must be HH:MM:SS, not \"" + std::string(v) + "\"";
      return false;
    }
    s->clock_set = true;
    s->clock_seconds = h * 3600 + m * 60 + sec;
  }
  return true;
}

}  // namespace vpc::detail
