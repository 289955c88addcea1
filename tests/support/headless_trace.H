// The built fly_headless tool run from a test, and the CSV trace it writes read back by column
// name.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io_temp_dir.H"

namespace kvtest {

// A row of a trace as numbers, a cell each.
inline std::vector<double> trace_values(const std::string &line)
{
    std::vector<double> v;
    std::stringstream cells(line);
    for (std::string x; std::getline(cells, x, ',');) v.push_back(std::atof(x.c_str()));
    return v;
}

// The trace's rows by column name.
struct trace {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
    size_t column(const char *name) const
    {
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == name) return k;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

inline trace read_trace(const std::string &csv)
{
    trace t;
    std::istringstream in(csv);
    std::string line;
    if (std::getline(in, line)) {
        std::stringstream heads(line);
        for (std::string x; std::getline(heads, x, ',');) t.names.push_back(x);
    }
    while (std::getline(in, line)) t.rows.push_back(trace_values(line));
    return t;
}

// fly_headless of the build flying `aircraft` (a path of the installation) with the further
// options `args`: its trace in trace.csv of `dir`, what it said in err.txt; its exit status,
// or -1 when it could not be started.
inline int run_fly_headless(const std::filesystem::path &dir, const std::string &aircraft, const std::string &args)
{
    const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/fly_headless";
    const std::filesystem::path status = dir / "status.txt";
    const std::string cmd = "'" + tool + "' --aircraft '" + aircraft + "' " + args + " >'" +
                            (dir / "trace.csv").string() + "' 2>'" + (dir / "err.txt").string() + "'; echo $? >'" +
                            status.string() + "'";
    if (std::system(cmd.c_str()) == -1) return -1;
    return std::atoi(read_file(status).c_str());
}

}  // namespace kvtest
