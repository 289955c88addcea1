// The lines the simulator's log (xer) takes while a piece of code runs.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "HL_TYPES.H"

inline std::vector<std::string> log_lines_of(const std::function<void()> &run)
{
    std::FILE *log = std::tmpfile();
    std::FILE *was = xer;
    xer = log;
    run();
    xer = was;
    std::rewind(log);
    std::vector<std::string> lines;
    char line[300];
    while (std::fgets(line, sizeof line, log)) lines.push_back(line);
    std::fclose(log);
    return lines;
}
