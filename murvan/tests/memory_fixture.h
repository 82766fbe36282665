/*
 * Gives each test its own in-memory console, made the current one in SetUp, so run() executes a
 * command line whose drawing text() and attr() then read back.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "dispatch.h"
#include "memory_console.h"

namespace murvan {

// Runs command lines against an in-memory 80 x 25 screen.
class MurvanTest : public ::testing::Test {
 protected:
  MemoryConsole con;
  void SetUp() override { set_console(&con); }
  int run(const std::string& line) { return run_command_line(line); }
  // Columns count from 1 while substr counts from 0.
  std::string text(int row, int column, int length) const {
    return con.row_text(row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(length));
  }
  uint8_t attr(int row, int column) { return con.screen().cell(row, column).attr; }
  bool row_blank(int row) const { return con.row_text(row) == std::string(80, ' '); }
};

}  // namespace murvan
