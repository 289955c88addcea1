// Terrashaper's object tab: places, moves, deletes and edits the objects of the cell.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"
#include "WRL_MAIN.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"

namespace {

// An index outside vec_MOD gives 0, which matches neither the height types 1 to 6 nor the custom
// type 8, so such an object shows no fields. ins itself is not checked: callers pass a valid index
// of vec_INS.
int model_type(int ins)
{
    const int mod = vec_INS[ins].mod;
    return mod >= 0 && mod < static_cast<int>(vec_MOD.size()) ? vec_MOD[mod].type : 0;
}

// The custom object's file: chosen from the package, placed where the selected one is.
void choose_object_file(const vec_ins_struct &sel)
{
    char name[500] = "", path[500] = "";
    // Cancelling the dialog returns before anything is built or marked changed.
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 5, name, path)) return;
    // One that does not read leaves the object and the tile as they were.
    if (!obj_file_reads(path)) {
        VEZEZU_alert(0, "I could not read this object file:", IO_shown_path(path).c_str(),
                     "It is empty, damaged or of another kind.", "The scenery is unchanged.", ALERT_NOTICE);
        return;
    }
    build_obs(sel.xyzpsi[0], sel.xyzpsi[2], sel.xyzpsi[3], 0.0f, path, 8, 1, 0);
    set.env_dirty = 1;
}

}  // namespace

// Each pass runs in a fixed order: tool buttons, picking, the selected object's fields, dragging,
// then deleting or adding. Picking comes first so that the fields, the drag and the deletion all
// work on the object just pressed.
void handle_obs()
{
    const int count = static_cast<int>(vec_INS.size());
    // Erasing the last of 5 objects leaves index 4 with a count of 4; the next pass brings it to
    // 3. An empty list gives 0, which is no valid index, hence the emptiness tests further down.
    set.ins_index = intlim(set.ins_index, 0, intmax2(0, count - 1));
    if (check_if_custom()) return;
    static const struct {
        int tool;
        float y;
        int text;
    } tools[8] = {{-2, 580.0f, 18}, {-1, 540.0f, 19}, {0, 500.0f, 20}, {2, 420.0f, 21},
                  {3, 380.0f, 22},  {5, 340.0f, 23},  {6, 300.0f, 24}, {8, 260.0f, 25}};
    // Tool -2 deletes, -1 moves, 0 only chooses, and 2 and up add an object of that type, which is
    // why only those get a picture.
    for (const auto &t : tools) {
        BTN_is_int(26.0f, t.y, &set.obj_mode, t.tool, lng.text[t.text]);
        if (t.tool >= 2) plot_thing(10.0f, t.y + 4.0f, 45, 0, t.tool, -1);
    }
    const float lat = ret_lat(inp.my), lon = ret_lon(inp.mx, inp.my);
    const bool press = inp.mouse_clicked && in_map_rect(inp.mx, inp.my);
    bool found = false;
    if (press) {
        // Choosing an object changes nothing; deleting, moving, adding and typing do.
        if (set.obj_mode <= 0) {
            // The distance is in plain degrees and serves only for comparing, so a press far from
            // everything still picks the nearest object. On a tie the earlier one stays.
            float best = 9999.0f;
            for (int k = 0; k < count; ++k) {
                const float d = std::sqrt((lat - vec_INS[k].xyzpsi[2]) * (lat - vec_INS[k].xyzpsi[2]) +
                                          (lon - vec_INS[k].xyzpsi[0]) * (lon - vec_INS[k].xyzpsi[0]));
                if (d < best) {
                    best = d;
                    set.ins_index = k;
                    found = true;
                }
            }
        }
    }
    // The fields stand where the grid's cell (0.5, 3) puts them.
    const float field_x = 75.0f * 1.5f, field_y = 25.0f + 50.0f * 3.0f;
    if (count > 0) {
        vec_ins_struct &sel = vec_INS[set.ins_index];
        const int type = model_type(set.ins_index);
        if (type >= 1 && type <= 6) {
            if (set.units == WRL_CMD_FEET) {
                float feet = sel.xyzpsi[3];
                if (BTN_flt(field_x - 40.0f, field_y, &feet, 4, 0, 0, lng.text[26])) {
                    sel.xyzpsi[3] = feet;
                    set.env_dirty = 1;
                }
            } else {
                // Heights are stored in feet: 100 shows as about 30 metres. The converted value
                // goes back only when the field reports a change, so mere display never rounds the
                // stored height.
                float metres = sel.xyzpsi[3] * con.fttomtrs;
                if (BTN_flt(field_x - 30.0f, field_y, &metres, 3, 0, 0, lng.text[27])) {
                    sel.xyzpsi[3] = metres * con.mtrstoft;
                    set.env_dirty = 1;
                }
            }
        }
        if (type == 8) {
            BTN_frame1(9, 110.0f, 100.0f, 200.0f, 0);
            // For type 8 the slot that holds the height of types 1 to 6 is the heading.
            float heading = sel.xyzpsi[3];
            if (BTN_flt_range(field_x - 30.0f, field_y, &heading, 3, 0, 0.0f, 360.0f, lng.text[28])) {
                sel.xyzpsi[3] = heading;
                set.env_dirty = 1;
            }
            char rel[500] = "";
            char full[500];
            std::snprintf(full, sizeof full, "%s", vec_MOD[sel.mod].path);
            rel_abs_custom_file_path(5, rel, full, 0);
            OGL_string(46, 15.0f, 97.0f, rel, 190.0f, 'j');
            if (BTN_action(110.0f, 80.0f, 0, 0, lng.text[29])) choose_object_file(sel);
        }
    }
    if (set.obj_mode == -1 && inp.now_dragging && prg.menu_up < 0 && in_map_rect(inp.mx, inp.my) && !vec_INS.empty()) {
        float *const at = vec_INS[set.ins_index].xyzpsi;
        // Comparing before storing keeps a drag that holds still from marking the cell changed.
        if (at[0] != lon || at[2] != lat) set.env_dirty = 1;
        at[0] = lon;
        at[2] = lat;
    }
    if (!press) return;
    // Without a found object, as with an empty list, there is nothing valid to erase.
    if (set.obj_mode == -2 && found) {
        vec_INS.erase(vec_INS.begin() + set.ins_index);
        set.env_dirty = 1;
        return;
    }
    if (set.obj_mode < 2) return;
    if (set.obj_mode != 8) {
        const float height = vec_INS.empty() ? 0.0f : vec_INS.back().xyzpsi[3];
        WRL_new_object(lon, lat, set.obj_mode, nullptr, height);
        return;
    }
    const char *model = "un-selected";
    // Searching from the end makes a new custom object reuse the file of the last one in the list.
    for (int k = static_cast<int>(vec_INS.size()) - 1; k >= 0; --k)
        if (model_type(k) == 8) {
            model = vec_MOD[vec_INS[k].mod].path;
            break;
        }
    char name[500];
    std::snprintf(name, sizeof name, "%s", model);
    WRL_new_object(lon, lat, 8, name, 0.0f);
}
