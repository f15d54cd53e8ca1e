// cairo, loaded when the first printer document needs it: linked into the
// program, it and the libraries it brings (pixman, X11 and xcb) would be
// loaded and relocated at every start, which costs more than the rest of a
// script's start-up. The printer context includes this after cairo's headers;
// each function it calls then goes through the table, which the first use
// fills.
#pragma once

#include <cairo-ft.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <string>

#define ZIDIRID_CAIRO_FUNCTIONS(X) \
    X(cairo_arc) \
    X(cairo_arc_negative) \
    X(cairo_clip) \
    X(cairo_close_path) \
    X(cairo_create) \
    X(cairo_curve_to) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_fill_preserve) \
    X(cairo_font_face_destroy) \
    X(cairo_font_face_status) \
    X(cairo_font_options_create) \
    X(cairo_font_options_destroy) \
    X(cairo_font_options_set_hint_metrics) \
    X(cairo_font_options_set_hint_style) \
    X(cairo_ft_font_face_create_for_pattern) \
    X(cairo_line_to) \
    X(cairo_move_to) \
    X(cairo_new_path) \
    X(cairo_new_sub_path) \
    X(cairo_ps_surface_create_for_stream) \
    X(cairo_ps_surface_dsc_begin_page_setup) \
    X(cairo_ps_surface_dsc_comment) \
    X(cairo_ps_surface_set_size) \
    X(cairo_rectangle) \
    X(cairo_restore) \
    X(cairo_rotate) \
    X(cairo_save) \
    X(cairo_scale) \
    X(cairo_set_dash) \
    X(cairo_set_fill_rule) \
    X(cairo_set_font_face) \
    X(cairo_set_font_options) \
    X(cairo_set_font_size) \
    X(cairo_set_line_cap) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_source_rgb) \
    X(cairo_show_glyphs) \
    X(cairo_show_page) \
    X(cairo_status) \
    X(cairo_status_to_string) \
    X(cairo_stroke) \
    X(cairo_stroke_preserve) \
    X(cairo_surface_destroy) \
    X(cairo_surface_finish) \
    X(cairo_surface_status) \
    X(cairo_translate)

namespace platform {

struct CairoLibrary {
#define ZIDIRID_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
    ZIDIRID_CAIRO_FUNCTIONS(ZIDIRID_CAIRO_MEMBER)
#undef ZIDIRID_CAIRO_MEMBER
};

// The table, loaded on the first call that succeeds; null, with the
// system's reason, while cairo cannot be loaded.
const CairoLibrary* loadCairo(std::string& reason);
// The table of cairo already loaded; a caller that did not load it first
// stops the program with a message.
const CairoLibrary& cairoLibrary();

} // namespace platform

// The loader itself names the library's functions.
#ifndef ZIDIRID_CAIRO_TABLE_ONLY
#define cairo_arc (::platform::cairoLibrary().cairo_arc)
#define cairo_arc_negative (::platform::cairoLibrary().cairo_arc_negative)
#define cairo_clip (::platform::cairoLibrary().cairo_clip)
#define cairo_close_path (::platform::cairoLibrary().cairo_close_path)
#define cairo_create (::platform::cairoLibrary().cairo_create)
#define cairo_curve_to (::platform::cairoLibrary().cairo_curve_to)
#define cairo_destroy (::platform::cairoLibrary().cairo_destroy)
#define cairo_fill (::platform::cairoLibrary().cairo_fill)
#define cairo_fill_preserve (::platform::cairoLibrary().cairo_fill_preserve)
#define cairo_font_face_destroy (::platform::cairoLibrary().cairo_font_face_destroy)
#define cairo_font_face_status (::platform::cairoLibrary().cairo_font_face_status)
#define cairo_font_options_create (::platform::cairoLibrary().cairo_font_options_create)
#define cairo_font_options_destroy (::platform::cairoLibrary().cairo_font_options_destroy)
#define cairo_font_options_set_hint_metrics (::platform::cairoLibrary().cairo_font_options_set_hint_metrics)
#define cairo_font_options_set_hint_style (::platform::cairoLibrary().cairo_font_options_set_hint_style)
#define cairo_ft_font_face_create_for_pattern (::platform::cairoLibrary().cairo_ft_font_face_create_for_pattern)
#define cairo_line_to (::platform::cairoLibrary().cairo_line_to)
#define cairo_move_to (::platform::cairoLibrary().cairo_move_to)
#define cairo_new_path (::platform::cairoLibrary().cairo_new_path)
#define cairo_new_sub_path (::platform::cairoLibrary().cairo_new_sub_path)
#define cairo_ps_surface_create_for_stream (::platform::cairoLibrary().cairo_ps_surface_create_for_stream)
#define cairo_ps_surface_dsc_begin_page_setup (::platform::cairoLibrary().cairo_ps_surface_dsc_begin_page_setup)
#define cairo_ps_surface_dsc_comment (::platform::cairoLibrary().cairo_ps_surface_dsc_comment)
#define cairo_ps_surface_set_size (::platform::cairoLibrary().cairo_ps_surface_set_size)
#define cairo_rectangle (::platform::cairoLibrary().cairo_rectangle)
#define cairo_restore (::platform::cairoLibrary().cairo_restore)
#define cairo_rotate (::platform::cairoLibrary().cairo_rotate)
#define cairo_save (::platform::cairoLibrary().cairo_save)
#define cairo_scale (::platform::cairoLibrary().cairo_scale)
#define cairo_set_dash (::platform::cairoLibrary().cairo_set_dash)
#define cairo_set_fill_rule (::platform::cairoLibrary().cairo_set_fill_rule)
#define cairo_set_font_face (::platform::cairoLibrary().cairo_set_font_face)
#define cairo_set_font_options (::platform::cairoLibrary().cairo_set_font_options)
#define cairo_set_font_size (::platform::cairoLibrary().cairo_set_font_size)
#define cairo_set_line_cap (::platform::cairoLibrary().cairo_set_line_cap)
#define cairo_set_line_join (::platform::cairoLibrary().cairo_set_line_join)
#define cairo_set_line_width (::platform::cairoLibrary().cairo_set_line_width)
#define cairo_set_source_rgb (::platform::cairoLibrary().cairo_set_source_rgb)
#define cairo_show_glyphs (::platform::cairoLibrary().cairo_show_glyphs)
#define cairo_show_page (::platform::cairoLibrary().cairo_show_page)
#define cairo_status (::platform::cairoLibrary().cairo_status)
#define cairo_status_to_string (::platform::cairoLibrary().cairo_status_to_string)
#define cairo_stroke (::platform::cairoLibrary().cairo_stroke)
#define cairo_stroke_preserve (::platform::cairoLibrary().cairo_stroke_preserve)
#define cairo_surface_destroy (::platform::cairoLibrary().cairo_surface_destroy)
#define cairo_surface_finish (::platform::cairoLibrary().cairo_surface_finish)
#define cairo_surface_status (::platform::cairoLibrary().cairo_surface_status)
#define cairo_translate (::platform::cairoLibrary().cairo_translate)
#endif
