// State the platform's own files share; nothing outside platform/ includes this.
#pragma once

extern bool plat_scripted;          // the scripted backend is in use
extern double plat_script_time;     // its clock, seconds
