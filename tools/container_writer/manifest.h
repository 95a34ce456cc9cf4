#pragma once
// The container writer's text manifest. One statement per line; '#' starts a comment; values are
// separated by blanks, and a text with blanks or '#' is written in double quotes (\" and \\ inside).
// Numbers are decimal or 0x hexadecimal; flags are 0/1 or false/true.
//
// A block keyword starts a record; the field lines after it fill that record until the next block:
//   gen8                 version N, build_flag N, name T, config T, game_name T, display_name T,
//                        last_instance_id N, last_tile_id N, game_id N, major N, minor N, release N,
//                        build N, window W H, info_flags N, feature_set N, steam_app_id N,
//                        game_speed F, room_order N...
//   options              layout old|new, format N, flags N, scale N, window_colour N, colour_depth N,
//                        resolution N, frequency N, vsync N, priority N, loading_bar_alpha N,
//                        constant NAME VALUE
//   languages            key T..., language NAME REGION, text T... (texts of the last language)
//   object NAME          sprite N, visible B, solid B, depth N, persistent B, parent N, mask N,
//                        physics ENABLED SENSOR SHAPE DENSITY RESTITUTION GROUP LINEAR_DAMPING
//                                ANGULAR_DAMPING FRICTION AWAKE KINEMATIC,
//                        point X Y, event TYPE NUMBER CODE... (TYPE a number or create, destroy,
//                        alarm, step, collision, keyboard, mouse, other, draw, keypress, keyrelease)
//   room NAME            caption T, size W H, speed N, persistent B, colour N, show_colour B,
//                        creation_code N, views_enabled B, clear_window B, keep_display B, format N,
//                        physics ENABLED GRAVITY_X GRAVITY_Y PIXELS_TO_METRES,
//                        background SLOT VISIBLE FOREGROUND INDEX X Y TILE_H TILE_V HSPEED VSPEED STRETCH,
//                        view SLOT VISIBLE VX VY VW VH PX PY PW PH HBORDER VBORDER HSPEED VSPEED FOLLOW,
//                        instance X Y OBJECT ID [CODE [XSCALE YSCALE [COLOUR [ANGLE]]]],
//                        tile X Y BACKGROUND LEFT TOP WIDTH HEIGHT DEPTH ID [XSCALE YSCALE [COLOUR]]
//   timeline NAME        moment STEP CODE...
//   sprite_asset NAME    size W H (first), origin X Y, frames N, box LEFT RIGHT BOTTOM TOP (manual
//                        box), box_mode N, precise B, transparent B, smooth B, preload B,
//                        own_pages (each distinct frame on a page of its own: a frame of one colour
//                        as a small block of it, any other trimmed to its solid pixels and a clear
//                        border of one pixel; only for sprites drawn without texture filtering and
//                        with no shader that moves its lookups), own_pages_keeping_place (the
//                        same, its frames' places on the shared pages left clear, so that those
//                        pages keep their sizes and the pictures after it their places), mask_only (the picture is the
//                        collision mask and the automatic box only: every frame is clear); and its
//                        picture, shown by every frame, on clear: fill, rect X Y W H, span Y X0 X1
//                        (X1 included), disc CX CY R (pixels whose centres x+0.5, y+0.5 lie within R
//                        of CX, CY), text FONT T (the words in a font declared earlier, centred in
//                        the sprite's manual box or else its picture, shrunk to fit, laid over what
//                        is drawn), each in the pen's colour: solid white until colour R G B (0-255);
//                        frame N (0 to the frame count less one, once each) gives frame N a picture
//                        of its own, begun as the picture drawn so far, which the drawings and words
//                        after it go to; the frames without one show the picture of every frame
//   sound NAME           kind N, type T, file T, volume F, group N, audio N (its AUDO entry), or
//                        tone HZ SECONDS (a sine tone written as a new entry of its audio group's
//                        AUDO list, which it names: the container's own for group 0, the group's
//                        file "audiogroup<N>.dat" for a group N above 0)
//   path NAME            kind N (0 straight, 1 smooth), closed B, precision N, point X Y [SPEED]
//   font NAME            face T (the name the record carries), file T (the font file rasterised
//                        through FreeType when the manifest is complete), size N (points, 96 to the inch),
//                        bold B, italic B, antialias N (0 renders 1-bit glyphs), charset N,
//                        scale X Y, range FIRST LAST (characters, repeatable; 32 127 without one)
//   shader NAME          type N, attributes NAME..., then "vertex" or "fragment" and the GLSL text
//                        of that stage, one '|' line each (the text after the '|')
// One-line statements:
//   audio_group NAME     the next audio group
//   script NAME CODE     a script slot
//   raw TAG HEX...       a chunk of these bytes (hex pairs, blanks allowed between them)
//   entry NAME           the next code index names this compiled entry of the program (a native
//                        game: the container carries no code, only these indices)
//   builtin_variables NAME...   names the bytecode treats as built-in variables
// Code entries of a bytecode game: "code NAME [ARGUMENT_COUNT]" takes the next code index, and
// each following line that starts with '|' holds one line of its assembly (assembler.h) after
// the '|'. The CODE, VARI and FUNC chunks follow the rooms. A manifest has entries or code, not both.
// Wherever a CODE value is taken (script, event, creation_code, instance, moment), "@NAME" stands
// for the code index of the entry or code of that name, declared on an earlier line.
// "object -", "room -", "timeline -", "sprite_asset -", "sound -", "path -", "shader -", "font -" and
// "script -" are empty slots. Records are numbered in the order they appear. The chunks are
// written in the order GEN8, OPTN, LANG, SOND, AGRP, SPRT (with FONT, TPAG and TXTR), PATH, SCPT, SHDR,
// TMLN, OBJT, ROOM, CODE, VARI, FUNC, the raw chunks as they appear, AUDO, then the string table.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "container_writer/container_writer.h"

namespace container_writer {

// The encoded sounds of the audio groups above 0, by group: each group's file holds its list.
using AudioGroupData = std::map<int32_t, std::vector<std::vector<uint8_t>>>;

// Adds the manifest's chunks to the writer; false with "line N: reason" in `error`. The audio of
// groups above 0 goes to `groups` (left out when null).
bool BuildFromManifest(std::string_view manifest, ContainerWriter& writer, std::string& error,
                       AudioGroupData* groups = nullptr);

// An audio group's file: a container form holding one AUDO chunk of these entries, whose offsets
// count from the file's first byte.
std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries);

} // namespace container_writer
