// The rasteriser the font reader hands its faces to, compiled into the font target.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
