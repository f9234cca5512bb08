/*
 * Passes the process arguments and standard streams to run_command, whose result becomes the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return velmora::gt_command::run_command(arguments, std::cout, std::cerr);
}
