// Interim, until the screen renderer is a library apart from the PNG writer:
// the page has no libpng, and no PNG is ever written there. Every writer call
// fails at its first step, so WritePng reports "out of memory" and returns.
#pragma once
#include <csetjmp>
#include <cstdio>

typedef struct png_struct_def* png_structp;
typedef struct png_info_def* png_infop;
typedef unsigned char* png_bytep;
typedef unsigned int png_uint_32;
#define PNG_LIBPNG_VER_STRING "0"
#define PNG_COLOR_TYPE_RGB 2
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0
#define PNG_RESOLUTION_UNKNOWN 0
inline png_structp png_create_write_struct(const char*, void*, void*, void*) { return nullptr; }
inline png_infop png_create_info_struct(png_structp) { return nullptr; }
inline void png_destroy_write_struct(png_structp*, png_infop*) {}
inline std::jmp_buf& png_jmpbuf(png_structp) { static std::jmp_buf unused; return unused; }
inline void png_init_io(png_structp, std::FILE*) {}
inline void png_set_IHDR(png_structp, png_infop, png_uint_32, png_uint_32, int, int, int, int, int) {}
inline void png_set_pHYs(png_structp, png_infop, png_uint_32, png_uint_32, int) {}
inline void png_write_info(png_structp, png_infop) {}
inline void png_write_row(png_structp, png_bytep) {}
inline void png_write_end(png_structp, png_infop) {}
