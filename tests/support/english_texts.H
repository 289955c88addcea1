// The simulator's English texts into lng.text, read from the source tree as the program reads
// its language file: "number text" a line.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"

namespace kvtest {

inline void load_english_texts()
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/text/english/Vantrel.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t sp = line.find(' ');
        if (sp == std::string::npos || sp == 0 || line.find_first_not_of("0123456789") != sp) continue;
        const int n = std::atoi(line.substr(0, sp).c_str());
        if (n >= 0 && n < 1000) C_to_C(line.substr(sp + 1).c_str(), lng.text[n]);
    }
}

}  // namespace kvtest
