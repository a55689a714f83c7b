#pragma once
// <windows.h> for the shell. winuser.h names a function DrawState by a macro, which would rename the grid's
// type of that name in every header read after it; the shell never calls that function.
#include <windows.h>

#undef DrawState
