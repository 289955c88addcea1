// The network and data-output window (3) and the data graph window (19): their layout and
// rules, for the shell and its tests.
#pragma once

// Window 3, a frame: page 0 the data rows, page 1 the peer slots (set.netW_tab).
void net_data_window();
// Window 19, a frame: the graph of the rows selected for graphing.
void data_graph_window();

// Page 0: where row k's first check box stands (the row number is left of it, the other three
// boxes follow 18 units apart, the title from x + 68).
void data_row_place(int k, float *x, float *y);
// A sixth graph row or a seventeenth screen row clears the lowest-numbered selected one.
void data_row_limits();
// Page 1: the height of peer slot i (0-12) and the x of its check box and fields.
float peer_slot_y(int i);
enum { PEER_BOX_X = 330, PEER_ADDR_X = 420, PEER_PORT_X = 600, PEER_RATE_X = 830, PEER_RATE_Y = 210 };
// What toggling slot i's check box switches off in the other slots.
void peer_slot_toggled(int i);
// Slot i's address ends at its first character that is neither a digit nor '.'.
void peer_address_clean(int i);
// The status line of slot i (empty when it never heard from its peer).
void peer_status_line(int i, char *out, int size);

// The graph window's state between frames.
struct graph_view {
    float t0;        // time at the plot's left edge
    float cursor_t;  // cursor time within the span
    int show[5][8];  // which values are drawn
    float refresh;   // the second field, kept but not used by the plot
};
extern graph_view graph_state;
void graph_state_reset();
// The extent of the samples with a value: tmin (9.9e9 when none) and tmax (0 when none).
void graph_extent(float *tmin, float *tmax);
// The plot's rectangle in window units.
void graph_plot_box(float *x1, float *y1, float *x2, float *y2);
// One frame's scrolling and clamping from the mouse at (mx, my), frame period prd.
void graph_scroll(float mx, float my, float prd);
// Whether the segment from sample l to the next one (wrapped) is drawn.
int graph_segment_drawn(int l);
