// Writers of the navigation-data files, in the rows, widths and decimals the
// readers and the library's own writers use. Only layout lives here; what the
// files hold is chosen elsewhere.
#pragma once

#include <string>

#include "world_data.H"

std::string world_apt_text(const std::vector<world_apt> &apt, const std::string &header);
// Sorts by type, then name (byte order), as the navaid writer does; leaves out
// types other than 2..9 and 12.
std::string world_nav_text(std::vector<world_nav> nav, const std::string &header);
std::string world_fix_text(const std::vector<world_fix> &fix, const std::string &header);
std::string world_awy_text(const std::vector<world_awy> &awy, const std::string &header);
