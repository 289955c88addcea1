// Pictures of the screen kept in textures and put back pixel for pixel: the local map's still
// layers and the paused flight's last frame.
#pragma once

#include <GL/gl.h>

// The back buffer's pixels box (x, y, w, h) copied into texture *tex (made, or remade at a new
// size, as needed; *w x *h its texels).
void screen_to_texture(GLuint *tex, int *w, int *h, const int box[4]);
// Texture tex, its texel (0, 0) on pixel (ox, oy) and tw x th texels, put back pixel for
// pixel over the pixels rect (x, y, w, h), in the state the caller set.
void pixel_quad(GLuint tex, int ox, int oy, int tw, int th, const int rect[4]);
