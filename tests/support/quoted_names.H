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

// A menu file ("Resources/menus/english/<program>.txt"): after the three lines of its head,
// each menu is a line "parent title" (parent menu x 200 + item, 0 for the bar), then one
// "code text" line per item, then a blank line.
struct menu_file {
    struct item {
        int place;  // menu x 200 + item
        int code;
        std::string text;
    };
    std::vector<item> items;
    std::vector<int> parents;  // the places of the items a submenu hangs from
};

inline menu_file read_menu_file(const std::string &program)
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/Resources/menus/english/" + program + ".txt");
    menu_file f;
    std::string line;
    for (int head = 0; head < 3; ++head) std::getline(in, line);
    int menu = -1, at = 0;
    bool menu_line = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            menu_line = true;
            continue;
        }
        const std::size_t sp = line.find(' ');
        const int number = sp == std::string::npos ? 0 : std::stoi(line.substr(0, sp));
        if (menu_line) {
            menu_line = false;
            ++menu, at = 0;
            if (number != 0) f.parents.push_back(number);
            continue;
        }
        if (sp != std::string::npos) f.items.push_back({menu * 200 + at, number, line.substr(sp + 1)});
        ++at;
    }
    return f;
}

// The items of a program's menus: codes with their texts; a code the menus use twice keeps
// each text.
inline std::multimap<int, std::string> menu_items(const std::string &program)
{
    std::multimap<int, std::string> items;
    for (const menu_file::item &i : read_menu_file(program).items) items.insert({i.code, i.text});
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

// The items of a program's English menus that send a command yet whose code no name has:
// separators ("-", "=") and the items a submenu hangs from send none.
inline std::vector<std::string> items_without_a_name(const std::vector<quoted_name> &names,
                                                     const std::string &program)
{
    const menu_file f = read_menu_file(program);
    std::vector<std::string> unnamed;
    for (const menu_file::item &i : f.items) {
        if (i.text == "-" || i.text == "=") continue;
        bool sends = true, named = false;
        for (int p : f.parents) sends = sends && p != i.place;
        for (const quoted_name &n : names) named = named || n.code == i.code;
        if (sends && !named) unnamed.push_back(std::to_string(i.code) + " \"" + i.text + "\"");
    }
    return unnamed;
}

}  // namespace kvtest
