/*
 * Routes keyboard and mouse calls through a table of function pointers: input() looks at
 * host.input on each call, so a source set later takes effect at once, and null falls back to the
 * platform table.
 */
#include "input_source.h"

#include <vpc/lifecycle.h>
#include <vpc/mouse.h>

#include "host.h"

namespace azmel {

namespace {

void platformIdle() {
  vpc::idle_until_input();
}
bool platformMouseReset(int* buttons) {
  return vpc::mouse_reset(buttons);
}

const InputSource kPlatform = {
    vpc::bios_key_ready, vpc::bios_read_key,  platformMouseReset,      vpc::mouse_show,
    vpc::mouse_hide,     vpc::mouse_position, vpc::mouse_set_position, vpc::mouse_presses,
    vpc::mouse_releases, platformIdle,
};

}  // namespace

const InputSource& input() {
  return host.input ? *host.input : kPlatform;
}
void setInputSource(const InputSource* source) {
  host.input = source;
}

}  // namespace azmel
