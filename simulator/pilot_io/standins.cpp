// Stand-ins for the pilot input and output's services that have not landed yet, one
// block per module. Whoever lands a module deletes its block here: a service left
// without its real code then fails the link.
#include "PILOT_IO.H"

#include <cstring>


#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- ATC: a call sign, the flight plan being filed, only noted.
void atc_callsign(char *out, int size, int)
{
    char was[500];
    C_to_C(out, was);
    C_plus_C(was, "November one two three, ", out, static_cast<std::size_t>(size));
}
char atc_fp_dest[5];
int atc_fp_amend_pending;
int atc_filed_apt = -1;
void atc_file_flight_plan(int apt)
{
    atc_filed_apt = apt;
    if (atc_fp_amend_pending) {
        char line[500] = "";
        atc_callsign(line, sizeof line, 1);
        char said[500];
        C_plus_C(line, "flight plan amended as requested.", said);
        C_to_C(said, line);
        speak_text(line, 1);
        atc_fp_amend_pending = 0;
    }
}

// ---- ATC flight-plan state: plain globals until the ATC code lands.
int atc_fp_ifr, atc_fp_vfr, atc_pilot_male, atc_pilot_female;
char atc_fp_depart[5];
float atc_fp_alt_ft;
int atc_fp_apt, atc_fp_rwy, atc_fp_rwy_end, atc_fp_step;
char atc_acf_type[500];
void atc_clear_state()
{
    atc_fp_ifr = atc_fp_vfr = atc_pilot_male = atc_pilot_female = 0;
    atc_fp_depart[0] = atc_fp_dest[0] = 0;
    atc_fp_alt_ft = 0.0f;
    atc_fp_apt = atc_fp_rwy = atc_fp_rwy_end = atc_fp_step = 0;
    atc_fp_amend_pending = 0;
    atc_acf_type[0] = 0;
}

// ---- ATC window: a page of 2 columns by 8 rows; a choice is only counted.
int atc_window_on, atc_page, atc_col, atc_row;
int atc_cells_chosen;
void atc_window(int click)
{
    atc_col = intlim(atc_col, 0, 1);
    atc_row = intlim(atc_row, 0, 7);
    if (click == 1) ++atc_cells_chosen;
}
