// The named codes of a header whose comments quote what the user reads for each
// (`NAME = 208,  // "Quit"`), and the items of a program's English menu file, both read from the
// source tree: a test holds each name's number to the words its comment quotes.
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

struct quoted_name {
    std::string name;
    int code;
    std::string quote;
};

// Every `<prefix>... = <number>,  // "<words>"` line of the header (a path below the source tree).
inline std::vector<quoted_name> quoted_names(const std::string &header, const std::string &prefix)
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/" + header);
    const std::regex line_rx("^\\s*(" + prefix + "\\w+)\\s*=\\s*(-?\\d+),\\s*//\\s*\"(.*)\"\\s*$");
    std::vector<quoted_name> names;
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, line_rx)) names.push_back({m[1], std::stoi(m[2]), m[3]});
    return names;
}

// The items of a menu file ("Resources/menus/english/<program>.txt"): after the three lines of
// its head, each menu is a line naming it, then one "code text" line per item, then a blank
// line. Item codes with their texts; a code the menus use twice keeps each text.
inline std::multimap<int, std::string> menu_items(const std::string &program)
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/menus/english/" + program + ".txt");
    std::multimap<int, std::string> items;
    std::string line;
    for (int head = 0; head < 3; ++head) std::getline(in, line);
    bool menu_line = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            menu_line = true;
            continue;
        }
        if (menu_line) {
            menu_line = false;
            continue;
        }
        const std::size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        items.insert({std::stoi(line.substr(0, sp)), line.substr(sp + 1)});
    }
    return items;
}

// The names whose quote is not the text of a menu item of their code, each with what the
// menus hold for that code.
inline std::vector<std::string> names_unlike_their_items(const std::vector<quoted_name> &names,
                                                         const std::multimap<int, std::string> &items)
{
    std::vector<std::string> wrong;
    for (const quoted_name &n : names) {
        bool found = false;
        std::ostringstream held;
        const auto range = items.equal_range(n.code);
        for (auto it = range.first; it != range.second; ++it) {
            found = found || it->second == n.quote;
            held << " \"" << it->second << "\"";
        }
        if (!found)
            wrong.push_back(n.name + " = " + std::to_string(n.code) + " quotes \"" + n.quote + "\"; the menus hold" +
                            (held.str().empty() ? std::string(" no item of that code") : held.str()));
    }
    return wrong;
}

}  // namespace kvtest
