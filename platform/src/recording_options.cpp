#include <string>

#include "vpc/recording.h"

// The files of vpc/recording.h; the browser build keeps the names and no more.

namespace vpc {
namespace detail {
namespace {
std::string g_record_path, g_replay_path;
}  // namespace

const std::string& record_path() {
  return g_record_path;
}
const std::string& replay_path() {
  return g_replay_path;
}
}  // namespace detail

void record_to(const char* path) {
  detail::g_record_path = path ? path : "";
}

void replay_from(const char* path) {
  detail::g_replay_path = path ? path : "";
}

bool replaying() {
  return !detail::g_replay_path.empty();
}

}  // namespace vpc
