#include "backends.h"

namespace vpc::detail {
std::unique_ptr<Backend> make_sdl_backend(const char*, const Settings&, std::string* error) {
  *error = "the window backend is not available yet; set VPC_HEADLESS=1";
  return nullptr;
}
}  // namespace vpc::detail
