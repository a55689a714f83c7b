/*
 * Hands the arguments after the program name to runBatch and returns its result as exit status.
 */
#include "standin/batch/batch_run.h"

#include <iostream>

int main(int argc, char** argv) {
    return qv::standin::runBatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
