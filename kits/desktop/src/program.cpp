/*
 * Starts a desktop program and keeps its window and volume settings between runs. start_program
 * parses the arguments, loads settings.ini, applies the window choice with the command line ahead
 * of the file, and then starts the platform. To save, a caller copies file(), lets keep_window put
 * the player's changes into the copy and passes it to save. fullscreen_saved_ and volume_saved_
 * hold the state applied at the start or last written, and keep_window compares the platform's
 * present state with them.
 */
#include "desktopkit/program.h"

#include <filekit/files.h>
#include <vpc/lifecycle.h>
#include <vpc/recording.h>

#include <filesystem>
#include <string>

#include <cstdio>

namespace desktopkit {

WindowChoice window_choice(const Options& options) {
  WindowChoice c;
  if (options.has("--fullscreen")) c.fullscreen = true;
  // Tested after --fullscreen, so it overrides that option when both are given.
  if (options.has("--window")) c.fullscreen = false;
  if (const auto it = options.numbers.find("--scale"); it != options.numbers.end())
    c.scale = it->second;
  return c;
}

void ProgramSettings::load(const std::string& program) {
  path_ = config_folder(program) + "/settings.ini";
  filekit::ReadStatus status = filekit::ReadStatus::ok;
  file_ = load_settings(path_, &status);
  const char* why = status == filekit::ReadStatus::too_big       ? "is too big"
                    : status == filekit::ReadStatus::not_regular ? "is not a regular file"
                    : status == filekit::ReadStatus::unreadable  ? "cannot be read"
                    : !filekit::path_to_save(path_)              ? "is reached through another "
                                                                   "user's link in a shared folder"
                                                                 : nullptr;
  // A missing file is not among the reasons above, so a first run can still create one.
  writable_ = why == nullptr;
  // Written over, the file would lose all but the switches this run changed.
  if (!writable_) std::fprintf(stderr, "Settings are not kept: %s %s\n", path_.c_str(), why);
}

void ProgramSettings::apply_window(const WindowChoice& choice) {
  vpc::WindowOptions window;
  window.fullscreen = choice.fullscreen.value_or(file_.get_bool("fullscreen").value_or(false));
  // A scale of 0 from the command line means none was given. A file value outside 1 to 8, such as
  // scale=9, counts as absent and leaves 0.
  window.scale = choice.scale ? choice.scale : file_.get_int("scale", 1, 8).value_or(0);
  vpc::set_window_options(window);
  vpc::set_screenshot_as_shown(file_.get("screenshot").value_or("") == "window");
  fullscreen_saved_ = window.fullscreen;
}

void ProgramSettings::apply_volume() {
  volume_saved_ = file_.get_int("volume", 0, 100).value_or(100);
  vpc::set_volume(volume_saved_);
  vpc::set_volume_keys(true);
}

void ProgramSettings::keep_window(KeyValueFile& file) const {
  // Only a switch the player made: a --window run leaves the file's choice alone.
  if (vpc::window_fullscreen() != fullscreen_saved_)
    file.set_bool("fullscreen", vpc::window_fullscreen());
  if (vpc::volume() != volume_saved_) file.set("volume", std::to_string(vpc::volume()));
}

bool ProgramSettings::save(const KeyValueFile& changed) {
  if (!writable_) return false;
  // Equal text means there is nothing to write, so a run that changed nothing creates no file. A
  // failed write leaves file_ and both saved values as they were, so a later save tries again.
  if (path_.empty() || changed.format() == file_.format()) return true;
  if (!save_settings(path_, changed)) return false;
  file_ = changed;
  fullscreen_saved_ = vpc::window_fullscreen();
  volume_saved_ = vpc::volume();
  return true;
}

Options start_program(int argc, char** argv, const ProgramInfo& info, ProgramSettings& settings) {
  std::vector<Option> options = window_options();
  options.insert(options.end(), info.options.begin(), info.options.end());
  Options given = parse_options(argc, argv, info.text, options);
  // Settings naming files mean them from where the program was started; the
  // data files are read from the disk folder the program lives in.
  filekit::anchor_platform_paths();
  // A recording's file is named from where the program was started, too.
  auto file_option = [&](const char* name) {
    const auto it = given.texts.find(name);
    return it == given.texts.end() ? std::string() : std::filesystem::absolute(it->second).string();
  };
  // Made absolute before enter_data_folder can change the current folder: started in /tmp,
  // "--record a.rec" becomes /tmp/a.rec. An empty string stands for an option that was not given.
  const std::string recording = file_option("--record"), replay = file_option("--replay");
  filekit::enter_data_folder(info.data_file);
  settings.load(info.app.id);
  settings.apply_window(window_choice(given));
  vpc::set_app(info.app);
  if (!recording.empty()) vpc::record_to(recording.c_str());
  if (!replay.empty()) vpc::replay_from(replay.c_str());
  vpc::init(info.platform_name);
  settings.apply_volume();
  return given;
}

}  // namespace desktopkit
