#pragma once
// The tiny table both rounds run on, the edits made to it in the grid, and the drawing printed for comparison.
#include "grid/string_grid.h"
#include "host/memory/memory_drawing.h"

#include <guiddef.h>

#include <string>

namespace qv::wincom {

// The class the test host registers as active; the test prefix maps the host's ProgID to it.
inline constexpr CLSID kTestHostClass{0x6A3F1C52, 0x8E0B, 0x4D7A, {0x9C, 0x21, 0x5B, 0x7E, 0x40, 0xD2, 0x13, 0x8F}};

inline constexpr char16_t kHostFrameTitle[] = u"AutoCAD 2016 - [round.dwg]";
inline constexpr char16_t kHostFrameClass[] = u"Afx:00400000:8:00010003:00000000:00000000";
// The frame as the host we automate titles it, with its own name: the title test passes over it.
inline constexpr char16_t kOwnNameFrameTitle[] = u"BricsCAD V23 x64 - [round.dwg]";
// Passes the title test, fails the class test (no ":8:"): the search must pass over it.
inline constexpr char16_t kDecoyTitle[] = u"AutoCAD 2016 - [decoy.dwg]";
inline constexpr char16_t kDecoyClass[] = u"Afx:00400000:0:00010003:00000000:00000000";

// Three rows by two columns of ruled cells with five texts, and the pick of all of it scripted. The second column's
// texts are centred and right-aligned, which the host moves only through their alignment point.
void buildRoundDrawing(host::memory::MemoryDrawing& drawing);

// Rewrites one cell, empties one and types into an empty one.
void editRoundGrid(StringGrid& grid);

// The same three rows by two columns captioned partly with paragraph texts (MTEXT): one with formatting over its
// whole content, one of two lines, one right-aligned at its top-right corner; the first column's last cell is empty.
void buildParagraphRoundDrawing(host::memory::MemoryDrawing& drawing);

// Rewrites the two-line paragraph text with a line break, empties the formatted one and types two lines into the
// empty cell, which copies the paragraph text above it.
void editParagraphRoundGrid(StringGrid& grid);

// The same three rows by two columns drawn as a block reference, at twice the block's width: the ruling lies in the
// definition, the middle column line in a block nested there, the first caption is the block's own text and the
// values are attributes, one of them invisible, one right-aligned.
void buildBlockRoundDrawing(host::memory::MemoryDrawing& drawing);

// Rewrites an attribute, empties the right-aligned one and edits the caption of the block, which is refused.
void editBlockRoundGrid(StringGrid& grid);

// A table object of three rows by three columns, its header merged over the first row and one cell empty, picked
// with a line and a text beside it.
void buildTableRoundDrawing(host::memory::MemoryDrawing& drawing);

// Rewrites the merged header, clears one cell and fills the empty one.
void editTableRoundGrid(StringGrid& grid);

// One line per live entity in drawing order, with every property the tool reads or writes.
std::string dumpDrawing(const host::memory::MemoryDrawing& drawing);

} // namespace qv::wincom
