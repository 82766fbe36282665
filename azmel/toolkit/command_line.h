#pragma once

namespace azmel {

// The program's command line, kept for the start-up steps that read it.
void setCommandLine(int argc, char** argv);
int paramCount();             // parameters after the program name
const char* paramStr(int i);  // 1..paramCount(); "" otherwise
// The whole argument vector (argv), for routines that take argc/argv.
char** commandLineArgs();

}  // namespace azmel
