// SPDX-License-Identifier: MIT
#pragma once

// GoogleTest prints a parameter it has no printer for as its raw bytes, and those bytes then stand in the
// listed test names ("GetParam() = 80-byte object <90-58 99-C2 ...>"), different on every run. A row of a
// case table prints as the field that names it instead. Use it right after the row's struct, in the same
// namespace, so that GoogleTest finds it:
//
//   struct LeadCase { const char* name; ... };
//   SHENGJI_CASE_PRINTER(LeadCase, name)

#include <ostream>

#define SHENGJI_CASE_PRINTER(Type, field) \
    inline void PrintTo(const Type& row, std::ostream* os) { *os << row.field; }
