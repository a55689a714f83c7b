#pragma once
// harvest and push: the batch program over a whole archive of drawings, one drawing per worker process.
#include "standin/batch/batch_arguments.h"

#include <ostream>

namespace qv::standin {

// Reads the table of every drawing into the register args.output; exit code 0 when every drawing was read, 1
// when any was not (each has its status and message in the register).
int harvest(const BatchArguments& args, std::ostream& out, std::ostream& err);

// Writes each drawing's cells of the register args.drawings[0] back, after checking the drawing is unchanged
// since it was harvested; exit code 0 when every drawing was updated or had nothing to change, 1 otherwise.
int push(const BatchArguments& args, std::ostream& out, std::ostream& err);

} // namespace qv::standin
