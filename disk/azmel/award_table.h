#pragma once
#include <string>
#include <string_view>

// The later ceremonies' source table (awards_1996_2024.txt) turned into
// award-database records, to be appended to the 68 records of azmel_bp.dat.

// The number of records in a database file in the DOS text form azmel_bp.dat
// has (21 CR LF lines each), or -1 when the bytes are not in that form.
int countAwardRecords(std::string_view database);

// Compiles the table into records numbered from firstCeremony on: 20 field
// lines and a separator line each, every line ended by CR LF. Returns false
// with a message naming the table's line when the table breaks its rules (a
// field over its capacity, a missing award, a ceremony out of order, a
// character that is not plain printable ASCII).
bool compileAwardTable(std::string_view table, int firstCeremony, std::string& records,
                       std::string& error);
